#!/usr/bin/env bash
# Installs the Debian packages the project uses (only what is missing), then
# configures and builds into build/ (or $KESTRANE_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KESTRANE_BUILD_DIR:-$root/build}

packages=(cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libssl-dev libcurl4-openssl-dev
  libcpp-httplib-dev libsqlite3-dev libzip-dev pkg-config locales clang)
# clang compiles the fuzz build's sources in the test clang_fuzz_compile.
# --fuzz (from scripts/fuzz): also libFuzzer and the sanitizers' symbolizer; then stop before building.
[ "${1:-}" = "--fuzz" ] && packages+=(libclang-rt-dev llvm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# One locale with a decimal comma, so the tests can show that number texts ignore the process locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  [ "$(id -u)" -eq 0 ] && s="" || s="sudo"
  $s localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
[ "${1:-}" = "--fuzz" ] && exit 0

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# One compiler process takes up to ~1.5 GB here; keep the parallel jobs within the memory there is.
cores=$(nproc)
jobs=$cores
why="one per core"
mem_kb=$(awk '/MemAvailable/ {print $2}' /proc/meminfo 2>/dev/null || echo 0)
if [ "${mem_kb:-0}" -gt 0 ]; then
  by_mem=$((mem_kb / 1500000))
  [ "$by_mem" -lt 1 ] && by_mem=1
  if [ "$by_mem" -lt "$jobs" ]; then
    jobs=$by_mem
    why="$((mem_kb / 1024)) MB of memory free, about 1.5 GB a compiler"
  fi
fi
# KESTRANE_BUILD_TARGETS: only these targets (scripts/play builds what playing needs); else everything.
read -r -a targets <<< "${KESTRANE_BUILD_TARGETS:-}"
echo "setup: building ${targets[*]:-everything} with $jobs parallel jobs ($cores cores; $why)"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build "$build" --target "${targets[@]}" -- -j"$jobs"
else
  cmake --build "$build" -- -j"$jobs"
fi
