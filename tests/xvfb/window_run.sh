#!/usr/bin/env bash
# The built game in a real window under Xvfb, played as a player would: a first start to
# the start menu, "New game", the level map, the window's close box; then a second start
# closed on the start menu; a level played through its menus until a piece is taken; a
# start into a level ended by Ctrl+C (SIGINT), and fresh first starts ended by SIGTERM.
# Every wait is bounded.
# Usage: window_run.sh PROGRAM_DIR BUILD_DIR CLOSE_WINDOW_TOOL
set -u

ProgramDir=$1
BuildDir=$2
CloseTool=$3
Skip=77
Tolerance=24  # per channel: the working copies hold the pictures re-encoded

for Tool in Xvfb xdotool import convert compare od; do
    command -v "$Tool" >/dev/null || { echo "skipped: $Tool is missing"; exit $Skip; }
done

StartPicture=$BuildDir/content-preview/game/enu-StartMenuWindow.png
LevelData=$BuildDir/content/stage/levels-core
for File in "$ProgramDir/quillora" "$StartPicture" "$LevelData/levels.dat" \
    "$LevelData/CardOpen.png" "$LevelData/CardLocked.png"; do
    [ -e "$File" ] || { echo "FAIL: $File is not built"; exit 1; }
done

source "$(dirname "$0")/xvfb_session.sh"
StartXvfb

# A fresh program folder, windowed.
MakeProgramFolder "$ProgramDir"
printf '[Options]\nFullScreenMode=0\n' >"$Folder/options.cfg"

# SIGINT and SIGTERM at their defaults, as from a terminal, whatever this script inherited.
StartGame() {
    xdotool mousemove 0 0  # the pointer of the last run hovers nothing
    (cd "$Folder" && exec env --default-signal=INT,TERM SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        QUILLORA_HEADLESS=1 XDG_CONFIG_HOME="$Work/config" ./quillora) >"$Work/game.log" 2>&1 &
    GamePid=$!
}

# The game's visible 800 x 600 window, if it has one yet.
GameWindow() {
    local W
    for W in $(xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null); do
        if xdotool getwindowgeometry --shell "$W" 2>/dev/null | grep -qx 'WIDTH=800' &&
            xdotool getwindowgeometry --shell "$W" 2>/dev/null | grep -qx 'HEIGHT=600'; then
            echo "$W"
            return 0
        fi
    done
    return 1
}

ToRaw() { convert "$1" -alpha off -depth 8 "rgb:$2"; }

# Pixel X, Y of a raw RGB picture WIDTH wide, as "R G B".
Pixel() { od -An -tu1 -v -j $((($4 * $2 + $3) * 3)) -N3 "$1"; }

