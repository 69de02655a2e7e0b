#!/usr/bin/env bash
# Builds and starts R6t. With no unit attached (no R6T_COM1 set and no
# /dev/ttyUSB0), COM1 is pointed at a simulated unit for the session.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh"
bin="$top/build/bin"
if [ ! -x "$bin/R6t" ]; then
  echo "R6t: the main program is not built yet."
  exit 1
fi
if [ -z "${R6T_COM1:-}" ] && [ -x "$bin/r6t-sim" ]; then
  exec "$bin/r6t-sim" --port 1 -- "$bin/R6t" "$@"
fi
exec "$bin/R6t" "$@"
