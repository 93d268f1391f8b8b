#!/usr/bin/env bash
# The CPU the built game takes while the player only looks at the screen: a fresh program
# folder with default options (full screen) on a 1024 x 768 Xvfb display, 10 s each at the
# start menu, on the level map and in the first level left untouched, as percentages of
# one core; the X server's share is given beside it, as it draws what the game sends, and the
# game's resident memory at the end of each (VmRSS) with its peak so far (VmHWM).
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -u

BuildDir=${1:-build}
Seconds=${2:-10}
ProgramDir=$BuildDir/quillora
LevelData=$BuildDir/content/stage/levels-core

for Tool in Xvfb xdotool; do
    command -v "$Tool" >/dev/null || { echo "$Tool is missing" >&2; exit 1; }
done
for File in "$ProgramDir/quillora" "$ProgramDir/game/GameFF.zxc" "$LevelData/levels.dat"; do
    [ -e "$File" ] || { echo "$File is not built" >&2; exit 1; }
done

source "$(dirname "$0")/../tests/xvfb/xvfb_session.sh"
StartXvfb

# A fresh program folder and settings store: no options file, so every option is its default.
MakeProgramFolder "$ProgramDir"
(cd "$Folder" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy QUILLORA_HEADLESS=1 \
    XDG_CONFIG_HOME="$Work/config" ./quillora) >"$Work/game.log" 2>&1 &
GamePid=$!

GameWindow() { xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n1; }

# CPU ticks (user and system) a process has used so far.
Ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# A memory figure of a process in kB: Kilobytes PID VmRSS
Kilobytes() { awk -v k="$2:" '$1 == k { print $2 }' "/proc/$1/status"; }

# Percent of one core PID used over the measured seconds.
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
        'BEGIN { s = ns / 1e9; printf "%-12s game %5.1f%%   X server %5.1f%%   resident %5.1f MB (peak %5.1f MB)\n", w, 100 * g / hz / s, 100 * x / hz / s, rss / 1024, hwm / 1024 }'
}

# Frame pixels to the full-screen window's pixels.
Click() {
    local W
    W=$(GameWindow)
    [ -n "$W" ] || Fail "no game window"
    xdotool mousemove --window "$W" $(($1 * 1024 / 800)) $(($2 * 768 / 600)) click 1
}

# Out of the way, so that no hover lights a control.
Park() { xdotool mousemove --window "$(GameWindow)" 1023 767; }

for _ in $(seq 600); do
    [ -f "$Folder/temp/GameFF.zxc" ] && [ -f "$Folder/temp/TriSqrFF.zxc" ] && [ -n "$(GameWindow)" ] &&
        break
    kill -0 "$GamePid" 2>/dev/null || Fail "the game ended during its first start"
    sleep 0.1
done
[ -n "$(GameWindow)" ] || Fail "no game window within 60 s"
# The loading screen gives way to the start menu.
sleep 3
Park
sleep 1
Measure "start menu"

Click 399 272  # "New game"
sleep 2
Park
sleep 1
Measure "level map"

read -r _ L T R B < <(grep -m1 '^\[rect\]' "$LevelData/levels.dat")
Click $(((L + R) / 2)) $(((T + B) / 2))
sleep 2
# The first level opens the help on how to play; its "Close" button shuts it.
Click 665 537
sleep 1
Park
sleep 2
Measure "first level"
