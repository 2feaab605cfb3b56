#!/usr/bin/env bash
# build-package.sh CPACK_CONFIG WORK
#
# Builds the Debian package from the existing build tree (no rebuild: cpack
# runs the install rules over what is built) into WORK/out, and unpacks it
# into WORK/root the way dpkg would install it, without touching the system.
# The same rules through cmake --install land in WORK/install.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package-lib.sh"

[ $# -eq 2 ] || die "usage: build-package.sh CPACK_CONFIG WORK"
config=$1
work=$2
[ -f "$config" ] || die "$config is missing: configure the build first"
for tool in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$tool" >/dev/null || die "$tool is missing (Debian package dpkg-dev, cmake)"
done

rm -rf "$work"
mkdir -p "$work/out"
if ! cpack --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  die "cpack failed"
fi
package=$(package_file "$work")
dpkg-deb -x "$package" "$work/root"
if ! cmake --install "$(dirname "$config")" --prefix "$work/install" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  die "cmake --install failed"
fi
echo "built and unpacked $(basename "$package")"
