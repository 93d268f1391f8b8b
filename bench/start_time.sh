#!/usr/bin/env bash
# The whole process from its start to the start menu on the screen, as the player waits for
# it: the built game on a 1024 x 768 Xvfb display of its own, full screen with default
# options. A first start (a fresh program folder, so the working copies are made) and then a
# warm start (on the copies it left), RUNS times (default 5); each line gives when the main
# window appeared, when its first picture showed and what it was, and when the start menu
# showed; the last two lines give the medians.
# Usage: bench/start_time.sh [BUILD_DIR] [RUNS]   (default: build, 5)
set -u

BuildDir=${1:-build}
Runs=${2:-5}
ProgramDir=$BuildDir/quillora
Watch=$BuildDir/bench/start_watch

command -v Xvfb >/dev/null || { echo "Xvfb is missing" >&2; exit 1; }
for File in "$ProgramDir/quillora" "$ProgramDir/game/GameFF.zxc" "$Watch"; do
    [ -e "$File" ] || { echo "$File is not built" >&2; exit 1; }
done
Watch=$(realpath "$Watch")

source "$(dirname "$0")/../tests/xvfb/xvfb_session.sh"
source "$(dirname "$0")/median.sh"
StartXvfb

# One start in Folder, whose watcher line (without the process id) is appended to FILE; the
# game is ended after it. Usage: StartOnce KIND FILE
StartOnce() {
    local Line
    (cd "$Folder" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy QUILLORA_HEADLESS=1 \
        XDG_CONFIG_HOME="$Work/config" "$Watch" 60 -- ./quillora) >"$Work/line" 2>>"$Work/game.log"
    read -r GamePid Line <"$Work/line"
    # Nothing of the game is kept: it is killed, not closed.
    kill -KILL "$GamePid" 2>/dev/null
    while [ -d "/proc/$GamePid" ] && ! grep -q '^State:.Z' "/proc/$GamePid/status" 2>/dev/null; do
        sleep 0.05
    done
    GamePid=
    echo "$1 $Line" | tee -a "$2"
}

# The median of the numbers before " ms" after WORD in the lines of FILE.
MedianAfter() { grep -o "$2 [0-9-]* ms" "$1" | awk '{ print $2 }' | Median; }

for Run in $(seq "$Runs"); do
    rm -rf "$Work/program" "$Work/config"
    MakeProgramFolder "$ProgramDir"
    StartOnce first "$Work/first"
    StartOnce "warm " "$Work/warm"
done
for Kind in first warm; do
    echo "$Kind start, medians: window $(MedianAfter "$Work/$Kind" window) ms," \
        "first picture $(MedianAfter "$Work/$Kind" picture) ms," \
        "start menu $(MedianAfter "$Work/$Kind" menu) ms"
done
