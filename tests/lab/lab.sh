#!/usr/bin/env bash
# lab.sh up|down|status
#
# Builds the network lab the detection and upload tests run in: two network
# namespaces, "pc" (where the wizard and the tests run) and "router" (where
# router-sim runs), joined by three veth pairs.
#
#   link A  pc0 198.51.100.2/24       <-> r0 198.51.100.1/24 (+ 198.51.100.9/24)
#   link B  pc1 203.0.113.2/24        <-> r1 203.0.113.1/24
#   link C  pc2 198.51.100.66/32 peer <-> r2 198.51.100.65/32 peer
#
# Links A and B are up after "up"; link C (the computer's third interface) is
# down until a test brings pc2 up. 198.51.100.9 is a second router address on
# link A, the source of router-sim's --second-from replies.
#
# The lab must live inside a private network namespace (scripts/isolated-run
# makes one): it refuses to build in the machine's own namespace so that no
# lab address or broadcast ever touches the host's network.
set -euo pipefail

die() { echo "lab.sh: $*" >&2; exit 1; }

in_private_netns() {
  local mine init
  mine=$(readlink /proc/self/ns/net)
  if init=$(readlink /proc/1/ns/net 2>/dev/null); then
    [ "$mine" != "$init" ]
  else
    # PID 1's namespace cannot be read (containers, user namespaces): accept
    # only a fresh namespace, one that holds no interface but loopback.
    [ -z "$(ip -o link show | awk -F': ' '$2 != "lo"')" ]
  fi
}

lab_exists() { [ -e /run/netns/pc ] || [ -e /run/netns/router ]; }

down() {
  ip netns del pc 2>/dev/null || true
  ip netns del router 2>/dev/null || true
}

link_pair() { # link_pair PCNAME ROUTERNAME
  ip link add "$1" netns pc type veth peer name "$2" netns router
}

up() {
  in_private_netns || die "refusing to build the lab in the machine's own network namespace; run it through scripts/isolated-run (for example: scripts/isolated-run bash)"
  lab_exists && down
  ip netns add pc
  ip netns add router
  quiet_ipv6 pc
  quiet_ipv6 router
  link_pair pc0 r0
  link_pair pc1 r1
  link_pair pc2 r2

  ip -n pc addr add 198.51.100.2/24 dev pc0
  ip -n pc addr add 203.0.113.2/24 dev pc1
  ip -n pc addr add 198.51.100.66/32 peer 198.51.100.65/32 dev pc2
  ip -n router addr add 198.51.100.1/24 dev r0
  ip -n router addr add 198.51.100.9/24 dev r0
  ip -n router addr add 203.0.113.1/24 dev r1
  ip -n router addr add 198.51.100.65/32 peer 198.51.100.66/32 dev r2

  local dev
  for dev in lo pc0 pc1; do ip -n pc link set "$dev" up; done
  for dev in lo r0 r1 r2; do ip -n router link set "$dev" up; done
  wait_running pc pc0 pc1
  wait_running router r0 r1
}

# The lab speaks IPv4 only; without IPv6 the links carry no solicitations
# that would show up in captures.
quiet_ipv6() {
  ip netns exec "$1" sysctl -q -w net.ipv6.conf.all.disable_ipv6=1 net.ipv6.conf.default.disable_ipv6=1
}

# A veth carries no traffic until the kernel has marked it running, which
# happens shortly after "link set up".
wait_running() { # wait_running NS DEV...
  local ns=$1 dev tries
  shift
  for dev in "$@"; do
    for tries in $(seq 100); do
      ip -n "$ns" link show "$dev" | grep -q 'state UP' && break
      sleep 0.02
    done
    ip -n "$ns" link show "$dev" | grep -q 'state UP' || die "$dev in $ns did not come up"
  done
}

status() {
  lab_exists || { echo "no lab"; return 1; }
  for ns in pc router; do
    echo "== $ns"
    ip -n "$ns" -br addr
  done
}

case "${1:-}" in
  up) up ;;
  down) down ;;
  status) status ;;
  *) echo "usage: lab.sh up|down|status" >&2; exit 2 ;;
esac
