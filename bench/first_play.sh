#!/usr/bin/env bash
# The first ./play of a fresh clone, as a new player has it: clones REPO (default: this
# checkout's HEAD) into a new folder, runs ./play there on an Xvfb display of its own and
# prints the seconds until the game's window is on screen, and which programs the build made.
# Usage: bench/first_play.sh [REPO]
set -euo pipefail
repo=$(cd "${1:-$(dirname "$0")/..}" && pwd)
source "$repo/tests/xvfb/xvfb_session.sh"
StartXvfb
git clone -q "$repo" "$Work/clone"
start=$(date +%s.%N)
(cd "$Work/clone" && SDL_AUDIODRIVER=dummy ./play >"$Work/game.log" 2>&1) &
GamePid=$!
# The main window, not the small progress window of the first start.
MainWindowShown() {
    local w
    for w in $(xdotool search --onlyvisible --name Quillora 2>/dev/null); do
        xdotool getwindowgeometry "$w" | grep -qE 'Geometry: (8[0-9][0-9]|9[0-9][0-9]|[0-9]{4})x' && return 0
    done
    return 1
}
until MainWindowShown; do
    kill -0 "$GamePid" 2>/dev/null || Fail "./play ended before the game's window showed"
    sleep 0.2
done
shown=$(date +%s.%N)
echo "programs built: $(find "$Work/clone/build" -type f -executable -newer "$Work/clone/play" \
    ! -name '*.so*' ! -path '*/CMakeFiles/*' -printf '%f ' | tr ' ' '\n' | sort | tr '\n' ' ')"
awk -v a="$start" -v b="$shown" 'BEGIN { printf "first ./play to a window: %.1f s\n", b - a }'
