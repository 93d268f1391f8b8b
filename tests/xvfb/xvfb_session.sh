# Sourced by the scripts that run the built game under Xvfb: a work folder removed on exit
# with the game and the X server it started, Fail, and a display of its own.

Work=$(mktemp -d)
XvfbPid=
GamePid=
Cleanup() {
    [ -n "$GamePid" ] && kill "$GamePid" 2>/dev/null
    [ -n "$XvfbPid" ] && kill "$XvfbPid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$Work"
}
trap Cleanup EXIT

Fail() {
    echo "FAIL: $*"
    [ -f "$Work/game.log" ] && { echo "--- the game's output:"; cat "$Work/game.log"; }
    exit 1
}

# A 1024 x 768 display: Xvfb picks a free number and reports it when it takes connections.
# It must not reset when a game leaves as its last client, or the next start can find it
# resetting and no display.
StartXvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$Work/display" \
        2>"$Work/xvfb.log" &
    XvfbPid=$!
    for _ in $(seq 100); do
        [ -s "$Work/display" ] && break
        kill -0 "$XvfbPid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$Work/display" ] || { cat "$Work/xvfb.log"; Fail "Xvfb did not start"; }
    export DISPLAY=:$(head -n1 "$Work/display")
}

# A fresh program folder Folder, $Work/NAME (default program), with the built game in
# PROGRAM_DIR and its archives. Usage: MakeProgramFolder PROGRAM_DIR [NAME]
MakeProgramFolder() {
    Folder=$Work/${2:-program}
    mkdir -p "$Folder/saves"
    cp "$1/quillora" "$Folder/"
    cp -r "$1/game" "$1/levels" "$Folder/"
}
