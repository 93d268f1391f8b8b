# Sourced by the bench scripts that watch the built game in a real window: a 1024 x 768
# Xvfb display of its own (tests/xvfb/xvfb_session.sh), the game started from a fresh
# program folder, and the player's way through the start menu, the level map and the first
# level, driven with xdotool. Needs BuildDir set.

ProgramDir=$BuildDir/quillora
LevelData=$BuildDir/content/stage/levels-core

for Tool in Xvfb xdotool; do
    command -v "$Tool" >/dev/null || { echo "$Tool is missing" >&2; exit 1; }
done
for File in "$ProgramDir/quillora" "$ProgramDir/game/GameFF.zxc" "$LevelData/levels.dat"; do
    [ -e "$File" ] || { echo "$File is not built" >&2; exit 1; }
done

source "$(dirname "${BASH_SOURCE[0]}")/../tests/xvfb/xvfb_session.sh"
StartXvfb

GameWindow() { xdotool search --onlyvisible --name '^Quillora$' 2>/dev/null | head -n1; }

# Frame pixels to the full-screen window's pixels.
ScreenX() { echo $(($1 * 1024 / 800)); }
ScreenY() { echo $(($1 * 768 / 600)); }

Click() {
    local W
    W=$(GameWindow)
    [ -n "$W" ] || Fail "no game window"
    xdotool mousemove --window "$W" "$(ScreenX "$1")" "$(ScreenY "$2")" click 1
}

# Out of the way, so that no hover lights a control.
Park() { xdotool mousemove --window "$(GameWindow)" 1023 767; }

# Starts the game in a fresh program folder NAME with a fresh settings store; OPTIONS, when
# given, is the options file's text (without one every option is its default, so full
# screen), and waits for the start menu. Usage: StartGame NAME [OPTIONS]
StartGame() {
    [ -n "$GamePid" ] && { kill "$GamePid" 2>/dev/null; wait "$GamePid" 2>/dev/null; }
    MakeProgramFolder "$ProgramDir" "$1"
    [ -n "${2:-}" ] && printf '%s\n' "$2" >"$Folder/options.cfg"
    (cd "$Folder" && exec env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy QUILLORA_HEADLESS=1 \
        XDG_CONFIG_HOME="$Work/config-$1" ./quillora) >"$Work/game.log" 2>&1 &
    GamePid=$!
    for _ in $(seq 600); do
        [ -f "$Folder/temp/GameFF.zxc" ] && [ -f "$Folder/temp/TriSqrFF.zxc" ] &&
            [ -n "$(GameWindow)" ] && break
        kill -0 "$GamePid" 2>/dev/null || Fail "the game ended during its first start"
        sleep 0.1
    done
    [ -n "$(GameWindow)" ] || Fail "no game window within 60 s"
    # The loading screen gives way to the start menu.
    sleep 3
    Park
    sleep 1
}

ToLevelMap() {
    Click 399 272  # "New game"
    sleep 2
    Park
    sleep 1
}

ToFirstLevel() {
    local L T R B
    read -r _ L T R B < <(grep -m1 '^\[rect\]' "$LevelData/levels.dat")
    Click $(((L + R) / 2)) $(((T + B) / 2))
    sleep 2
    # The first level opens the help on how to play; its "Close" button shuts it.
    Click 665 537
    sleep 1
    Park
    sleep 2
}
