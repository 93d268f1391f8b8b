#!/usr/bin/env bash
# Every include of the game's code points down its floors: platform, then archive, then
# engine, then shell, puzzle and interface side by side. The main form's header is the one
# exception: each floor defines the form's methods of its own subsystem.
#   tests/includes_point_down.sh <src folder>
set -u
Src=${1:?usage: includes_point_down.sh <src folder>}

grep -rEH '^#include "' "$Src" --include='*.cpp' --include='*.h' |
    awk -v Src="$Src/" '
        BEGIN {
            Floor["platform"] = 0; Floor["archive"] = 1; Floor["engine"] = 2
            Floor["shell"] = 3; Floor["puzzle"] = 3; Floor["interface"] = 3
        }
        {
            File = substr($0, 1, index($0, ":") - 1)
            Included = $0
            sub(/^[^"]*"/, "", Included)
            sub(/".*$/, "", Included)
            if (Included == "shell/dd_form.h") next
            Part = substr(File, length(Src) + 1)
            split(Part, From, "/")
            split(Included, To, "/")
            if (!(From[1] in Floor) || !(To[1] in Floor) || Floor[To[1]] > Floor[From[1]]) {
                print File " includes " Included ", which is above it"
                Found = 1
            }
        }
        END { exit Found }'
