#!/usr/bin/env bash
# Tirvonote's two set-up commands on Debian 12:
#   ./build.sh start   install the packages, build, start the program
#   ./build.sh test    install the packages, build with sanitizers, run every test,
#                      build optimised and run every test again, then fuzz every
#                      reader of outside data for a short while
# Options through the environment: TN_JOBS (parallel jobs), TN_BUILD_DIR (the
# build folder of the command), TN_RELEASE_DIR (the optimised build that the
# test command also makes), TN_FUZZ_DIR (the fuzz build), TN_FUZZ_SECONDS
# (how long each fuzz harness runs, 20 by default).
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
  cmake ninja-build ccache g++ pkg-config
  qt6-base-dev qt6-svg-dev qt6-l10n-tools qt6-translations-l10n fonts-dejavu-core fonts-liberation2
  libpugixml-dev libarchive-dev zlib1g-dev libasound2-dev
  libfluidsynth-dev timgm6mb-soundfont
  googletest libgtest-dev libgmock-dev libbenchmark-dev locales-all
  clang-14 libclang-rt-14-dev
  xvfb xauth x11-apps x11-utils xdotool openbox poppler-utils libx11-dev
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}

jobs="${TN_JOBS:-$(nproc)}"

build() { # build <dir> <cmake options...>
  local dir="$1"; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
}

case "${1:-}" in
  start)
    install_packages
    dir="${TN_BUILD_DIR:-build}"
    build "$dir" -DCMAKE_BUILD_TYPE=Release -DTN_BUILD_TESTS=OFF -DTN_BUILD_BENCH=OFF
    exec "$dir/bin/tirvonote" "${@:2}"
    ;;
  test)
    install_packages
    dir="${TN_BUILD_DIR:-build-test}"
    build "$dir" -DCMAKE_BUILD_TYPE=Debug -DTN_SANITIZE=ON
    ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}" \
      ctest --test-dir "$dir" --output-on-failure -j "$jobs"
    # The optimised build warns about other things, and optimisation can
    # change what the code does: it builds with the tests and runs them too.
    release_dir="${TN_RELEASE_DIR:-build}"
    build "$release_dir" -DCMAKE_BUILD_TYPE=Release -DTN_BUILD_TESTS=ON -DTN_BUILD_BENCH=ON
    ctest --test-dir "$release_dir" --output-on-failure -j "$jobs"
    # Every reader of outside data under libFuzzer for a short while; any
    # finding fails the command (tests/fuzz/README.md has the longer run).
    fuzz_dir="${TN_FUZZ_DIR:-build-fuzz}"
    CC=clang-14 CXX=clang++-14 build "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTN_FUZZ=ON
    TN_FUZZ_SHORT=1 tests/fuzz/run.sh "$fuzz_dir" "${TN_FUZZ_SECONDS:-20}"
    ;;
  *)
    echo "usage: $0 start|test" >&2
    exit 2
    ;;
esac
