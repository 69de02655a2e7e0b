#!/usr/bin/env bash
# Builds and starts R6t. When no unit is attached (R6T_COM1 unset and no USB
# serial adapter present), COM1 is pointed at a simulated unit for the session.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh"
bin="$top/build/bin"
if [ ! -x "$bin/R6t" ]; then
  echo "R6t: the main program is not there yet (this version builds the platform, the support library and the link to the unit)."
  exit 1
fi
attached=$(ls /dev/ttyUSB* /dev/ttyACM* 2>/dev/null | head -n 1 || true)
if [ -z "${R6T_COM1:-}" ] && [ -z "$attached" ] && [ -x "$bin/r6t-sim" ]; then
  exec "$bin/r6t-sim" --port 1 -- "$bin/R6t" "$@"
fi
exec "$bin/R6t" "$@"
