#!/usr/bin/env bash
# lint-packages.sh WORK
#
# Runs lintian, Debian's own package checker, over the packages that
# build-package.sh left in WORK, and fails on any error or warning it reports,
# as Debian's archive would refuse them. Its informational notes are printed
# for the reader and do not fail the test. Then a copy of the wizard's package
# without its licence and manual page shows that lintian and this script see
# both: the copy must earn the error and the warning that name them.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package-lib.sh"

[ $# -eq 1 ] || die "usage: lint-packages.sh WORK"
work=$1
command -v lintian >/dev/null || die "lintian is missing (Debian package lintian)"

files=()
for name in "${packages[@]}"; do
  files+=("$(package_file "$work" "$name")")
done

# lint LOG FILE...: lintian over the packages, its output in LOG; returns
# lintian's exit code: 2 for a tag that --fail-on names (warnings as well as
# errors), 1 when lintian itself failed.
lint() {
  local log=$1 rc=0
  shift
  lintian --fail-on error,warning --display-info --tag-display-limit 0 "$@" >"$log" 2>&1 || rc=$?
  # Running as root (the lab's namespace) earns a note of lintian's own, no tag.
  sed -i '/running with root privileges is not recommended/d' "$log"
  return $rc
}

rc=0
lint "$work/lintian.log" "${files[@]}" || rc=$?
sed 's/^/  | /' "$work/lintian.log"
while read -r tag; do
  fail "lintian: $tag"
done < <(grep -E '^[EW]: ' "$work/lintian.log" || true)
case $rc in
  0) ;;
  2) [ "$failures" -gt 0 ] || fail "lintian failed on a tag this script does not see (exit 2)" ;;
  *) fail "lintian could not check the packages (exit $rc)" ;;
esac
[ "$failures" -gt 0 ] || echo "lintian: no error and no warning on ${files[*]##*/}"

# --- Does the check see faults? --------------------------------------------------------
doctored=$work/lint-doctored
rm -rf "$doctored"
mkdir -p "$doctored"
dpkg-deb -R "$(package_file "$work" fwupgrade)" "$doctored/tree"
rm "$doctored/tree/usr/share/doc/fwupgrade/copyright" "$doctored/tree/usr/share/man/man1/fwupgrade.1.gz"
sed -i -e '/usr\/share\/doc\/fwupgrade\/copyright$/d' -e '/usr\/share\/man\/man1\/fwupgrade\.1\.gz$/d' "$doctored/tree/DEBIAN/md5sums"
dpkg-deb --root-owner-group -b "$doctored/tree" "$doctored/fwupgrade_doctored.deb" >/dev/null
rc=0
lint "$doctored/lintian.log" "$doctored/fwupgrade_doctored.deb" || rc=$?
[ "$rc" -eq 2 ] || fail "lintian passed the wizard's package without its licence and manual page (exit $rc)"
for tag in 'E: fwupgrade: no-copyright-file' 'W: fwupgrade: no-manual-page [usr/bin/fwupgrade]'; do
  grep -qF "$tag" "$doctored/lintian.log" || fail "lintian did not report '$tag' on the doctored package: $(cat "$doctored/lintian.log")"
done
echo "without licence and manual page: $(grep -cE '^[EW]: ' "$doctored/lintian.log") error(s) and warning(s), as expected"
rm -rf "$doctored"
finish
