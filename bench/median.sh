# Sourced by the bench scripts.

# The median of the numbers on standard input, one a line; nothing when there are none.
Median() {
    sort -g | awk '{ v[NR] = $1 }
        END { if (NR > 0) print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
