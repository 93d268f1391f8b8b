#!/usr/bin/env bash
# Runs the X11 display tests on an Xvfb display of their own, where no window manager runs.
# Usage: x11_display_run.sh TEST_PROGRAM
set -u
command -v Xvfb >/dev/null || { echo "skipped: Xvfb is missing"; exit 77; }
source "$(dirname "$0")/xvfb_session.sh"
StartXvfb
Suppressions=$(realpath "$(dirname "$0")/x11_leaks.supp")
LSAN_OPTIONS=suppressions=$Suppressions SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy QUILLORA_HEADLESS=1 "$1"
