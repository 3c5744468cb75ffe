#!/usr/bin/env bash
# Runs ending_notice_tests on a desktop of its own: a private session bus
# with dunst (Debian's notification server) drawing on Xvfb under openbox;
# then on a session bus with no notification service, and with no bus at
# all, where the program must say nothing on standard error.
# TAVINEL_SKIP_DESKTOP_TESTS=1 skips it; otherwise a missing tool fails it.
set -uo pipefail
# A time-out's signal still runs the clean-up of each EXIT trap below.
trap 'exit 1' TERM INT HUP

. "$(dirname "$0")/../support/desktop-session.sh"

# Inside dbus-run-session: the desktop, then the cases that need it.
desktop() {
    local tests=$1 log=$2
    xvfb= openbox= dunst=
    trap 'kill $dunst $openbox $xvfb 2>/dev/null' EXIT
    start_desktop "$log" || return 1
    dunst >>"$log" 2>&1 &
    dunst=$!
    wait_for "notification server" dbus-send --session --print-reply --dest=org.freedesktop.Notifications \
        /org/freedesktop/Notifications org.freedesktop.Notifications.GetServerInformation || return 1
    # Under AddressSanitizer: libxkbcommon-x11, as Qt's X11 platform starts,
    # hands strndup an atom's name that ends at its length, not at a NUL, which
    # the strict string checks take for an overflow.
    ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}strict_string_checks=0 \
        QT_QPA_PLATFORM=xcb "$tests" endingsAreNotified nothingWhileTheWindowIsActive \
        aServerThatDoesNotAnswerHoldsNothingUp
}
if [[ $1 == --desktop ]]; then
    desktop "$2" "$3"
    exit
fi

tests=$1
if [[ ${TAVINEL_SKIP_DESKTOP_TESTS:-} == 1 ]]; then
    echo "skipped: TAVINEL_SKIP_DESKTOP_TESTS=1"
    exit 77
fi
for tool in dbus-run-session dbus-daemon dbus-monitor dbus-send Xvfb openbox dunst xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: run tools/install-build-deps.sh (or set TAVINEL_SKIP_DESKTOP_TESTS=1)"
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Qt wants a private runtime folder, or says so; libdbus looks there for a
# bus, and finds none.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# Runs the case without a notification service; its standard error must
# stay empty.
quiet_run() {
    local name=$1
    shift
    echo "--- $name"
    # The redirection is the test's own, not the bus daemon's.
    if ! "$@" bash -c '"$0" endingWithoutANotificationService 2>"$1"' "$tests" "$work/errors"; then
        cat "$work/errors"
        return 1
    fi
    if [[ -s $work/errors ]]; then
        echo "$name: standard error was not empty:"
        cat "$work/errors"
        return 1
    fi
}

status=0
echo "--- dunst on a session bus"
if ! dbus-run-session -- bash "$0" --desktop "$tests" "$work/desktop.log"; then
    echo "desktop log:"
    cat "$work/desktop.log"
    status=1
fi

# A session bus that knows no service to start: nothing answers to
# org.freedesktop.Notifications.
cat >"$work/bus.conf" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
quiet_run "a session bus without a notification service" \
    dbus-run-session --config-file="$work/bus.conf" -- env QT_QPA_PLATFORM=offscreen || status=1

# A bus daemon that stops answering before the program first reaches it.
echo "--- a bus daemon that does not answer"
dbus-daemon --config-file="$work/bus.conf" --fork --print-address=3 --print-pid=4 \
    3>"$work/bus.address" 4>"$work/bus.pid"
daemon=$(cat "$work/bus.pid")
# Let go on, then ended, on every way out (the test stops it).
trap 'kill -CONT $daemon; kill $daemon; rm -rf "$work"' EXIT
# Bounded: a window that waited for the daemon would wait for ever.
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address") TAVINEL_TEST_BUS_PID=$daemon \
    QT_QPA_PLATFORM=offscreen timeout 60 "$tests" aBusThatDoesNotAnswerHoldsNothingUp || status=1
kill -CONT "$daemon"
kill "$daemon"
trap 'rm -rf "$work"' EXIT

# No bus: none named, none in the runtime folder, no display to start one for.
quiet_run "no session bus" env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY -u WAYLAND_DISPLAY \
    QT_QPA_PLATFORM=offscreen || status=1
exit $status
