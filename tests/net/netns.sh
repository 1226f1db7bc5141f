#!/bin/sh
# Runs a command in a private network namespace that has only loopback, so a test may host a game.
# Multicast goes to loopback as well, so the probe's router discovery reaches the tests' stub.
setup='ip link set lo up && ip route add 239.0.0.0/8 dev lo src 127.0.0.1 && KV_NETNS=1 exec "$@"'
if [ "$(id -u)" = 0 ]; then
  exec unshare --net sh -c "$setup" sh "$@"
fi
exec unshare --net --map-root-user sh -c "$setup" sh "$@"
