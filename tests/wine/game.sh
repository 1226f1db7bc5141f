#!/bin/sh
# The Windows game (KV_EXE) under wine, as the window harness starts a game: it takes no arguments.
exec "$(dirname "$0")/run.sh" "$KV_EXE"
