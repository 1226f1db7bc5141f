#!/bin/sh
# Runs a command in a private network namespace that has only loopback, so a test may host a game.
if [ "$(id -u)" = 0 ]; then
  exec unshare --net sh -c 'ip link set lo up && KV_NETNS=1 exec "$@"' sh "$@"
fi
exec unshare --net --map-root-user sh -c 'ip link set lo up && KV_NETNS=1 exec "$@"' sh "$@"
