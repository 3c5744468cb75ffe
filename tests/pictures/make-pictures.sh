#!/usr/bin/env bash
# Not a test: makes every picture of the window in docs/. The endings'
# client areas are drawn offscreen by window_pictures; the rest is the real
# program on a desktop of its own (Xvfb, openbox, dunst on a private session
# bus), worked with xdotool as a user would, a 64 KiB file sent by
# tavinel-send --virtual, each at 1x and QT_SCALE_FACTOR=2.
#     tests/pictures/make-pictures.sh [BUILD_FOLDER]
# Needs xdotool and ImageMagick's import and convert besides the tests'
# packages.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/release}")
docs=$PWD/docs
if [[ ${TAVINEL_PICTURES_DESKTOP:-} != 1 ]]; then
    cmake --build "$build" --target tavinel tavinel-send window_pictures
    QT_QPA_PLATFORM=offscreen "$build/tests/pictures/window_pictures" "$docs" 1x
    QT_QPA_PLATFORM=offscreen QT_SCALE_FACTOR=2 "$build/tests/pictures/window_pictures" "$docs" 2x
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -m 700 "$work/runtime"
    XDG_RUNTIME_DIR=$work/runtime TAVINEL_PICTURES_DESKTOP=1 TAVINEL_PICTURES_WORK=$work \
        dbus-run-session -- "$0" "$build"
    exit
fi

work=$TAVINEL_PICTURES_WORK
export XDG_CONFIG_HOME=$work/config LANG=fr_FR.UTF-8
wait_for() {
    for _ in $(seq 100); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "gave up waiting for: $*" >&2
    return 1
}
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
pids=($!)
trap 'kill "${pids[@]}" 2>/dev/null' EXIT
wait_for test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
openbox 2>/dev/null &
pids+=($!)
dunst 2>/dev/null &
pids+=($!)
wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

# 64 KiB in lines of 64 bytes.
awk 'BEGIN { for (i = 1; i <= 1024; i++) printf "%-63s\n", sprintf("Tavinel demo line %04d of 1024: every byte arrives intact.", i) }' \
    >"$work/sample.txt"
# A short path for the pictures, where the file chooser opens too.
documents=/tmp/Documents
if [[ -e $documents ]]; then
    echo "$documents is there already; it is the pictures' own folder, and would be removed" >&2
    exit 1
fi
mkdir "$documents"
cp "$work/sample.txt" "$documents/notes.txt"

# The window with the frame openbox draws around it.
shoot_frame() {
    import -frame -window "$1" "$2"
}
shoot_client() {
    import -window "$1" "$2"
}
start_window() {
    rm -rf "$XDG_CONFIG_HOME"
    (cd "$documents" && exec "$build/app/tavinel" 2>>"$work/tavinel.log") &
    receiver=$!
    wait_for xdotool search --sync --onlyvisible --name '^Tavinel Receiver V1.3$'
    window=$(xdotool search --onlyvisible --name '^Tavinel Receiver V1.3$' | head -1)
    sleep 0.5
}
end_window() {
    kill "$receiver" 2>/dev/null || true
    wait "$receiver" 2>/dev/null || true
}
# Tab from the byte-count button, where the focus starts.
press_tabs() {
    xdotool key --window "$window" --repeat "$1" --delay 50 Tab
}
# The path typed, then Tab on to "Recevoir" and Space, as a user without a
# mouse would.
receive_into() {
    press_tabs 1
    xdotool type --window "$window" --delay 5 "$1"
    press_tabs 3
    xdotool key --window "$window" space
}
send() {
    "$build/tools/tavinel-send" --release 1.8 --virtual COM2 "$work/sample.txt" >"$work/send.log" 2>&1 &
    sender=$!
    wait_for grep -q 'Waiting for the receiver' "$work/send.log"
}

for scale in 1 2; do
    export QT_SCALE_FACTOR=$scale
    suffix=${scale}x

    start_window
    shoot_frame "$window" "$docs/window-$suffix.png"
    [[ $scale == 2 ]] || shoot_client "$window" "$docs/screenshot.png"
    press_tabs 7
    xdotool key --window "$window" space
    wait_for xdotool search --onlyvisible --name '^A propos de Tavinel$'
    sleep 0.5
    shoot_frame "$(xdotool search --onlyvisible --name '^A propos de Tavinel$' | head -1)" "$docs/about-$suffix.png"
    xdotool key Escape
    sleep 0.3
    xdotool key --window "$window" shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab space
    sleep 1.5
    import -window "$(xdotool getactivewindow)" -frame "$docs/chooser-$suffix.png" || true
    xdotool key Escape
    end_window

    start_window
    send
    receive_into "$documents/recu.bin"
    sleep 2
    shoot_frame "$window" "$docs/window-receiving-$suffix.png"
    sleep 1
    shoot_frame "$window" "$docs/desktop-receiving-$suffix.png"
    wait "$sender" || true
    sleep 1
    shoot_frame "$window" "$docs/desktop-complete-$suffix.png"
    end_window

    start_window
    send
    rm -f "$documents/recu.bin"
    receive_into "$documents/recu.bin"
    sleep 3
    xdotool key --window "$window" space
    sleep 1
    shoot_frame "$window" "$docs/desktop-stopped-$suffix.png"
    kill "$sender" 2>/dev/null || true
    wait "$sender" 2>/dev/null || true
    end_window

    start_window
    mkdir -p "$XDG_CONFIG_HOME/tavinel/ports"
    ln -s /dev/ttyUSB9 "$XDG_CONFIG_HOME/tavinel/ports/COM2"
    receive_into "$documents/recu.bin"
    sleep 1
    shoot_frame "$window" "$docs/desktop-port-missing-$suffix.png"
    end_window
done

# The ending told to a user who looks elsewhere: the window minimised.
export QT_SCALE_FACTOR=1
start_window
send
rm -f "$documents/recu.bin"
receive_into "$documents/recu.bin"
sleep 1
xdotool windowminimize "$window"
wait "$sender" || true
sleep 1.5
# The top right of the screen, where dunst shows it.
import -window root -crop 500x160+900+0 +repage "$docs/ending-notification.png"
end_window
rm -r "$documents"
