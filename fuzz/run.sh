#!/usr/bin/env bash
# Runs a harness over its seed corpus, then fuzzes it for a number of seconds beyond the
# time its start and the seeds took. A crash, a sanitizer report, a failed check or an input
# slower than the timeout ends the run with a non-zero status and leaves the input in
# build/fuzz/artifacts/.
#   fuzz/run.sh <harness> <seed folder> <seconds> [more libFuzzer options]
set -euo pipefail
harness=$1 seeds=$2 seconds=$3
shift 3
artifacts=$(dirname "$harness")/artifacts
mkdir -p "$artifacts" "$seeds"
# The harness's scratch folder goes in here too, so a crash leaves nothing behind.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work
found=$work/found  # new inputs of this run; the seed folder stays as the build made it
mkdir "$found"
options=(-timeout=30 -rss_limit_mb=4096 -artifact_prefix="$artifacts/$(basename "$harness")-")

start=$SECONDS
"$harness" "${options[@]}" -runs=0 "$@" "$seeds"
# libFuzzer counts its time from the start of the process.
"$harness" "${options[@]}" -max_total_time=$((SECONDS - start + seconds)) -print_final_stats=1 \
    "$@" "$found" "$seeds"
