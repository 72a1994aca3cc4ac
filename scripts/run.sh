#!/usr/bin/env bash
# Installs what is missing, builds, and opens Tessarund.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
exec "${TESSARUND_BUILD_DIR:-$root/build}/src/Tessarund"
