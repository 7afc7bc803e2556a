#!/usr/bin/env bash
# Installs the Debian packages the build needs, and only those not installed yet, so a second run is
# a quick no-op. Works on a fresh Debian 12 machine, as root or through sudo.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config git ca-certificates
    libglm-dev libbullet-dev librecast-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev
    libfmt-dev libspdlog-dev libcli11-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    openssl
    # The window front end (a module loaded only by --window) and its tests under a virtual X server
    # with software OpenGL.
    libsdl2-dev libsdl2-ttf-dev libpng-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth
)

# One dpkg-query for all of them; it exits non-zero when it knows nothing of some package, which
# only means that package is missing.
not_installed() {
    local -A ok=()
    local name status
    while read -r name status; do
        if [[ $status == ii ]]; then ok[$name]=1; fi
    done < <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "$@" 2>/dev/null || true)
    for name in "$@"; do
        [[ -n ${ok[$name]:-} ]] || echo "$name"
    done
}

mapfile -t missing < <(not_installed "${packages[@]}")
[[ ${#missing[@]} -eq 0 ]] && exit 0

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup: need root or sudo to install: ${missing[*]}" >&2
    exit 1
fi

echo "setup: installing ${missing[*]}" >&2
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o Dpkg::Use-Pty=0)
"${apt[@]}" update >&2
"${apt[@]}" install -y --no-install-recommends "${missing[@]}" >&2

mapfile -t still < <(not_installed "${missing[@]}")
if [[ ${#still[@]} -ne 0 ]]; then
    echo "setup: still not installed: ${still[*]}" >&2
    exit 1
fi
