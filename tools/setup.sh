#!/usr/bin/env bash
# Installs what Fitmora+ needs on Debian 12, builds it, then runs the program ("run") or the
# whole test suite ("test"). Safe to run again: packages already there are skipped by apt.
set -euo pipefail
mode="${1:-run}"
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${FIT_BUILD_DIR:-$top/build}"

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-multimedia-dev gstreamer1.0-plugins-good
  qt6-serialport-dev libsodium-dev libsqlite3-dev libxlsxwriter-dev libzip-dev zipcmp zipmerge
  ziptool libcurl4-openssl-dev fonts-nanum fontconfig qt6-translations-l10n sox
)
test_packages=(
  libbenchmark-dev poppler-utils socat chrony python3-aiosmtpd sqlite3 xvfb xauth unrtf
  clang-format git zip unzip util-linux
)
need=("${packages[@]}")
if [ "$mode" = "test" ]; then need+=("${test_packages[@]}"); fi
missing=()
for p in "${need[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "$mode" = "test" ] && ! command -v ssconvert >/dev/null 2>&1; then
  gnumeric=1
else
  gnumeric=0
fi
if [ ${#missing[@]} -gt 0 ] || [ "$gnumeric" = 1 ]; then
  $sudo apt-get update
  if [ ${#missing[@]} -gt 0 ]; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
  fi
  if [ "$gnumeric" = 1 ]; then
    # ssconvert reads exported spreadsheets back in the tests
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends gnumeric
  fi
fi

jobs="$(nproc)"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
case "$mode" in
  run)
    cmake --build "$build" --target fitmora -j "$jobs"
    exec "$build/fitmora"
    ;;
  test)
    cmake --build "$build" -j "$jobs"
    cd "$build"
    exec ctest --no-tests=error --output-on-failure -j "$jobs"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
