#!/usr/bin/env bash
# Prints the include graph between game/'s folders and fails on any include that goes up a layer
# or across siblings, and on any include cycle between folders.
#
#   layer 0  core          singleton base, pool, interface kit, audio, utilities
#   layer 1  services      ads, online, analytics facades
#   layer 2  player, combat, progression   side by side: none includes another
#   layer 3  flow          game manager chain, splash and loading, level managers, tutorial
#
# scenes/ sits above all of them; nothing in game/ may include scenes/, tests/, app/ or bench/.
# Within a layer, folders may include each other as long as no cycle forms between them.
#
# Usage: scripts/check_layers.sh [--quiet]   (--quiet prints only the faults)
# Bash and the standard tools only: a fresh machine has no python.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.." || exit 1

quiet=0
[[ ${1:-} == --quiet ]] && quiet=1

# Include lines let through against the layers, one per line as "file -> header"; none today.
# An entry is a debt for a port, a signal or a registration on the lower layer to pay off.
allowed=$(
    cat <<'EOF'
EOF
)

{
    printf '%s\n' "$allowed" | sed -n 's/^\(game\/[^ ]*\) -> \(game\/[^ ]*\)$/A \1 \2/p'
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(game|scenes|tests|app|bench)/' game |
        sed -E 's/^([^:]+):[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/I \1 \2/'
} | LC_ALL=C awk -v quiet="$quiet" '
function rank(layer) {
    if (layer == "core") return 0
    if (layer == "services") return 1
    if (layer == "player" || layer == "combat" || layer == "progression") return 2
    if (layer == "flow") return 3
    return -1
}
# "game/combat/ai/x.h" -> "combat/ai"; a file directly in a layer folder belongs to the layer.
function folder(path,    p, n, parts) {
    p = path
    sub(/^game\//, "", p)
    n = split(p, parts, "/")
    if (n <= 2) return parts[1]
    return parts[1] "/" parts[2]
}
function layer_of(f,    parts) { split(f, parts, "/"); return parts[1] }
$1 == "A" { allow[$2 " -> " $3] = 1; next }
$1 == "I" {
    file = $2; header = $3
    if (header !~ /^game\//) {
        faults[++nfault] = "outside game/: " file " -> " header
        next
    }
    from = folder(file); to = folder(header)
    if (from == to) next
    key = file " -> " header
    if (key in allow) { used[key] = 1; allowed_edges[from " -> " to]++; next }
    edges[from " -> " to]++
    lf = layer_of(from); lt = layer_of(to)
    rf = rank(lf); rt = rank(lt)
    if (rf < 0) { faults[++nfault] = "unknown layer " lf ": " key; next }
    if (rt < 0) { faults[++nfault] = "unknown layer " lt ": " key; next }
    if (rt > rf) faults[++nfault] = "up a layer (" lf " -> " lt "): " key
    else if (rt == rf && lf != lt) faults[++nfault] = "across siblings (" lf " -> " lt "): " key
}
END {
    # The folder graph without the allowed lines.
    for (e in edges) {
        split(e, ft, " -> ")
        node[ft[1]] = 1; node[ft[2]] = 1
        out[ft[1]]++; in_[ft[2]]++
        src[++nedge] = ft[1]; dst[nedge] = ft[2]
    }
    # Peel folders that include nothing left, then folders nothing left includes; whatever
    # remains lies on a cycle or between two.
    changed = 1
    while (changed) {
        changed = 0
        for (n in node) {
            if (!(n in gone) && (out[n] == 0 || in_[n] == 0)) {
                gone[n] = 1; changed = 1
                for (i = 1; i <= nedge; i++) {
                    if (dead[i]) continue
                    if (src[i] == n || dst[i] == n) { dead[i] = 1; out[src[i]]--; in_[dst[i]]-- }
                }
            }
        }
    }
    cyclic = ""
    for (n in node) if (!(n in gone)) cyclic = cyclic " " n
    if (cyclic != "") faults[++nfault] = "include cycle through folders:" cyclic

    for (k in allow) if (!(k in used)) faults[++nfault] = "allow-list entry matches no include: " k

    if (!quiet) {
        print "include graph between game/ folders (includes per edge):"
        for (e in edges) printf "  %-75s %d\n", e, edges[e] | "sort"
        close("sort")
        if (length(allowed_edges) > 0) {
            print "allowed against the layers (see the allow-list):"
            for (e in allowed_edges) printf "  %-75s %d\n", e, allowed_edges[e] | "sort"
            close("sort")
        }
    }
    for (i = 1; i <= nfault; i++) print "check_layers: " faults[i] | "sort"
    close("sort")
    if (nfault > 0) { printf "check_layers: %d fault(s)\n", nfault; exit 1 }
    if (!quiet) print "check_layers: clean"
}
'
