#!/usr/bin/env bash
# The CPU the built game takes while the player only looks at the screen: a fresh program
# folder with default options (full screen) on a 1024 x 768 Xvfb display, 10 s each at the
# start menu, on the level map and in the first level left untouched, as percentages of
# one core; the X server's share is given beside it, as it draws what the game sends, and the
# game's resident memory at the end of each (VmRSS) with its peak so far (VmHWM). The round is
# run with the music playing (the default) and again with the music off.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -u

BuildDir=${1:-build}
Seconds=${2:-10}
source "$(dirname "$0")/game_session.sh"

# CPU nanoseconds (user and system) a process's threads have run so far: clock ticks count
# in steps of 0.1% of a core over 10 s, too coarse for the figures compared here.
Nanoseconds() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%.0f\n", s }'; }

# A memory figure of a process in kB: Kilobytes PID VmRSS
Kilobytes() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# Percent of one core the game and the X server used over the measured seconds.
Measure() {
    local What=$1 GameStart XStart Start End GameEnd XEnd
    kill -0 "$GamePid" 2>/dev/null || Fail "the game ended before $What"
    GameStart=$(Nanoseconds "$GamePid")
    XStart=$(Nanoseconds "$XvfbPid")
    Start=$(date +%s%N)
    sleep "$Seconds"
    GameEnd=$(Nanoseconds "$GamePid")
    XEnd=$(Nanoseconds "$XvfbPid")
    End=$(date +%s%N)
    awk -v w="$What" -v g=$((GameEnd - GameStart)) -v x=$((XEnd - XStart)) \
        -v ns=$((End - Start)) \
        -v rss="$(Kilobytes "$GamePid" VmRSS)" -v hwm="$(Kilobytes "$GamePid" VmHWM)" \
        'BEGIN { printf "%-24s game %5.2f%%   X server %5.2f%%   resident %5.1f MB (peak %5.1f MB)\n", w, 100 * g / ns, 100 * x / ns, rss / 1024, hwm / 1024 }'
}

for Music in on off; do
    Options=
    # Index 6 of the volume table is silence.
    [ "$Music" = off ] && Options=$'[Options]\nMusicVolumeIdx=6'
    StartGame "music-$Music" "$Options"
    Measure "start menu, music $Music"
    ToLevelMap
    Measure "level map, music $Music"
    ToFirstLevel
    Measure "first level, music $Music"
done
