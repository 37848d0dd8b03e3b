#!/usr/bin/env bash
# A full disk loses no earlier save: the game plays on a data folder that has no room left, and after room is made,
# it starts again with the progress that it had saved before. Needs the right to mount a small tmpfs; skips without.
set -euo pipefail
drive=$1
disk=$(mktemp -d)
log=$(mktemp)
trap 'umount "$disk" 2>/dev/null || true; rm -rf "$disk" "$log" "$log.saved"' EXIT
mount -t tmpfs -o size=4m tmpfs "$disk" 2>/dev/null || { echo "cannot mount a tmpfs here; skipped"; exit 77; }

play() { "$drive" --data "$disk/data" --no-draw >"$log" 2>&1; cat "$log"; }
last_level() { grep '^{' | tail -1 | sed -E 's/.*"lastLevel":([0-9]+).*/\1/'; }

printf 'wait 5\nlevel 1\nbot\nwait 6\npress btnPlay\nwait 5\nstate\n' | play | last_level >"$log.saved"
[[ $(cat "$log.saved") == 1 ]] || { echo "level 1 was not won"; cat "$log"; exit 1; }

# Fill the disk, then win two more levels, which the game cannot save.
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null || true
printf 'wait 5\nlevel 2\nbot\nwait 6\npress btnPlay\nwait 5\nlevel 3\nbot\nwait 6\nstate\n' | play >/dev/null
grep -q "No space left" "$log" || { echo "the disk was not full"; exit 1; }
rm "$disk/filler"

kept=$(printf 'wait 5\nstate\n' | play | last_level)
if grep -q damaged "$log" || ((kept < 1)); then
    echo "after the full disk the game starts with level $kept passed:"
    cat "$log"
    exit 1
fi
echo "level $kept passed after the full disk"
