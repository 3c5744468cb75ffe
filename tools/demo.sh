#!/usr/bin/env bash
# Shows a whole reception without serial hardware: the sender simulator makes a
# pseudo-terminal, points the receiver's COM2 at it, and sends a 64 KiB sample
# as a Tavinel 1.8 sender at 115200 bps (the window's defaults, about 6 s).
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/release
[[ -f $build/CMakeCache.txt ]] || cmake --preset release
cmake --build --preset release --target tavinel tavinel-send

demo=$PWD/$build/demo
sample=$demo/tavinel-demo.txt
destination=$demo/received.txt
mkdir -p "$demo"
rm -f "$destination"
# 1024 lines of 64 bytes: the progress bar moves at every 1024 bytes received.
awk 'BEGIN { for (i = 1; i <= 1024; i++) printf "Tavinel demo line %04d of 1024: every byte arrives here intact.\n", i }' >"$sample"

# The port map's folders that the demo creates, to be removed again: the
# simulator takes only its COM2 entry away.
config=${XDG_CONFIG_HOME:-$HOME/.config}/tavinel
created_folders=()
for folder in "$config/ports" "$config"; do
    [[ -e $folder ]] || created_folders+=("$folder")
done

sender=
receiver=
cleanup() {
    for pid in $receiver $sender; do
        kill "$pid" 2>/dev/null || true
    done
    [[ -z $sender ]] || wait "$sender" 2>/dev/null || true
    # Only if empty: anything else put there meanwhile stays.
    for folder in "${created_folders[@]}"; do
        rmdir "$folder" 2>/dev/null || true
    done
}
trap cleanup EXIT

log=$demo/sender.log
: >"$log"
# --force: a COM2 entry of the user's own is set aside for the demo and put back.
"$build/tools/tavinel-send" --release 1.8 --virtual COM2 --force "$sample" > >(tee "$log") &
sender=$!
until grep -q 'Waiting for the receiver' "$log"; do
    kill -0 "$sender" 2>/dev/null || { echo "demo: the sender simulator could not start" >&2; exit 1; }
    sleep 0.1
done

cat <<EOF

In the Tavinel Receiver window (COM2, 115200 bps, Tavinel 1.8 are already chosen):
  1. Choose a destination with "Fichier...", or type this path into the field:
       $destination
  2. Click "Recevoir" (Enter in the path field would end the program, as the
     original receiver's did).
  3. Watch the status line and the progress bar: "Reception des donnees...",
     then "Reception: 1024/65536 Octets Recus" and onwards; it ends with "Termine".
  4. Close the window to end the demo.

EOF

"$build/app/tavinel" &
receiver=$!
wait "$receiver" || true
receiver=

if [[ -f $destination ]]; then
    if cmp -s "$sample" "$destination"; then
        echo "demo: $destination holds the 65536 bytes sent, unchanged."
    else
        echo "demo: $destination differs from the sample $sample (a stopped reception keeps only what arrived)."
    fi
fi
