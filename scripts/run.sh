#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it in run/ (its working directory, where
# settings.cfg, player.cfg, host_key.cfg and bans.cfg live).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target kelvadra
mkdir -p run
for d in textures models; do
  if [ -d "$ROOT/$d" ] && [ ! -e "run/$d" ]; then ln -s "$ROOT/$d" "run/$d"; fi
done
cd run
exec ../build/kelvadra "$@"
