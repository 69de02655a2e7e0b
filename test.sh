#!/usr/bin/env bash
# Builds everything (the programs, the tests, the benchmarks) and runs the
# whole test suite under a virtual X display, then builds it again with AddressSanitizer and UBSan (in build-asan/) and runs it there
# too; R6T_SANITIZERS=0 skips the second pass.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$top/scripts/setup.sh"
cd "$top/build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@"

if [ "${R6T_SANITIZERS:-1}" != 0 ]; then
  # Leak detection off: Qt's D-Bus keeps memory at exit. Any other report
  # ends the test program and fails its test.
  cmake -S "$top" -B "$top/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DR6T_TEST_TIMEOUT=400 >/dev/null
  cmake --build "$top/build-asan" -j "$(nproc)"
  cd "$top/build-asan"
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$(nproc)" "$@"
fi
