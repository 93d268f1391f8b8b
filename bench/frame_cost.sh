#!/usr/bin/env bash
# The moving play frame in frame copies: BM_RenderFramePlay32 and 16 against BM_FrameCopy32,
# each round in a process of its own. On a shared machine the copy runs at one of two speeds
# from one process to the next, so one process alone can mislead. Each line gives one round;
# the last line the medians and what the play frame costs in frame copies.
# Usage: bench/frame_cost.sh [BUILD_DIR] [ROUNDS]   (default: build, 9)
set -u
export LC_ALL=C  # the bench's figures and ours are read with a point

BuildDir=${1:-build}
Rounds=${2:-9}
[[ $Rounds =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a whole number above 0" >&2; exit 1; }
Bench=$BuildDir/bench/quillora_bench
[ -x "$Bench" ] || { echo "$Bench is not built" >&2; exit 1; }

source "$(dirname "$0")/median.sh"

Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT

for ((Round = 1; Round <= Rounds; ++Round)); do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$Bench" \
        --benchmark_filter='^BM_(RenderFramePlay(32|16)|FrameCopy32)$' \
        --benchmark_out="$Work/round.csv" --benchmark_out_format=csv >/dev/null 2>&1 ||
        { echo "$Bench failed" >&2; exit 1; }
    # Its rows read "name",iterations,real_time,...,error_occurred; the times in microseconds.
    Shown=()
    for Name in RenderFramePlay32 RenderFramePlay16 FrameCopy32; do
        Time=$(awk -F, -v Name="\"BM_$Name\"" '$1 == Name && $9 != "true" && $3 > 0 { print $3 }' \
            "$Work/round.csv")
        [ -n "$Time" ] || { echo "BM_$Name did not run" >&2; exit 1; }
        echo "$Time" >>"$Work/$Name"
        Shown+=("$(printf '%.1f' "$Time")")
    done
    echo "round $Round: play frame 32 bits ${Shown[0]} us, 16 bits ${Shown[1]} us," \
        "frame copy ${Shown[2]} us"
done

Play32=$(Median <"$Work/RenderFramePlay32")
Play16=$(Median <"$Work/RenderFramePlay16")
Copy=$(Median <"$Work/FrameCopy32")
awk -v P32="$Play32" -v P16="$Play16" -v C="$Copy" -v N="$Rounds" 'BEGIN {
    Format = "play frame in frame copies: 32 bits %.2fx (%.1f us), 16 bits %.2fx (%.1f us),"
    printf Format " frame copy %.1f us, medians of %d %s\n", P32 / C, P32, P16 / C, P16, C, N,
        N == 1 ? "round" : "rounds"
}'
