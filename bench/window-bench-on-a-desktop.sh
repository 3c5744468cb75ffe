#!/usr/bin/env bash
# Runs window_bench on a desktop of its own, with the accessibility bus up
# as a user's desktop session has it: a private session bus, Xvfb under
# openbox, the AT-SPI bus and its registry, and the window on Qt's xcb
# platform, whose bridge then sends every change on the bus. With
# --screen-reader, a listener registers for every object, window and focus
# event, as a screen reader does (so that the bridge sends them all), and
# counts what it was told.
#
#     bench/window-bench-on-a-desktop.sh [--screen-reader] BENCH [PART]
#
# BENCH is build/release/bench/window_bench; PART is passed on to it
# ("accessibility bus" or a piece of a comparison's name, "32 MiB").
# Pin it as the other benches: taskset -c CORES bench/window-bench-on-a-desktop.sh ...
set -uo pipefail
trap 'exit 1' TERM INT HUP

. "$(dirname "$0")/../tests/support/desktop-session.sh"

# Inside dbus-run-session: the desktop, the bus, the listener, the bench.
desktop() {
    local work=$1 listen=$2
    shift 2
    # Not local: the trap that ends them runs once the function has returned.
    xvfb= openbox= listener=
    trap 'kill $listener $openbox $xvfb 2>/dev/null' EXIT
    start_desktop "$work/desktop.log" || return 1
    # Asking for its address starts the accessibility bus.
    wait_for "accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress || return 1
    if [[ $listen == 1 ]]; then
        /usr/bin/python3 "$(dirname "$0")/screen-reader-stand-in.py" >"$work/events" 2>>"$work/desktop.log" &
        listener=$!
        wait_for "listener" grep -q listening "$work/events" || return 1
    fi
    # The bus's own setting may say accessibility is off; a screen reader
    # would turn it on.
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@"
    local status=$?
    if [[ -n $listener ]]; then
        kill -TERM "$listener"
        wait "$listener"
        echo "events the listener was told:"
        grep -v listening "$work/events"
    fi
    return $status
}
if [[ ${1:-} == --desktop ]]; then
    shift
    desktop "$@"
    exit
fi

listen=0
if [[ ${1:-} == --screen-reader ]]; then
    listen=1
    shift
fi
if [[ $# -lt 1 ]]; then
    echo "usage: $0 [--screen-reader] BENCH [PART]" >&2
    exit 2
fi
for tool in dbus-run-session dbus-send Xvfb openbox xprop /usr/libexec/at-spi-bus-launcher; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: run tools/install-test-deps.sh" >&2
        exit 1
    fi
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
dbus-run-session -- bash "$0" --desktop "$work" "$listen" "$@" 2> >(grep -v "fd limit" >&2)
status=$?
if [[ $status != 0 ]]; then
    echo "desktop log:" >&2
    cat "$work/desktop.log" >&2
fi
exit $status
