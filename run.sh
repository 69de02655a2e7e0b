#!/usr/bin/env bash
# Builds R6t (with its panel files) and the simulated unit, nothing else, and
# starts R6t. When no unit is attached (R6T_COM1 unset and no USB serial
# adapter present), COM1 is pointed at a simulated unit for the session.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh" R6t r6t-sim
bin="$top/build/bin"
attached=$(ls /dev/ttyUSB* /dev/ttyACM* 2>/dev/null | head -n 1 || true)
if [ -z "${R6T_COM1:-}" ] && [ -z "$attached" ]; then
  exec "$bin/r6t-sim" --port 1 -- "$bin/R6t" "$@"
fi
exec "$bin/R6t" "$@"
