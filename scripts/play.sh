#!/usr/bin/env bash
# Installs what is missing, builds the dev preset and runs `arena play` with the given arguments.
# Package and build output goes to stderr so that stdout is the runner's alone.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/setup.sh >&2
bash scripts/build.sh dev >&2
exec build/dev/bin/arena play "$@"
