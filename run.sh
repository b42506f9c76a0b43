#!/usr/bin/env bash
# Builds the program into build/ and runs it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/setup.sh"
needs build
install_needs
build build -- vestrane
exec "$root/build/vestrane"
