#!/usr/bin/env bash
# The Windows window, tavinel.exe, under Wine on a virtual display, worked
# through its keyboard as a user would: each release received exactly
# through COM2, fed by the Linux tavinel-send --virtual through the
# pseudo-terminal that the Wine prefix sees as COM2; a Stop while waiting;
# the line lost; no port; the byte-count dialog and its two messages; the
# speed list; the About box from the system menu; Alt+F4. What the window
# shows is read back by read-window.exe, and a screenshot of each step is
# left in SHOTS.
#
#   window-under-wine.sh TAVINEL_EXE READ_WINDOW_EXE TAVINEL_SEND WINE_RUN SHOTS
set -uo pipefail

if [[ ! -x $3 ]]; then
    echo "SKIP: no Linux tavinel-send at $3; build the release preset first"
    exit 77
fi
window_exe=$(realpath "$1")
read_window=$(realpath "$2")
tavinel_send=$(realpath "$3")
wine_run=$(realpath "$4")
shots=$(realpath -m "$5")
mkdir -p "$shots"

work=$(mktemp -d "${TMPDIR:-/tmp}/tavinel-window.XXXXXX")
export WINEPREFIX=$work/prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
# The sender's port map, the Linux side of COM2.
export XDG_CONFIG_HOME=$work/config
caption='Tavinel Receiver V1.3'
pids=()

cleanup() {
    wineserver -k </dev/null >/dev/null 2>&1
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f $work/controls ]] && sed 's/^/  /' "$work/controls" >&2
    shot failure
    exit 1
}

shot() {
    import -display "$DISPLAY" -window root "$shots/$1.png" 2>/dev/null
}

# Every wait is bounded, the bound far above what any step takes.
deadline() { echo $((SECONDS + 90)); }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
until [[ -s $work/display ]]; do sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# With no window manager, Wine draws the frames and moves the focus itself.
"$wine_run" "$WINEPREFIX" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null || fail "no Wine prefix"
"$wine_run" "$WINEPREFIX" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null

# What the window with this caption shows, into $work/controls.
read_controls() {
    local status
    wine "$read_window" "$1" </dev/null >"$work/controls.crlf" 2>/dev/null
    status=$?
    tr -d '\r' <"$work/controls.crlf" >"$work/controls"
    return $status
}
# The line of control $2 in the window captioned $1: "ID ENABLED TEXT".
control() { read_controls "$1" && grep -m1 "^$2 " "$work/controls"; }
text_of() { control "$1" "$2" | cut -d' ' -f3-; }
enabled() { control "$1" "$2" | cut -d' ' -f2; }

# Runs the command $2... until it succeeds; fails with $1 past the deadline.
wait_until() {
    local failure=$1 until=$(deadline)
    shift
    until "$@"; do
        ((SECONDS < until)) || fail "$failure"
        sleep 0.2
    done
}
reads() { [[ $(text_of "$1" "$2") == "$3" ]]; }
no_window() { ! read_controls "$1"; }
wait_text() { wait_until "control $2 never read '$3'" reads "$@"; }
wait_window() { wait_until "no window '$1'" read_controls "$1"; }
wait_no_window() { wait_until "window '$1' still there" no_window "$1"; }
expect() {
    local got
    got=$(text_of "$1" "$2")
    [[ $got == "$3" ]] || fail "control $2 reads '$got', not '$3'"
}
expect_enabled() {
    local got
    got=$(enabled "$1" "$2")
    [[ $got == "$3" ]] || fail "control $2 enabled=$got, not $3"
}
keys() { xdotool key --delay 80 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 40 "$1"; sleep 0.3; }

# COM2 of the prefix leads where the sender's port map entry leads.
point_com2_at() {
    ln -sfn "$1" "$WINEPREFIX/dosdevices/com2"
}

