#!/usr/bin/env bash
# How long the built game takes to reach its error box when its shipped game archive is
# replaced by one of many empty members (none of the game's own), on SDL's dummy drivers: the
# start converts it, and the loading then fails. The level archive's working copy is made
# by a first start before, so that only the damaged archive is timed.
# Usage: bench/damaged_archive.sh [BUILD_DIR] [COUNT...]   (default: build, 2048 16384 65535)
set -u

BuildDir=${1:-build}
shift
Counts=("$@")
[ ${#Counts[@]} -gt 0 ] || Counts=(2048 16384 65535)
ProgramDir=$BuildDir/quillora
for File in "$ProgramDir/quillora" "$ProgramDir/levels/TriSqrFF.zxc"; do
    [ -e "$File" ] || { echo "$File is not built" >&2; exit 1; }
done

Work=$(mktemp -d)
trap 'rm -rf "$Work"' EXIT

# An archive of COUNT empty members named m0, m1, ...
MakeArchive() {
    python3 - "$1" "$2" <<'EOF'
import struct, sys
count, path = int(sys.argv[1]), sys.argv[2]
with open(path, "wb") as f:
    f.write(struct.pack("<4H", 12345, 0, count, ~count & 0xFFFF))
    for i in range(count):
        name = b"m%d" % i
        f.write(struct.pack("<B32s3xiiH2x", len(name), name, 0, 0, 0))
EOF
}

Folder=$Work/program
mkdir -p "$Folder/game" "$Folder/levels" "$Folder/saves"
cp "$ProgramDir/quillora" "$Folder/"
cp "$ProgramDir/levels/TriSqrFF.zxc" "$Folder/levels/"

Start() {
    (cd "$Folder" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy QUILLORA_HEADLESS=1 \
        XDG_CONFIG_HOME="$Work/config" timeout 600 ./quillora) >"$Work/out" 2>&1
}

MakeArchive 1 "$Folder/game/GameFF.zxc"
Start
[ -f "$Folder/temp/TriSqrFF.zxc" ] || { echo "no working copy of the levels" >&2; exit 1; }
for Count in "${Counts[@]}"; do
    rm -f "$Folder/temp/GameFF.zxc"
    MakeArchive "$Count" "$Folder/game/GameFF.zxc"
    Begin=$(date +%s%N)
    Start
    Status=$?
    End=$(date +%s%N)
    awk -v c="$Count" -v ns=$((End - Begin)) -v s=$Status -v e="$(tail -n1 "$Work/out")" \
        'BEGIN { printf "%6d members: %8.3f s, status %d: %s\n", c, ns / 1e9, s, e }'
done
