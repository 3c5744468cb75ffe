# What the scripts that run a program on a desktop of their own share: a
# bounded wait, and Xvfb under openbox. Sourced, not run.

# Waits, a bounded time, for a command to succeed.
wait_for() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "no $what after 20 s" >&2
    return 1
}

# Starts Xvfb and openbox, their output added to LOG, and points DISPLAY at
# them; their process numbers are left in xvfb and openbox for the caller's
# trap to end them.
start_desktop() {
    local log=$1
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$log.display" >>"$log" 2>&1 &
    xvfb=$!
    wait_for "display" test -s "$log.display" || return 1
    export DISPLAY=:$(cat "$log.display")
    openbox >>"$log" 2>&1 &
    openbox=$!
    wait_for "window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}
