#!/usr/bin/env bash
# Builds the program into build/ and runs it.
set -euo pipefail
# shellcheck source=setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
needs build
install_needs
build build -- vestrane
exec "$root/build/vestrane"
