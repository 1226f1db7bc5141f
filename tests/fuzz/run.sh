#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz/, incremental) and runs each for a bounded time
# on its committed seeds plus the corpus earlier runs grew. Fails on any crash, leak, sanitizer
# report or broken invariant; the input that did it is left in build-fuzz/artifacts/.
#   KV_FUZZ_SECONDS  time per target (default 25)
#   KV_FUZZ_JOBS     targets run at once (default 4)
#   KV_FUZZ_ONLY     run just the targets whose names contain this text
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD="$ROOT/build-fuzz"
SECONDS_EACH="${KV_FUZZ_SECONDS:-25}"
JOBS="${KV_FUZZ_JOBS:-4}"
say() { printf '[fuzz] %s\n' "$*"; }

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKV_FUZZ=ON -DKV_GAME=OFF \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null || { say "configure failed"; exit 1; }
cmake --build "$BUILD" -j"$(nproc)" >/dev/null || { say "build failed"; cmake --build "$BUILD" -j1 | tail -40; exit 1; }

mkdir -p "$BUILD/artifacts" "$BUILD/logs"
run_one() {
  local name="$1" corpus="$BUILD/corpus/$1"
  mkdir -p "$corpus"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$BUILD/$name" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$BUILD/artifacts/$name-" "$corpus" "$ROOT/tests/fuzz/seeds/$name" \
    >"$BUILD/logs/$name.log" 2>&1
}

status=0
running=()
names=()
for src in "$ROOT"/tests/fuzz/fuzz_*.cpp; do
  name="$(basename "$src" .cpp)"
  [ -n "${KV_FUZZ_ONLY:-}" ] && [[ "$name" != *"$KV_FUZZ_ONLY"* ]] && continue
  names+=("$name")
done
say "running ${#names[@]} targets for ${SECONDS_EACH}s each, $JOBS at a time"
i=0
while [ $i -lt ${#names[@]} ]; do
  batch=()
  for ((j = 0; j < JOBS && i < ${#names[@]}; j++, i++)); do
    run_one "${names[$i]}" &
    running+=($!)
    batch+=("${names[$i]}")
  done
  for ((j = 0; j < ${#batch[@]}; j++)); do
    name="${batch[$j]}"
    if wait "${running[$j]}"; then
      say "$name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$BUILD/logs/$name.log" | grep -o '[0-9]*$') runs, no crash"
    else
      say "$name FAILED; its log:"
      tail -60 "$BUILD/logs/$name.log"
      status=1
    fi
  done
  running=()
done
exit $status
