#!/usr/bin/env bash
# start-installed.sh WORK PROBE
#
# Starts the program unpacked by build-package.sh through its installed
# launcher, headless, and checks that it gets as far as its first page with
# nothing but the wizard on screen: a skin fault would show a message box.
#
# Headless nothing of the screen is visible from outside, so the probe
# library PROBE (WindowProbe.cpp) rides along in the program by LD_PRELOAD
# and reports the visible windows once they have settled. A second run, over
# a copy whose first page lacks its background picture, shows that the check
# sees a skin failure when there is one.
#
# The wizard broadcasts on every interface it finds, so it only starts where
# no packet can reach a real network: every route leads to loopback or to
# the documentation ranges of the lab, and there is no default route. The
# suite runs inside scripts/isolated-run, a private namespace where that
# holds; anywhere else the test is skipped (exit 77). An environment
# variable alone (such as FWU_LAB) is not taken as leave: a stray export in a
# shell of the machine's own namespace would let the wizard loose on its
# network.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package-lib.sh"

[ $# -eq 2 ] || die "usage: start-installed.sh WORK PROBE"
work=$1
probe=$2
root=$work/root
[ -x "$root/usr/bin/fwupgrade" ] || die "no unpacked launcher at $root/usr/bin/fwupgrade (did package_build run?)"
[ -f "$probe" ] || die "probe library $probe is missing"

# The size of the wizard's main window (425 x 275 dialog units, Arial 8):
# far larger than any message box.
readonly wizard_min_width=600 wizard_min_height=380
# A painted skin, not an empty frame.
readonly min_colours=32

# Prints why the network here is not safe to broadcast on; nothing when it is.
network_unsafe() {
  command -v ip >/dev/null || { echo "the ip command is missing, so the routes cannot be checked"; return; }
  local routes
  routes=$(ip -4 route show table main 2>/dev/null) || { echo "the routes cannot be read"; return; }
  # No IPv6 at all is as safe as it gets.
  routes+=$'\n'$(ip -6 route show table main 2>/dev/null || true)
  if grep -q '^default' <<<"$routes"; then
    echo "this namespace has a default route"
    return
  fi
  # IPv6 link-local routes come with every interface; they carry no broadcast.
  grep -vE '^$|^(198\.51\.100\.|203\.0\.113\.|fe80::|(unreachable|prohibit|blackhole) )| dev lo( |$)' <<<"$routes" |
    sed 's/^/a route leads off the lab: /' | head -n1 || true
}

# run_program ROOT NAME: runs ROOT's launcher with the probe from a folder
# that is not the program's; leaves NAME.report, NAME.png and NAME.log in WORK.
run_program() {
  local tree=$1 name=$2 elsewhere=$work/$2-cwd rc=0
  mkdir -p "$elsewhere" "$work/$name-runtime"
  chmod 700 "$work/$name-runtime"
  rm -f "$work/$name.report" "$work/$name.png"
  (cd "$elsewhere" && timeout --kill-after=5 40 env -u DISPLAY -u WAYLAND_DISPLAY \
     QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/$name-runtime" \
     FWU_PROBE_REPORT="$work/$name.report" FWU_PROBE_SHOT="$work/$name.png" \
     LD_PRELOAD="$probe" "$tree/usr/bin/fwupgrade" </dev/null >"$work/$name.log" 2>&1) || rc=$?
  if [ ! -s "$work/$name.report" ]; then
    sed 's/^/  | /' "$work/$name.log" >&2
    case $rc in
      124 | 137) die "$name: the program hung without ever running its message loop (killed after 40 s)" ;;
      0) die "$name: the program ended by itself before showing a window" ;;
      *) die "$name: the program ended with exit code $rc before showing a window" ;;
    esac
  fi
  [ "$rc" -eq 0 ] || die "$name: the probe reported but the program ended with exit code $rc"
}

# judge REPORT: prints why the report is not the wizard's first page alone;
# nothing when it is.
judge() {
  awk -F'\t' -v w="$wizard_min_width" -v h="$wizard_min_height" -v c="$min_colours" '
    $1 == "window" {
      windows++
      if ($2 >= w && $3 >= h) { wizards++; colours = $4 } else others = others sprintf(" \"%s\" %sx%s", $5, $2, $3)
    }
    $1 == "end" { end = $2 }
    END {
      if (end != "settled") print "the windows never settled (" end ")"
      else if (others != "") print "a window besides the wizard is showing (a message box?):" others
      else if (wizards != 1) print wizards + 0 " wizard windows are showing"
      else if (colours < c) print "the wizard shows only " colours " colours: its skin was not painted"
    }' "$1"
}

why=$(network_unsafe)
if [ -n "$why" ]; then
  echo "SKIPPED: not starting the wizard: $why. It broadcasts on every interface;"
  echo "run the suite through scripts/isolated-run (scripts/test does)."
  exit 77
fi

# --- The package as built ------------------------------------------------------------
run_program "$root" installed
verdict=$(judge "$work/installed.report")
[ -z "$verdict" ] || fail "installed program: $verdict"
# The launcher starts it in its own folder, where its language packs lie.
cwd=$(awk -F'\t' '$1 == "cwd" { print $2 }' "$work/installed.report")
[ "$cwd" = "$(readlink -f "$root/usr/lib/fwupgrade")" ] ||
  fail "the launcher left the program in $cwd, not in its own folder"
echo "installed program shows:"
sed 's/^/  /' "$work/installed.report"
echo "  screenshot: $work/installed.png"

# --- A broken copy: the check must see the skin failure --------------------------------
broken=$work/broken
rm -rf "$broken"
cp -a "$root" "$broken"
picture=$(ini_value "$broken/usr/lib/fwupgrade/English.ini" Language Background.FilePath | to_slashes)
[ -n "$picture" ] || die "English.ini names no background for the first page"
rm -f "$broken/usr/lib/fwupgrade/$picture"
run_program "$broken" broken
verdict=$(judge "$work/broken.report")
[ -n "$verdict" ] || fail "without $picture the program still looked sound: the check cannot see a skin failure"
echo "without $picture: $verdict"

finish
