#!/usr/bin/env bash
# Orvanta build entry point.
#   ./build.sh run             build and start Orvanta on the sample problem
#   ./build.sh test            install what is missing, build, run every test
#   ./build.sh bench           Release build, run the benchmarks
#   ./build.sh fuzz [SECONDS]  build and run the problem-file fuzzer (clang)
#   ./build.sh ubsan           core and command-line tests under the undefined-behaviour sanitizer
#   ./build.sh install [PREFIX]    build and install under PREFIX (default /usr/local)
#   ./build.sh uninstall [PREFIX]  remove what the last install under PREFIX put there
#   ./build.sh package         the Debian package (build/package/orvanta_*.deb), checked by lintian
#   ./build.sh check-install   install into a temporary prefix, validate the desktop
#                              files, start the installed program, uninstall; then package
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$PWD
JOBS=${JOBS:-2}

PACKAGES=(cmake ninja-build pkg-config g++ qt6-base-dev libqt6opengl6-dev qt6-svg-dev
  libxlsxwriter-dev libeigen3-dev libjpeg-dev zlib1g-dev libgtest-dev libgmock-dev
  libbenchmark-dev nlohmann-json3-dev xvfb xauth x11-utils fonts-dejavu-core fonts-wine
  coinor-libcbc-dev libexpat1-dev libxml2-utils
  qt6-translations-l10n poppler-utils python3-openpyxl python3
  desktop-file-utils appstream shared-mime-info dpkg-dev lintian)

install_packages() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

configure() {  # dir build-type extra-args...
  local dir=$1 type=$2; shift 2
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  elif [ $# -gt 0 ]; then
    cmake "$dir" "$@" >/dev/null  # an existing folder takes the options too
  fi
}

cmd=${1:-test}
shift || true
case "$cmd" in
  test)
    install_packages "${PACKAGES[@]}"
    # The CI build: every warning is an error here, and only here.
    configure build RelWithDebInfo -DORV_WERROR=ON
    cmake --build build -j"$JOBS"
    cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS"
    ;;
  run)
    install_packages "${PACKAGES[@]}"
    configure build RelWithDebInfo
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
      echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the window cannot be shown."
      echo "Showing the sample problem's ranking with orvanta-cli instead."
      echo "(For the window without a screen: xvfb-run -a build/src/app/orvanta)"
      # The build's own errors are the ones to read when it fails.
      if ! cmake --build build -j"$JOBS" --target orvanta-cli; then
        echo "The build failed (see the errors above); nothing to show." >&2
        exit 1
      fi
      sample=build/sample.qzg
      build/src/cli/orvanta-cli sample "$sample"
      exec build/src/cli/orvanta-cli compute "$sample"
    fi
    cmake --build build -j"$JOBS" --target orvanta
    exec build/src/app/orvanta "$@"
    ;;
  bench)
    install_packages "${PACKAGES[@]}"
    configure build-release Release -DORV_BUILD_BENCH=ON -DORV_BUILD_TESTS=OFF
    cmake --build build-release -j"$JOBS"
    for b in build-release/bench/bench_*; do
      [ -x "$b" ] || continue
      echo "== $b"
      QT_QPA_PLATFORM=offscreen "$b" "$@"
    done
    ;;
  fuzz)
    install_packages "${PACKAGES[@]}" clang libclang-rt-14-dev
    secs=${1:-60}
    configure build-fuzz Debug -DORV_BUILD_FUZZ=ON -DORV_BUILD_TESTS=OFF \
      -DCMAKE_CXX_COMPILER=clang++
    cmake --build build-fuzz -j"$JOBS" --target fuzz_problem_file
    mkdir -p build-fuzz/corpus
    cp -n tests/fixtures/*.qzg build-fuzz/corpus/ 2>/dev/null || true
    echo "corpus: $(ls build-fuzz/corpus | wc -l) files, seeded from tests/fixtures"
    build-fuzz/fuzz/fuzz_problem_file -max_total_time="$secs" -rss_limit_mb=2048 \
      build-fuzz/corpus
    ;;
  ubsan)
    install_packages "${PACKAGES[@]}"
    configure build-ubsan Debug -DORV_UBSAN=ON
    cmake --build build-ubsan -j"$JOBS" --target core_tests cli_tests
    export UBSAN_OPTIONS=print_stacktrace=1
    build-ubsan/tests/core_tests && build-ubsan/tests/cli/cli_tests
    ;;
  install)
    install_packages "${PACKAGES[@]}"
    configure build RelWithDebInfo
    cmake --build build -j"$JOBS" --target orvanta_install_parts
    exec bash packaging/install.sh install build "${1:-/usr/local}"
    ;;
  uninstall)
    exec bash packaging/install.sh uninstall build "${1:-/usr/local}"
    ;;
  package)
    install_packages "${PACKAGES[@]}"
    configure build RelWithDebInfo
    cmake --build build -j"$JOBS" --target orvanta_install_parts
    exec bash packaging/install.sh package build
    ;;
  check-install)
    install_packages "${PACKAGES[@]}"
    configure build RelWithDebInfo
    cmake --build build -j"$JOBS" --target orvanta_install_parts
    exec bash packaging/install.sh check build
    ;;
  *)
    echo "usage: $0 {run|test|bench|fuzz [SECONDS]|ubsan|install [PREFIX]|uninstall [PREFIX]|package|check-install}" >&2
    exit 2
    ;;
esac
