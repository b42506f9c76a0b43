#!/usr/bin/env bash
# Builds everything and runs the whole test suite headless, twice: a plain build in
# build/, then one with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/.
# VESTRANE_SKIP_SANITIZERS=1 leaves out the second run.
set -euo pipefail
# shellcheck source=setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
needs build tests
install_needs
export QT_QPA_PLATFORM=offscreen
# The end-to-end test measures its screenshots with exactly this command.
export VESTRANE_CONVERT=$imagemagick_convert

build build
(cd "$root/build" && ctest --output-on-failure --parallel "$(nproc)")

if [ "${VESTRANE_SKIP_SANITIZERS:-0}" != 1 ]; then
    build build-asan -DVESTRANE_SANITIZE=ON
    (cd "$root/build-asan" && ctest --output-on-failure --parallel "$(nproc)")
fi
