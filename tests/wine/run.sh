#!/bin/sh
# Runs a Windows program under wine in a prefix of its own (KV_WINEPREFIX, made on first use),
# with wine's downloads of its .NET and HTML engines turned off and its debug output silenced.
: "${KV_WINEPREFIX:=${TMPDIR:-/tmp}/kelvadra-wine-$(id -u)}"
export WINEPREFIX="$KV_WINEPREFIX" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all
exec wine "$@"
