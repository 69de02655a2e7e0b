#!/usr/bin/env bash
# Prepares and builds into build/:
#   scripts/setup.sh [TARGET...]
# installs the Debian packages that are missing (through sudo when not root),
# configures build/ when it is not configured yet, and builds the targets
# given, or everything when none is given (then the French locale the tests
# use is made too). A configured build/ is left to the build, which runs
# CMake again by itself when a CMakeLists.txt or the set of sources changed.
# Jobs: CMAKE_BUILD_PARALLEL_LEVEL, else one per processor.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$top/build"

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(cmake ninja-build make g++ pkg-config qtbase5-dev libqt5serialport5-dev libqcustomplot-dev
          qttranslations5-l10n libgl1-mesa-dev libglu1-mesa-dev libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth xdg-utils locales xdotool poppler-utils)
# One query for all of them ("name ii" per installed package).
installed=$'\n'$(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ $installed == *$'\n'"$p ii"* ]] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check number formats under a French desktop locale.
if [ $# -eq 0 ] && ! locale -a 2>/dev/null | grep -qi '^fr_FR\.utf-\?8$'; then
  as_root localedef -i fr_FR -c -f UTF-8 fr_FR.UTF-8 || true
fi

if [ ! -f "$build/CMakeCache.txt" ] || { [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; }; then
  generator=()
  [ -f "$build/CMakeCache.txt" ] || generator=(-G "${CMAKE_GENERATOR:-Ninja}")
  cmake "${generator[@]}" -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build "$build" --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${targets[@]}"
