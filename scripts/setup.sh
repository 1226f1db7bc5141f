#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need (only the missing ones) and builds
# the pinned GLFW and raylib static into .deps/ once. Sourced or run by run.sh and test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
DEPS="$ROOT/.deps"
GLFW_VER="3.4-3"
RAYLIB_VER="6.0+ds-2"
STAMP="$DEPS/versions"
WANT_STAMP="glfw3 $GLFW_VER; raylib $RAYLIB_VER"

BUILD_PKGS="cmake g++ make pkg-config dpkg-dev libx11-dev libxcursor-dev libxi-dev libxinerama-dev \
libxrandr-dev libxkbcommon-dev libxxf86vm-dev libx11-xcb-dev libglvnd-dev libgl-dev libgtest-dev \
fonts-dejavu-core fonts-liberation2 fonts-seto"
TEST_PKGS="xvfb libgl1-mesa-dri xdotool imagemagick x11-utils x11-xkb-utils tesseract-ocr tesseract-ocr-rus iproute2 util-linux \
libasound2"
# The fuzz targets: clang and its runtimes (libFuzzer, AddressSanitizer, UBSan).
FUZZ_PKGS="clang libclang-rt-14-dev"

say() { printf '[setup] %s\n' "$*"; }

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi

install_missing() {
  local missing=()
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  say "installing Debian packages: ${missing[*]}"
  $SUDO apt-get update -qq || say "apt-get update failed; trying with the lists as they are"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null || {
    say "could not install: ${missing[*]}"
    say "install them by hand (apt-get install ${missing[*]}) and run this again"
    exit 1
  }
}

# The Debian archive the system already uses, read from its own sources.
archive_url() {
  local url=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    url=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$url" ] && [ -f /etc/apt/sources.list ]; then
    url=$(awk '$1=="deb" && $0 !~ /security/ {for(i=2;i<=NF;i++) if ($i ~ /^(https?|file):/) {print $i; exit}}' /etc/apt/sources.list)
  fi
  if [ -z "$url" ]; then
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      url=$(awk '/^URIs:/ && $2 ~ /debian\/?$/ {print $2; exit}' "$f")
      [ -n "$url" ] && break
    done
  fi
  echo "$url"
}

# The Debian source packages of the pinned GLFW and raylib, kept in .deps/src (the Windows
# build reuses them).
fetch_sources() {
  local src="$DEPS/src"
  if [ -f "$src/glfw3_3.4.orig.tar.gz" ] && [ -f "$src/raylib_6.0+ds.orig.tar.gz" ]; then
    return 0
  fi
  local url; url=$(archive_url)
  if [ -z "$url" ]; then
    say "no Debian archive found in /etc/apt; cannot fetch the sources of glfw3 $GLFW_VER and raylib $RAYLIB_VER"
    exit 1
  fi
  say "fetching glfw3 $GLFW_VER and raylib $RAYLIB_VER source packages from $url"
  local apt="$DEPS/apt"
  rm -rf "$apt" "$src"
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$src"
  printf 'deb-src %s trixie main\ndeb-src %s sid main\n' "$url" "$url" > "$apt/sources.list"
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=/dev/null
              -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" -qq update || { say "apt-get update of the private source list failed"; exit 1; }
  ( cd "$src" && apt-get "${opts[@]}" -qq source --download-only "glfw3=$GLFW_VER" "raylib=$RAYLIB_VER" ) || {
    say "download refused. Fetch the Debian source packages glfw3 $GLFW_VER (trixie) and raylib $RAYLIB_VER (sid)"
    say "by hand into $src (apt-get source --download-only) or install GLFW 3.4 and raylib 6.0 into $DEPS"
    exit 1
  }
}

build_deps() {
  if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$WANT_STAMP" ] \
     && [ -f "$DEPS/lib/libraylib.a" ] && [ -f "$DEPS/lib/libglfw3.a" ]; then
    return 0
  fi
  fetch_sources
  local src="$DEPS/src"
  ( cd "$src" && tar xzf glfw3_3.4.orig.tar.gz && tar xzf raylib_6.0+ds.orig.tar.gz )
  say "building GLFW 3.4 (static, X11)"
  cmake -S "$src/glfw-3.4" -B "$src/glfw-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON -DGLFW_BUILD_EXAMPLES=OFF -DGLFW_BUILD_TESTS=OFF \
    -DGLFW_BUILD_DOCS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DCMAKE_INSTALL_PREFIX="$DEPS" >/dev/null
  cmake --build "$src/glfw-build" -j"$(nproc)" >/dev/null
  cmake --install "$src/glfw-build" >/dev/null
  say "building raylib 6.0 (static, against GLFW 3.4)"
  cmake -S "$src/raylib-6.0+ds" -B "$src/raylib-build" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
    -DUSE_EXTERNAL_GLFW=ON -DBUILD_EXAMPLES=OFF -DPLATFORM=Desktop -DWITH_PIC=ON \
    -DCMAKE_PREFIX_PATH="$DEPS" -DCMAKE_INSTALL_PREFIX="$DEPS" >/dev/null
  cmake --build "$src/raylib-build" -j"$(nproc)" >/dev/null
  cmake --install "$src/raylib-build" >/dev/null
  rm -rf "$src/glfw-build" "$src/raylib-build" "$src/glfw-3.4" "$src/raylib-6.0+ds"
  echo "$WANT_STAMP" > "$STAMP"
  say "dependencies ready in $DEPS"
}

setup_main() {
  install_missing $BUILD_PKGS
  if [ "${1:-}" = "--tests" ]; then install_missing $TEST_PKGS $FUZZ_PKGS; fi
  build_deps
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then setup_main "$@"; fi