# Starts tavinel-send for release $1 with file $2 (and options $3...) and
# points COM2 at its line.
start_sender() {
    rm -f "$XDG_CONFIG_HOME/tavinel/ports/COM2"
    "$tavinel_send" --release "$1" --virtual COM2 "${@:3}" "$2" </dev/null >"$work/sender.log" 2>&1 &
    sender=$!
    pids+=($sender)
    local until=$(deadline)
    until [[ -L $XDG_CONFIG_HOME/tavinel/ports/COM2 ]]; do
        ((SECONDS < until)) || fail "tavinel-send made no line: $(cat "$work/sender.log")"
        sleep 0.1
    done
    point_com2_at "$(readlink "$XDG_CONFIG_HOME/tavinel/ports/COM2")"
}
finish_sender() {
    wait "$sender" || fail "tavinel-send failed: $(cat "$work/sender.log")"
}
same_file() {
    cmp -s "$1" "$2" || fail "$2 differs from what was sent"
}

# A line that opens and stays silent, until stop_idle_line.
start_idle_line() {
    rm -f "$work/pty"
    python3 -c 'import os, pty, signal; m, s = pty.openpty(); print(os.ttyname(s), flush=True); signal.pause()' \
        </dev/null >"$work/pty" 2>/dev/null &
    idle_line=$!
    pids+=($idle_line)
    until [[ -s $work/pty ]]; do sleep 0.1; done
    point_com2_at "$(cat "$work/pty")"
}
stop_idle_line() { kill "$idle_line"; }

# With the focus on Recevoir: the text while waiting for a sender of the
# selected release, then a Stop.
show_waiting() {
    start_idle_line
    keys space
    wait_text "$caption" 1003 "$1"
    shot "$2"
    keys space
    wait_text "$caption" 1003 "Termine"
    stop_idle_line
}

head -c 65536 /dev/urandom >"$work/sent-1.8.bin"
# Below one progress step, at the slowest speed: the data's own status
# stays for two seconds.
head -c 900 /dev/urandom >"$work/sent-1.7.bin"
head -c 6000 /dev/urandom >"$work/sent-1.6.bin"
# The prefix's Z: drive is the Linux root.
windows_path() { echo "Z:${1//\//\\}"; }

wine "$window_exe" </dev/null >"$work/window.log" 2>&1 &
window=$!
pids+=($window)
wait_window "$caption"

echo "Idle: the defaults"
expect "$caption" 1003 "En attente d'une commande"
expect "$caption" 1001 "Taille inconnue"
expect "$caption" 1006 "COM2"
expect "$caption" 1009 "115200 bps"
expect "$caption" 1011 "Tavinel 1.8"
expect "$caption" 1013 "FXI"
expect "$caption" 1007 "Recevoir"
expect "$caption" 1005 "Fichier..."
expect "$caption" 1012 "A propos de Tavinel Receiver"
grep -qx "focus 1001" "$work/controls" || fail "the focus is not on the byte-count button"
shot 01-idle

echo "Stop while waiting for the sender"
start_idle_line
echo stale >"$work/stopped.bin"
keys Tab
type_text "$(windows_path "$work/stopped.bin")"
keys Tab Tab Tab space
wait_text "$caption" 1003 "Attente de la communication... (Version 1.8)"
expect "$caption" 1007 "Stopper"
for locked in 1001 1004 1005 1006 1009 1011 1012 1013; do expect_enabled "$caption" $locked 0; done
shot 02-waiting-1.8
keys space
wait_text "$caption" 1003 "Termine"
expect "$caption" 1007 "Recevoir"
[[ -f $work/stopped.bin && ! -s $work/stopped.bin ]] || fail "the stopped reception's file is not empty"
shot 03-stopped

echo "The line lost while waiting"
keys space
wait_text "$caption" 1003 "Attente de la communication... (Version 1.8)"
stop_idle_line
wait_text "$caption" 1003 "Erreur de reception"
expect "$caption" 1007 "Recevoir"
shot 04-line-lost

echo "No port behind COM2"
rm -f "$WINEPREFIX/dosdevices/com2"
keys space
wait_text "$caption" 1003 "Erreur d'ouverture du port de communication"
expect "$caption" 1007 "Recevoir"
shot 05-port-missing

