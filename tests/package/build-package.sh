#!/usr/bin/env bash
# build-package.sh CPACK_CONFIG WORK
#
# Builds the Debian packages from the existing build tree (no rebuild: cpack
# runs the install rules over what is built) into WORK/out, and unpacks each
# into WORK/unpacked/NAME alone and all of them into WORK/root, the way dpkg
# would install them, without touching the system. The same rules through
# cmake --install land in WORK/install.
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
mkdir -p "$work/out" "$work/unpacked"
if ! cpack --config "$config" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  die "cpack failed"
fi
built=()
for name in "${packages[@]}"; do
  package=$(package_file "$work" "$name")
  dpkg-deb -x "$package" "$work/unpacked/$name"
  dpkg-deb -x "$package" "$work/root"
  built+=("$(basename "$package")")
done
if ! cmake --install "$(dirname "$config")" --prefix "$work/install" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  die "cmake --install failed"
fi
echo "built and unpacked ${built[*]}"
