#!/usr/bin/env bash
# scripts/run given arguments that carry a secret says so on standard error and starts nothing,
# not even the build; arguments without one go on to the build.
#   runsecrets_test.sh SOURCE_DIR WORK_DIR
#
# The script runs from a copy of itself beside the program's option table, with a cmake in PATH
# that only notes that it was called: the checkout's own build directory is never touched.
set -uo pipefail
source_dir=$1 work=$2
rm -rf "$work"
mkdir -p "$work/tree/scripts" "$work/tree/app" "$work/bin"
cp "$source_dir/scripts/run" "$source_dir/scripts/lib.sh" "$work/tree/scripts/"
cp "$source_dir/app/commandlineparameters.cpp" "$work/tree/app/"
cat >"$work/bin/cmake" <<EOF
#!/bin/sh
echo called >"$work/cmake-called"
exit 1
EOF
chmod +x "$work/bin/cmake"

failures=0
# <expect: refused|built> <arguments...>
run_case() {
    local expect=$1 rc
    shift
    rm -f "$work/cmake-called"
    PATH="$work/bin:$PATH" "$work/tree/scripts/run" "$@" >"$work/out" 2>"$work/err" </dev/null
    rc=$?
    local got=built
    [ -e "$work/cmake-called" ] || got=refused
    local problem=""
    if [ "$got" != "$expect" ]; then
        problem="expected $expect, was $got (exit status $rc)"
    elif [ "$expect" = refused ]; then
        if [ "$rc" != 2 ]; then
            problem="exit status $rc, not 2"
        elif [ -s "$work/out" ]; then
            problem="wrote to standard output"
        elif ! grep -q "build/app/vantrel" "$work/err" || ! grep -q "^Build once: " "$work/err"; then
            problem="standard error does not say to build once and start build/app/vantrel"
        elif grep -q "Secret-77" "$work/err"; then
            problem="standard error shows the secret"
        fi
    fi
    if [ -n "$problem" ]; then
        echo "FAILED: scripts/run $*: $problem"
        sed 's/^/    /' "$work/err"
        failures=$((failures + 1))
    else
        echo "ok: scripts/run $* ($expect)"
    fi
}

# Every secret option of the program, with one dash or two, its value next or after "=".
run_case refused -password Secret-77
run_case refused --password=Secret-77
run_case refused -configFile network_config.xml -username ed -d
run_case refused --enrollmentGuid Secret-77
run_case refused -authorizationToken=Secret-77
run_case refused -dpsk Secret-77
# A slip of the shift key is unknown to the program but carries the secret all the same; so does
# an option after "--".
run_case refused -Password Secret-77
run_case refused -name Staff -- -password Secret-77
# A URL's user name or password, and the secret values of its query in either letter case.
run_case refused -url https://ed:Secret-77@config.example.org/network_config.xml
run_case refused -url https://ed@config.example.org/network_config.xml
run_case refused --url=https://config.example.org/x.xml?enrollmentGuid=Secret-77
run_case refused -url "nrvs://config.example.org/x.xml?a=1&AUTHORIZATIONTOKEN=Secret-77&b=2"
run_case refused -url "https://config.example.org/x.xml?dpsk=Secret-77"

# Nothing secret: the build starts.
run_case built -configFile network_config.xml -name "Staff wired (PEAP)" -d -e
run_case built -url "https://config.example.org/network_config.xml?lang=en&dpsk="
run_case built -url https://config.example.org/users/@team/network_config.xml
run_case built -platform offscreen -name password
run_case built -passwordless

rm -rf "$work"
[ "$failures" = 0 ]