echo "Release 1.8, the count from the sender"
keys shift+Tab shift+Tab shift+Tab
type_text "$(windows_path "$work/received-1.8.bin")"
keys Tab Tab Tab
start_sender 1.8 "$work/sent-1.8.bin"
keys space
until=$(deadline)
until [[ $(text_of "$caption" 1003) == "Reception: "* ]]; do
    ((SECONDS < until)) || fail "no progress shown"
    sleep 0.1
done
shot 06-receiving
expect "$caption" 1001 "65536 octets"
finish_sender
wait_text "$caption" 1003 "Termine"
same_file "$work/sent-1.8.bin" "$work/received-1.8.bin"
expect "$caption" 1001 "Taille inconnue"
expect "$caption" 1002 "0"
shot 07-complete

echo "Release 1.7, the count typed in the byte-count dialog"
keys Tab Tab Down
expect "$caption" 1011 "Tavinel 1.7"
expect "$caption" 1001 "0 Octets"
keys Tab Tab Tab space
count_caption="Nombre d'octets a recevoir"
wait_window "$count_caption"
expect "$count_caption" 1000 "0"
grep -qx "focus 1" "$work/controls" || fail "the focus is not on OK"
keys shift+Tab
type_text "2a000000"
expect "$count_caption" 1000 "2000000"
shot 08-byte-count
keys Return
wait_window tavinel
expect tavinel 65535 "Tapez un nombre entier compris entre 0 et 1048576."
shot 09-out-of-range
keys Return
keys BackSpace Return
wait_window tavinel
expect tavinel 65535 "Tapez un nombre entier."
shot 10-not-a-number
keys Return
type_text "900"
keys Return
wait_no_window "$count_caption"
expect "$caption" 1001 "900 Octets"
# The slowest speed, the speed list's last.
keys Tab Tab Tab Tab Tab End
expect "$caption" 1009 "4800 bps"
keys shift+Tab shift+Tab shift+Tab shift+Tab
type_text "$(windows_path "$work/received-1.7.bin")"
keys Tab Tab Tab
show_waiting "Attente de l'envoi de donnees... (Version 1.7)" 11-waiting-1.7
start_sender 1.7 "$work/sent-1.7.bin" --speed 4800
keys space
wait_text "$caption" 1003 "Reception des donnees..."
shot 12-receiving-1.7
finish_sender
wait_text "$caption" 1003 "Termine"
same_file "$work/sent-1.7.bin" "$work/received-1.7.bin"
expect "$caption" 1001 "900 Octets"
expect "$caption" 1009 "4800 bps"

echo "Release 1.6, at its fixed speed"
keys Tab Tab Down
expect "$caption" 1011 "Tavinel 1.6"
expect "$caption" 1009 "38400 bps"
expect_enabled "$caption" 1009 0
keys Tab Tab Tab space
wait_window "$count_caption"
expect "$count_caption" 1000 "900"
keys shift+Tab
type_text "6000"
keys Return
wait_no_window "$count_caption"
keys Tab
type_text "$(windows_path "$work/received-1.6.bin")"
keys Tab Tab Tab
show_waiting "Attente de l'envoi de donnees... (Version 1.6)" 13-waiting-1.6
start_sender 1.6 "$work/sent-1.6.bin"
keys space
finish_sender
wait_text "$caption" 1003 "Termine"
same_file "$work/sent-1.6.bin" "$work/received-1.6.bin"
expect_enabled "$caption" 1009 0
shot 14-after-1.6

echo "The About box from the system menu"
keys alt+space
shot 15-system-menu
# The entry the program adds is the menu's last.
keys Up Return
wait_window "A propos de Tavinel"
grep -q " Tavinel version 1.3$" "$work/controls" || fail "the About box shows no version"
shot 16-about
keys Escape
wait_no_window "A propos de Tavinel"

echo "Alt+F4 ends the program"
keys alt+F4
until=$(deadline)
while kill -0 "$window" 2>/dev/null; do
    ((SECONDS < until)) || fail "the program did not end"
    sleep 0.2
done
echo "All window cases passed"