Near() {
    local A B I
    read -r -a A <<<"$1"
    read -r -a B <<<"$2"
    [ ${#A[@]} -eq 3 ] && [ ${#B[@]} -eq 3 ] || return 1
    for I in 0 1 2; do
        local D=$((A[I] - B[I]))
        [ ${D#-} -le $Tolerance ] || return 1
    done
}

Screenshot() {
    local W
    W=$(GameWindow) || return 1
    import -window "$W" "$Work/shot.png" 2>/dev/null && ToRaw "$Work/shot.png" "$Work/shot.rgb"
}

# Each argument "RAW WIDTH X Y SX SY": the reference's pixel X, Y against the screen's SX, SY.
ShotMatches() {
    local Ref File Width X Y SX SY
    for Ref in "$@"; do
        read -r File Width X Y SX SY <<<"$Ref"
        Near "$(Pixel "$File" "$Width" "$X" "$Y")" "$(Pixel "$Work/shot.rgb" 800 "$SX" "$SY")" ||
            return 1
    done
}

# Runs the command until it succeeds, for at most Seconds, while the game runs.
PollUntil() {
    local What=$1 Seconds=$2 Deadline
    shift 2
    Deadline=$((SECONDS + Seconds))
    while [ $SECONDS -lt $Deadline ]; do
        kill -0 "$GamePid" 2>/dev/null || Fail "the game ended before $What"
        "$@" && return 0
        sleep 0.2
    done
    Fail "no $What within $Seconds s"
}

ScreenShows() { Screenshot && ShotMatches "$@"; }

# Polls the screen until it shows the points, for at most Seconds; effects that pass over
# a point for a moment do not fail it.
WaitForScreen() {
    local What=$1 Seconds=$2
    shift 2
    PollUntil "$What" "$Seconds" ScreenShows "$@"
}

# The game must end by itself within 20 s of What, with status 0.
ExpectExitAfter() {
    local What=$1 Status
    for _ in $(seq 200); do
        kill -0 "$GamePid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GamePid" 2>/dev/null && Fail "the game did not end within 20 s of $What"
    wait "$GamePid"
    Status=$?
    GamePid=
    [ $Status -eq 0 ] || Fail "the game ended with status $Status after $What"
}

# The close box as a window manager forwards it; the game must then end by itself.
CloseAndExpectExit() {
    local W
    W=$(GameWindow) || Fail "no window to close"
    "$CloseTool" "$W" || Fail "the close request could not be sent"
    ExpectExitAfter "the close"
}

ToRaw "$StartPicture" "$Work/start.rgb"
ToRaw "$LevelData/CardOpen.png" "$Work/open.rgb"
ToRaw "$LevelData/CardLocked.png" "$Work/locked.rgb"
StartMenu=()
# The title, the "New game" button's light edge and body, the panel, a tile, the background.
for P in "215 120" "330 262" "330 282" "290 400" "740 250" "20 580"; do
    StartMenu+=("$Work/start.rgb 800 $P $P")
done
# The first card of the map is open on a new game, the second locked.
read -r _ L1 T1 _ _ < <(grep -m1 '^\[rect\]' "$LevelData/levels.dat")
read -r _ L2 T2 _ _ < <(grep -m2 '^\[rect\]' "$LevelData/levels.dat" | tail -n1)
LevelMap=()
for P in "10 10" "35 40" "20 70"; do
    read -r X Y <<<"$P"
    LevelMap+=("$Work/open.rgb 70 $X $Y $((L1 + X)) $((T1 + Y))")
    LevelMap+=("$Work/locked.rgb 70 $X $Y $((L2 + X)) $((T2 + Y))")
done

# First start: conversion, start menu, "New game", the map, closed there with an autosave.
StartGame
WaitForScreen "start menu" 60 "${StartMenu[@]}"
[ -f "$Folder/temp/GameFF.zxc" ] && [ -f "$Folder/temp/TriSqrFF.zxc" ] ||
    Fail "no working copies after the first start"
xdotool mousemove --window "$(GameWindow)" 399 272 click 1
WaitForScreen "level map" 30 "${LevelMap[@]}"
[ -e "$Folder/saves/autosave.sav" ] && Fail "an autosave before the close"
CloseAndExpectExit
[ -s "$Folder/saves/autosave.sav" ] || Fail "closing on the level map wrote no autosave"

# Second start on the working copies, closed on the start menu: nothing is saved.
rm "$Folder/saves/autosave.sav"
StartGame
WaitForScreen "start menu on the second start" 40 "${StartMenu[@]}"
CloseAndExpectExit
[ -e "$Folder/saves/autosave.sav" ] && Fail "closing on the start menu wrote an autosave"

# A level through its menus: "Menu", "Back to the game", "Level map" and "No" must leave it
# in play, so that a click on a loose piece takes it. A held piece follows the cursor, so the
# screen around the parked pointer then differs from the one before the click; a piece may
# be a single triangle, so nothing else need change much.
Click() { xdotool mousemove --window "$(GameWindow)" "$1" "$2" click 1; sleep 0.4; }
Park() { xdotool mousemove --window "$(GameWindow)" 700 560; sleep 0.4; }
# A screenshot may fail for a moment while the machine is busy: a few tries.
SteadyScreenshot() {
    for _ in $(seq 10); do
        kill -0 "$GamePid" 2>/dev/null || Fail "the game ended in the level"
        Screenshot && return 0
        sleep 0.2
    done
    return 1
}
# Pixels that differ around the parked pointer.
ScreenChange() {
    compare -metric AE -fuzz 10% "$1[120x120+640+480]" "$2[120x120+640+480]" null: 2>&1 |
        awk '{ printf "%d", $1 }'
}
# Points of the field where the screen is not the level's background, well inside what
# covers it there: the board and the loose pieces. Forty of them, spread over the list.
CoveredPoints() {
    local Background=$1
    convert "$Work/before.png" -crop 588x592+4+4 +repage "$Background" \
        -compose difference -composite -colorspace gray -threshold 15% \
        -morphology Erode Disk:4 -transparent black sparse-color:- 2>/dev/null |
        tr ' ' '\n' | awk -F, 'NF >= 2 { print $1 + 4, $2 + 4 }' >"$Work/covered"
    awk -v N="$(wc -l <"$Work/covered")" 'N > 0 && (NR - 1) % int(N / 40 + 1) == 0' \
        "$Work/covered"
}
StartGame
WaitForScreen "start menu on the third start" 40 "${StartMenu[@]}"
Click 399 272  # "New game"
WaitForScreen "level map on the third start" 30 "${LevelMap[@]}"
read -r _ L1 T1 R1 B1 < <(grep -m1 '^\[rect\]' "$LevelData/levels.dat")
read -r _ Level1 < <(grep -m1 '^\[filename\]' "$LevelData/levels.dat")
read -r _ Background1 < <(grep -m1 '^\[background\]' "$LevelData/$Level1")
Click $(((L1 + R1) / 2)) $(((T1 + B1) / 2))  # the first card: the level and its help
Click 665 537  # the help's "Close"
for Spot in "697 16" "399 380" "697 146" "479 346"; do  # Menu, Back, Level map, No
    Click $Spot
done
Park
SteadyScreenshot || Fail "no screen after the menus"
cp "$Work/shot.png" "$Work/before.png"
Taken=
while read -r X Y; do
    Click "$X" "$Y"
    Park
    SteadyScreenshot || Fail "no screen after a click on the field"
    if [ "$(ScreenChange "$Work/before.png" "$Work/shot.png")" -gt 300 ]; then
        Taken=yes
        break
    fi
done < <(CoveredPoints "$LevelData/$Background1")
[ -n "$Taken" ] || Fail "no piece could be taken after the menus"
CloseAndExpectExit
[ -s "$Folder/saves/autosave.sav" ] || Fail "closing in a level wrote no autosave"
rm "$Folder/saves/autosave.sav"

# --- Signals, and fresh first starts ---------------------------------------------------
MainWindowShown() { GameWindow >/dev/null; }
ScreenDiffers() { Screenshot && ! ShotMatches "$@"; }

SignalAndExpectExit() {
    kill -"$1" "$GamePid"
    ExpectExitAfter "SIG$1"
}

Lines() { tr -cd '\n' <"$1" | wc -c; }

# Ctrl+C in a level ends the game as the close box does: the autosave holds the level.
StartGame
WaitForScreen "start menu before the level" 40 "${StartMenu[@]}"
xdotool mousemove --window "$(GameWindow)" 399 272 click 1
WaitForScreen "level map before the level" 30 "${LevelMap[@]}"
xdotool mousemove --window "$(GameWindow)" $((L1 + 35)) $((T1 + 40)) click 1
# The play screen replaces the map.
PollUntil "level after the card's click" 30 ScreenDiffers "${LevelMap[@]}"
sleep 1
SignalAndExpectExit INT
[ -s "$Folder/saves/autosave.sav" ] || Fail "SIGINT in a level wrote no autosave"
Cards=$(grep -c '^\[rect\]' "$LevelData/levels.dat")
# The map's lines, the current card and the ranks, and then the pieces of the level.
[ "$(Lines "$Folder/saves/autosave.sav")" -gt $((Cards + 2)) ] ||
    Fail "the autosave after SIGINT holds no level"

# Fresh first starts, each in a new program folder: the conversion window closes and the
# main window appears every time; SIGTERM (a logout, kill) ends the game with status 0.
for Run in 1 2 3; do
    MakeProgramFolder "$ProgramDir" "fresh$Run"
    printf '[Options]\nFullScreenMode=0\n' >"$Folder/options.cfg"
    StartGame
    PollUntil "main window on first start $Run" 60 MainWindowShown
    [ -f "$Folder/temp/GameFF.zxc" ] || Fail "a main window before the working copies"
    SignalAndExpectExit TERM
done
echo "passed"
exit 0
