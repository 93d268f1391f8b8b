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

# CPU ticks (user and system) a process has used so far.
Ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# A memory figure of a process in kB: Kilobytes PID VmRSS
Kilobytes() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# Percent of one core the game and the X server used over the measured seconds.
Measure() {
    local What=$1 GameStart XStart Start End GameEnd XEnd
    kill -0 "$GamePid" 2>/dev/null || Fail "the game ended before $What"
    GameStart=$(Ticks "$GamePid")
    XStart=$(Ticks "$XvfbPid")
    Start=$(date +%s%N)
    sleep "$Seconds"
    GameEnd=$(Ticks "$GamePid")
    XEnd=$(Ticks "$XvfbPid")
    End=$(date +%s%N)
    awk -v w="$What" -v g=$((GameEnd - GameStart)) -v x=$((XEnd - XStart)) \
        -v ns=$((End - Start)) -v hz="$(getconf CLK_TCK)" \
        -v rss="$(Kilobytes "$GamePid" VmRSS)" -v hwm="$(Kilobytes "$GamePid" VmHWM)" \
        'BEGIN { s = ns / 1e9; printf "%-24s game %5.1f%%   X server %5.1f%%   resident %5.1f MB (peak %5.1f MB)\n", w, 100 * g / hz / s, 100 * x / hz / s, rss / 1024, hwm / 1024 }'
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
