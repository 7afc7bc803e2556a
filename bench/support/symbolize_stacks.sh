#!/bin/sh
# Turns the allocation stacks a benchmark printed (ARENA_ALLOC_STACKS=N) into function names and
# lines: symbolize_stacks.sh < stacks.txt. Frames in shared libraries keep their own names.
set -eu
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cat > "$tmp/in"
# One addr2line run per program, over every offset it appears with.
grep -o '^[^ (]*(+0x[0-9a-f]*)' "$tmp/in" | sort -u > "$tmp/frames" || true
cut -d'(' -f1 "$tmp/frames" | sort -u | while IFS= read -r exe; do
    grep -F "$exe(+" "$tmp/frames" | sed 's/.*(+\(0x[0-9a-f]*\))/\1/' > "$tmp/offsets"
    addr2line -Cfpe "$exe" $(cat "$tmp/offsets") | sed 's/ (inlined by).*//' > "$tmp/names"
    paste -d'\t' "$tmp/offsets" "$tmp/names" | sed "s#^#$exe\t#" >> "$tmp/map"
done
touch "$tmp/map"
awk -F'\t' 'NR == FNR { name[$1 "(+" $2 ")"] = $3; next }
    {
        key = $0; sub(/\[.*$/, "", key)
        if (key in name) print "    " name[key]; else print
    }' "$tmp/map" "$tmp/in"
