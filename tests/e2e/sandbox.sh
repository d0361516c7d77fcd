# Shared by run-handoff and run-secondstart. Sourced, never run.
# shellcheck shell=bash disable=SC2034  # build, out, home, log, launch and status are the caller's
#
# The program runs with a private home and runtime directory, in a private mount namespace in
# which an Ubuntu os-release (and a CA bundle, when OUT/ca-certificates.crt exists, and a resolver
# configuration, when OUT/resolv.conf exists) stands in and OUT/tmp stands for /tmp (where its log
# goes); it reaches no system or session bus.

sandbox_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# sandbox_prepare NAME BUILD OUT: sets build, out, home and log; ends the script with 77 (skipped)
# without root, or when the checkout, BUILD or OUT lies under /tmp.
sandbox_prepare() {
    local name=$1 dir
    if [ "$(id -u)" != 0 ]; then
        echo "$name: needs root for its mount namespace; skipped"
        exit 77
    fi
    build=$(cd "$2" && pwd)
    rm -rf "$3"
    mkdir -p "$3/tmp" "$3/runtime"
    out=$(cd "$3" && pwd)
    # The namespace's /tmp covers the machine's: a checkout under /tmp would vanish inside it.
    for dir in "$out" "$build" "$sandbox_here"; do
        case "$dir/" in /tmp/*) echo "$name: $dir lies under /tmp, which the program's namespace replaces; skipped"; exit 77 ;; esac
    done
    chmod 700 "$out/runtime"
    # The home sits directly under the namespace's /tmp, so the user name the log masks is its own.
    home=$(mktemp -d "$out/tmp/vantrel-home-XXXXXX")
    log="$out/tmp/Vantrel.log"
    printf '%s\n' 'NAME="Ubuntu"' 'VERSION_ID="22.04"' 'VERSION="22.04.4 LTS (Jammy Jellyfish)"' 'ID=ubuntu' \
        'ID_LIKE=debian' 'PRETTY_NAME="Ubuntu 22.04.4 LTS"' >"$out/os-release"
    pids=()
    trap sandbox_cleanup EXIT
}

# shellcheck disable=SC2317  # called from the trap
sandbox_cleanup() { local p; for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; }

# sandbox_launch PLATFORM PROGRAM [ARG...]: sets the program's environment and, in launch, the
# command that starts it in its namespace. Its process id goes to OUT/pid before the exec, so it
# is the program's own.
sandbox_launch() {
    local platform=$1 inside
    shift
    export HOME=/tmp/${home##*/} XDG_RUNTIME_DIR="$out/runtime" QT_QPA_PLATFORM=$platform \
        QT_QUICK_BACKEND=software DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus \
        DBUS_SYSTEM_BUS_ADDRESS=unix:path=/nonexistent/system_bus
    inside="mount --bind '$out/os-release' /etc/os-release"
    [ ! -e "$out/ca-certificates.crt" ] \
        || inside+=" && mount --bind '$out/ca-certificates.crt' /etc/ssl/certs/ca-certificates.crt"
    [ ! -e "$out/resolv.conf" ] || inside+=" && mount --bind '$out/resolv.conf' /etc/resolv.conf"
    inside+=" && echo \$\$ >'$out/pid' && mount --bind '$out/tmp' /tmp && exec \"\$@\""
    launch=(unshare -m --propagation private -- sh -c "$inside" sh "$@")
}

status=0
check() {  # check LABEL COMMAND...
    local label=$1; shift
    if "$@"; then echo "ok - $label"; else echo "FAILED - $label"; status=1; fi
}
