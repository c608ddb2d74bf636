#!/usr/bin/env bash
# Sets up the machine, builds the release configuration and runs the
# development host on its default session. Arguments go to the host.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target devhost
exec build/release/devhost/devhost "$@"
