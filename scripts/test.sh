#!/usr/bin/env bash
# Sets everything up, builds, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# The benchmarks are built too (never run here), so a change that breaks one
# shows at once.
"$root/scripts/build.sh" -DTABULO_BUILD_BENCH=ON
cd "${TABULO_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 600
