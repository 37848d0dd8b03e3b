#!/usr/bin/env bash
# The installed game: `cmake --install` into an empty prefix gives a game that starts from there, finds its content
# pack, keeps its data where it is told, and comes with a desktop entry and an icon.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
# A process that has ended already must not keep the rest from running.
trap 'kill ${game:-} ${xvfb:-} 2>/dev/null || true; wait; rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/bubble share/bubble/content/app.txt share/applications/bubble.desktop \
    share/icons/hicolor/scalable/apps/bubble.svg share/icons/hicolor/256x256/apps/bubble.png; do
    [[ -s $prefix/$file ]] || { echo "missing after install: $file"; exit 1; }
done
grep -qx 'Exec=bubble' "$prefix/share/applications/bubble.desktop"
grep -qx 'Icon=bubble' "$prefix/share/applications/bubble.desktop"

# Started from the prefix, away from the build, the game must write to its data folder and still be running a few
# seconds after. The waits are long for a loaded machine, grow as the checkers slow the game (the build says by how
# much), and end as soon as their moment has come.
slowdown=${BUBBLE_CHECKER_SLOWDOWN:-1}
ticks=$((300 * slowdown))
Xvfb -displayfd 3 -screen 0 700x1200x24 -nolisten tcp 3>"$prefix/display" 2>/dev/null &
xvfb=$!
for _ in $(seq $ticks); do [[ -s $prefix/display ]] && break; sleep 0.2; done
display=$(tr -d '[:space:]' <"$prefix/display")
[[ -n $display ]] || { echo "Xvfb did not start"; exit 1; }
cd "$prefix"
DISPLAY=":$display" "$prefix/bin/bubble" --data "$prefix/data" --mute >"$prefix/log" 2>&1 &
game=$!
for _ in $(seq $ticks); do [[ -d $prefix/data/files ]] || ! kill -0 "$game" 2>/dev/null && break; sleep 0.2; done
[[ -d $prefix/data/files ]] && sleep $((3 * slowdown))
if ! kill -0 "$game" 2>/dev/null; then
    status=0
    wait "$game" || status=$?
    echo "the installed game ended with status $status:"
    cat "$prefix/log"
    exit 1
fi
[[ -d $prefix/data/files ]] || { echo "the installed game wrote nothing to its data folder in $((ticks / 5)) s"; exit 1; }
echo "installed game ran from $prefix"
