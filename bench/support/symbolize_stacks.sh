#!/bin/sh
# Turns the allocation stacks a benchmark printed (ARENA_ALLOC_STACKS=N) into function names and
# lines: symbolize_stacks.sh < stacks.txt. Frames in shared libraries keep their own names.
set -eu
while IFS= read -r line; do
    case "$line" in
    *"(+0x"*")["*)
        exe=${line%%(*}
        off=${line#*(+}
        off=${off%%)*}
        printf '    %s\n' "$(addr2line -Cfpi -e "$exe" "$off" | sed 's#/work/[^ ]*/\(engine\|game\|scenes\|bench\)/#\1/#g' | head -3 | tr '\n' ' ')"
        ;;
    *) printf '%s\n' "$line" ;;
    esac
done
