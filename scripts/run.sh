#!/usr/bin/env bash
# Installs, builds and starts Telvo. Without arguments it runs on a simulated HR-310,
# since a fresh machine has no device; pass --real to talk to connected devices.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
app=build/Telvo_artefacts/Release/Telvo
if [ "${1:-}" = "--real" ]; then
    shift
    exec "$app" "$@"
fi
if [ $# -eq 0 ]; then
    exec "$app" --simulate hr310
fi
exec "$app" "$@"
