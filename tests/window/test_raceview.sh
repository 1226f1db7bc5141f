#!/bin/bash
# The race's 3D view and its window drawn under a real (software) graphics context on all four
# maps: no GL errors, and the minimap and speedometer follow a car held at full throttle.
. "$(dirname "$0")/harness.sh"
KV_DIR=$(mktemp -d /tmp/kv-window.XXXXXX)
trap kv_cleanup EXIT
SMOKE="$(dirname "$KV_GAME")/kelvadra_racesmoke"
[ -x "$SMOKE" ] || { kv_fail "no smoke binary at $SMOKE"; exit 1; }
kv_xvfb || { kv_fail "no X display"; exit 1; }
mkdir -p "$KV_ARTIFACTS"
LIBGL_ALWAYS_SOFTWARE=1 timeout "$KV_LIMIT" "$SMOKE" "$KV_DIR" >"$KV_DIR/game.log" 2>&1
rc=$?
cat "$KV_DIR/game.log"
grep -q '^FAIL' "$KV_DIR/game.log" && kv_fail "a check failed"
[ "$rc" -eq 0 ] || kv_fail "smoke run ended with $rc"
[ "$(grep -c '^ok' "$KV_DIR/game.log")" -eq 32 ] || kv_fail "not every check ran"
[ "$KV_FAILS" -gt 0 ] && cp "$KV_DIR"/race-*.png "$KV_ARTIFACTS/" 2>/dev/null
exit "$KV_FAILS"
