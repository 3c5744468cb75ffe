#!/bin/sh
# Runs the program with no display to reach: it must end with status 1,
# leave no core dump, and say why in one line on standard error.
program="$1"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
ulimit -c 0
for display in "" ":7391"; do
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$program" 2>"$errors" </dev/null
    status=$?
    lines=$(wc -l <"$errors")
    if [ "$status" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -q "affichage graphique" "$errors"; then
        echo "DISPLAY=\"$display\": status $status, $lines lines on standard error:"
        cat "$errors"
        exit 1
    fi
done
echo "no display: one line, status 1"
