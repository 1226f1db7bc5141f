#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the unit and network tests, the window
# tests under Xvfb, the Windows build (scripts/build-windows.sh) with its unit tests and its game
# under wine, the unit and network tests again built with AddressSanitizer and UBSan, and the
# fuzz targets for a bounded time each (tests/fuzz/run.sh).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash scripts/setup.sh --tests
JOBS=$(nproc)
echo "[test] building the Windows game and its unit tests"
KV_JOBS="$JOBS" bash scripts/build-windows.sh
echo "[test] building the game and the tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKV_WIN_EXE="$ROOT/build-win/kelvadra.exe" >/dev/null
cmake --build build -j"$JOBS"
echo "[test] building the unit and network tests with sanitizers"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DKV_SANITIZE=ON -DKV_GAME=OFF >/dev/null
cmake --build build-asan -j"$JOBS" --target kelvadra_tests kelvadra_net_tests
status=0
echo "[test] unit, network and window tests, and the Windows game under wine"
(cd build && ctest --output-on-failure -j4) || status=1
echo "[test] the Windows build's unit tests under wine"
(cd build-win && ctest --output-on-failure) || status=1
echo "[test] unit and network tests under AddressSanitizer and UBSan"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$JOBS" -L 'unit|net') || status=1
echo "[test] fuzz targets under AddressSanitizer and UBSan"
bash tests/fuzz/run.sh || status=1
exit $status
