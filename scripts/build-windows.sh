#!/usr/bin/env bash
# Builds the Windows game, build-win/kelvadra.exe, and its unit tests with Debian's mingw-w64:
# installs the cross compiler and wine when missing, and cross-builds the pinned GLFW and raylib
# (the same Debian source packages as .deps/) and GoogleTest static into .deps-win/ once.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$ROOT/scripts/setup.sh"
WIN_DEPS="$ROOT/.deps-win"
WIN_BUILD="${KV_WIN_BUILD:-$ROOT/build-win}"
JOBS="${KV_JOBS:-$(nproc)}"
TOOLCHAIN="$ROOT/cmake/mingw-w64.cmake"
WIN_PKGS="g++-mingw-w64-x86-64-posix wine wine64"

win_stamp() {
  local gcc gtest
  gcc=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix 2>/dev/null || echo none)
  gtest=$(dpkg-query -W -f='${Version}' libgtest-dev 2>/dev/null || echo none)
  echo "glfw3 $GLFW_VER; raylib $RAYLIB_VER; googletest $gtest; mingw-w64 $gcc"
}

build_win_deps() {
  local want; want=$(win_stamp)
  if [ -f "$WIN_DEPS/versions" ] && [ "$(cat "$WIN_DEPS/versions")" = "$want" ] \
     && [ -f "$WIN_DEPS/lib/libraylib.a" ] && [ -f "$WIN_DEPS/lib/libglfw3.a" ] \
     && [ -f "$WIN_DEPS/lib/libgtest.a" ]; then
    return 0
  fi
  fetch_sources
  local src="$WIN_DEPS/src"
  rm -rf "$WIN_DEPS"
  mkdir -p "$src"
  ( cd "$src" && tar xzf "$DEPS/src/glfw3_3.4.orig.tar.gz" && tar xzf "$DEPS/src/raylib_6.0+ds.orig.tar.gz" )
  local common=(-DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
                -DCMAKE_PREFIX_PATH="$WIN_DEPS" -DCMAKE_INSTALL_PREFIX="$WIN_DEPS")
  say "cross-building GLFW 3.4 for Windows (static)"
  cmake -S "$src/glfw-3.4" -B "$src/glfw-build" "${common[@]}" -DGLFW_BUILD_WIN32=ON \
    -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF >/dev/null
  cmake --build "$src/glfw-build" -j"$JOBS" >/dev/null
  cmake --install "$src/glfw-build" >/dev/null
  say "cross-building raylib 6.0 for Windows (static, against GLFW 3.4)"
  cmake -S "$src/raylib-6.0+ds" -B "$src/raylib-build" "${common[@]}" -DUSE_EXTERNAL_GLFW=ON \
    -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop >/dev/null
  cmake --build "$src/raylib-build" -j"$JOBS" >/dev/null
  cmake --install "$src/raylib-build" >/dev/null
  if [ ! -f /usr/src/googletest/CMakeLists.txt ]; then
    say "GoogleTest's source is missing in /usr/src/googletest (apt-get install libgtest-dev)"
    exit 1
  fi
  say "cross-building GoogleTest for Windows (static)"
  cmake -S /usr/src/googletest -B "$src/gtest-build" "${common[@]}" -DBUILD_GMOCK=OFF \
    -DINSTALL_GTEST=ON >/dev/null
  cmake --build "$src/gtest-build" -j"$JOBS" >/dev/null
  cmake --install "$src/gtest-build" >/dev/null
  rm -rf "$src"
  echo "$want" > "$WIN_DEPS/versions"
  say "Windows dependencies ready in $WIN_DEPS"
}

build_windows_main() {
  install_missing $BUILD_PKGS $WIN_PKGS
  build_win_deps
  echo "[build-windows] building $WIN_BUILD/kelvadra.exe"
  cmake -S "$ROOT" -B "$WIN_BUILD" -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
    -DKV_DEPS="$WIN_DEPS" >/dev/null
  cmake --build "$WIN_BUILD" -j"$JOBS" "$@"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then build_windows_main "$@"; fi
