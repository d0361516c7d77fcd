# Shared by scripts/run and scripts/test. Sourced, never run.
# shellcheck shell=bash

# Each long step (a build, a test run, the demonstration) runs in a process group of its own.
# A TERM, INT or HUP sent to the script, Ctrl-C included, is passed to that whole group as TERM:
# every test-bed wrapper in it then takes its own bed down before the script ends. Beds of other
# runs on the machine are never touched.
step_group=""
step_stopped=0
# shellcheck disable=SC2317  # called from the trap
stop_step() {
    step_stopped=1
    [ -z "$step_group" ] || kill -TERM -- "-$step_group" 2>/dev/null || true
}
trap stop_step TERM INT HUP

run_step() { # <command or function...>   its status; the script ends when it was stopped
    local rc=0
    # Job control gives the background job a process group of its own, led by $!.
    set -m
    "$@" &
    step_group=$!
    set +m
    wait "$step_group" || rc=$?
    # A trap ends the wait early: wait again until the group leader is really gone.
    while kill -0 "$step_group" 2>/dev/null; do rc=0; wait "$step_group" || rc=$?; done
    step_group=""
    if [ "$step_stopped" = 1 ]; then
        echo "Stopped." >&2
        exit 130
    fi
    return $rc
}

# The state directories of the test beds under a root, one name a line, sorted.
beds_in() {
    (shopt -s nullglob; for dir in "$1"/nmtb-*/; do dir=${dir%/}; echo "${dir##*/}"; done) | sort
}

# Test beds whose owner was killed outright (a crashed run) are removed; beds in use are left.
# What went is told in one line, not bed by bed: it is a leftover's tidying, not damage.
clean_stale_beds() {
    [ "$(id -u)" -eq 0 ] || return 0
    local root=${NMTB_STATE_ROOT:-/tmp} before after gone
    # Every step here succeeds when it finds nothing: these scripts run under "set -e -o pipefail",
    # and a machine without beds is the usual case.
    before=$(beds_in "$root")
    NMTB_QUIET=1 "$(dirname "${BASH_SOURCE[0]}")/../testbed/nm-down" --stale >/dev/null || true
    after=$(beds_in "$root")
    gone=$(comm -23 <(printf '%s\n' "$before") <(printf '%s\n' "$after") | sed -n 's/^nmtb-//p' | paste -sd ' ')
    [ -z "$gone" ] || echo "Removed test beds that killed runs had left behind (their owner is gone): $gone."
}
