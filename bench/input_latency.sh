#!/usr/bin/env bash
# How soon the player's input shows: the built game full screen on a 1024 x 768 Xvfb display
# in the first level left untouched, the pointer moved with XTest between two places over
# the board, and the screen read under it until the game's cursor shows there. Prints every
# move's time, then the median and the worst.
# Usage: bench/input_latency.sh [BUILD_DIR] [MOVES]   (default: build, 101)
set -u

BuildDir=${1:-build}
Moves=${2:-101}
Probe=$BuildDir/bench/input_probe
[ -x "$Probe" ] || { echo "$Probe is not built (it needs XTest's headers)" >&2; exit 1; }
source "$(dirname "$0")/game_session.sh"

StartGame latency
ToLevelMap
ToFirstLevel
# Two places over the board, away from the side panel's controls.
"$Probe" "$(ScreenX 250)" "$(ScreenY 280)" "$(ScreenX 330)" "$(ScreenY 340)" "$Moves" \
    >"$Work/moves.txt" || Fail "the probe failed"
sort -n "$Work/moves.txt" | awk '
    { ms[NR] = $1 }
    END {
        if (NR == 0) exit 1
        median = NR % 2 ? ms[(NR + 1) / 2] : (ms[NR / 2] + ms[NR / 2 + 1]) / 2
        printf "input to pixels: median %.1f ms, worst %.1f ms\n", median, ms[NR]
    }'
