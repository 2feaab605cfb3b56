#!/usr/bin/env bash
# start-installed.sh WORK PROBE
#
# Starts the program unpacked by build-package.sh through its installed
# launcher, headless, the way the desktop entry does, and checks where it
# runs: in the folder started from when that holds a Firmware folder, else
# in the data folder (XDG_DATA_HOME, or ~/.local/share when that is unset,
# empty or relative), which the launcher makes empty but for a README.txt
# and where the user's own files survive later starts. Each time the program
# must get as far as its first page with nothing but the wizard on screen:
# its skin still comes from the installed program folder, and a skin fault
# would show a message box. Where no data folder can be had, the launcher
# must say so and start nothing.
#
# Headless nothing of the screen is visible from outside, so the probe
# library PROBE (WindowProbe.cpp) rides along in the program by LD_PRELOAD
# and reports the program's current folder and its visible windows once they
# have settled. A last run, over a copy whose first page lacks its background
# picture, shows that the check sees a skin failure when there is one.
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

# run_program TREE NAME FROM [VAR=VALUE...]: starts TREE's launcher the way
# the desktop entry does (its Exec name looked up on PATH) with the probe,
# from the folder FROM, under the scratch HOME and with the variables given
# (XDG_DATA_HOME only when given). Leaves NAME.report, NAME.png and NAME.log
# in WORK; returns the exit code.
run_program() {
  local tree=$1 name=$2 from=$3 rc=0
  shift 3
  mkdir -p "$work/$name-runtime"
  chmod 700 "$work/$name-runtime"
  rm -f "$work/$name.report" "$work/$name.png"
  (cd "$from" && timeout --kill-after=5 40 env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME \
     PATH="$tree/usr/bin:$PATH" HOME="$home" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/$name-runtime" \
     FWU_PROBE_REPORT="$work/$name.report" FWU_PROBE_SHOT="$work/$name.png" LD_PRELOAD="$probe" \
     "$@" "$exec_name" </dev/null >"$work/$name.log" 2>&1) || rc=$?
  return $rc
}

# start_wizard TREE NAME FROM [VAR=VALUE...]: run_program, which must get as
# far as a report of the program's windows.
start_wizard() {
  local name=$2 rc=0
  run_program "$@" || rc=$?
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

# --- Where the launcher starts the program --------------------------------------------
# Blanks in every path: the unpacked tree, the scratch HOME, the folders.
tree="$work/unpacked tree"
home="$work/scratch home"
own="$work/start here/vendor files"
elsewhere="$work/start here/elsewhere"
xdg="$work/data home"
rm -rf "$tree" "$home" "$work/start here" "$xdg"
cp -a "$root" "$tree"
mkdir -p "$home" "$own/Firmware" "$elsewhere" "$xdg"
exec_name=$(ini_value "$tree/usr/share/applications/fwupgrade.desktop" "Desktop Entry" Exec)
[ -n "$exec_name" ] || die "the desktop entry has no Exec"
image=$(ini_value "$tree/usr/lib/fwupgrade/MSG.ini" MSG FW_FileName | to_slashes)
[ -n "$image" ] || die "the installed MSG.ini names no firmware image"
default_folder=$home/.local/share/fwupgrade

# check_new_folder FOLDER: made by the launcher, empty but for its notes,
# which name the image MSG.ini gives.
check_new_folder() {
  local folder=$1
  [ -d "$folder/Firmware" ] || { fail "the launcher did not make $folder/Firmware"; return; }
  [ -z "$(ls -A "$folder/Firmware")" ] || fail "$folder/Firmware is not empty: $(ls -A "$folder/Firmware")"
  [ "$(ls -A "$folder")" = "$(printf 'Firmware\nREADME.txt')" ] || fail "$folder holds more than Firmware and README.txt"
  grep -qF "$image" "$folder/README.txt" 2>/dev/null || fail "$folder/README.txt does not name the image $image"
}

# Rows: name | folder started from | XDG_DATA_HOME ("-": unset) | folder the program must run in
while IFS='|' read -r name from data_home expected; do
  settings=()
  [ "$data_home" = - ] || settings=("XDG_DATA_HOME=$data_home")
  if [ "$name" = relative-xdg ]; then
    # The folder is there from the row before: what the user put in it stays.
    printf 'mine' >"$default_folder/Firmware/mine.bin"
    printf 'my note\n' >>"$default_folder/README.txt"
    notes_before=$(cat "$default_folder/README.txt")
  fi
  start_wizard "$tree" "$name" "$from" "${settings[@]}"
  verdict=$(judge "$work/$name.report")
  [ -z "$verdict" ] || fail "$name: $verdict"
  cwd=$(awk -F'\t' '$1 == "cwd" { print $2 }' "$work/$name.report")
  [ "$cwd" = "$(readlink -f "$expected")" ] || fail "$name: the program runs in '$cwd', expected '$expected'"
  echo "$name: runs in $cwd"
  case $name in
    own-folder)
      [ ! -e "$xdg/fwupgrade" ] || fail "$name: the launcher made $xdg/fwupgrade though it runs elsewhere" ;;
    xdg-set) check_new_folder "$xdg/fwupgrade" ;;
    xdg-unset) check_new_folder "$default_folder" ;;
    relative-xdg | empty-xdg)
      [ ! -e "$elsewhere/relative" ] || fail "$name: the launcher took the relative XDG_DATA_HOME"
      [ "$(cat "$default_folder/Firmware/mine.bin" 2>/dev/null)" = mine ] || fail "$name: the user's file in Firmware is gone"
      [ "$(cat "$default_folder/README.txt")" = "$notes_before" ] || fail "$name: the user's README.txt was rewritten" ;;
  esac
done <<ROWS
own-folder|$own|$xdg|$own
xdg-set|$elsewhere|$xdg|$xdg/fwupgrade
xdg-unset|$home|-|$default_folder
relative-xdg|$elsewhere|relative/data|$default_folder
empty-xdg|$elsewhere||$default_folder
ROWS
echo "started as from the desktop, the program shows:"
sed 's/^/  /' "$work/xdg-unset.report"
echo "  screenshot: $work/xdg-unset.png"

# Where no data folder can be had, the launcher says so and starts nothing.
# Rows: name | setting | what the message must say
printf 'a file' >"$work/a file"
while IFS='|' read -r name setting message; do
  rc=0
  run_program "$tree" "$name" "$elsewhere" "$setting" || rc=$?
  [ "$rc" -ne 0 ] || fail "$name: the launcher went on"
  [ ! -e "$work/$name.report" ] || fail "$name: the program was started"
  grep -qF "$message" "$work/$name.log" || fail "$name: the launcher said '$(cat "$work/$name.log")', not '$message'"
  echo "$name: $(tail -n1 "$work/$name.log")"
done <<ROWS
unmakeable-folder|XDG_DATA_HOME=$work/a file|cannot make the folder for your firmware files: $work/a file/fwupgrade/Firmware
no-home|HOME=|neither XDG_DATA_HOME nor HOME
ROWS

# --- A broken copy: the check must see the skin failure --------------------------------
broken=$work/broken
rm -rf "$broken"
cp -a "$root" "$broken"
picture=$(ini_value "$broken/usr/lib/fwupgrade/English.ini" Language Background.FilePath | to_slashes)
[ -n "$picture" ] || die "English.ini names no background for the first page"
rm -f "$broken/usr/lib/fwupgrade/$picture"
start_wizard "$broken" broken "$elsewhere"
verdict=$(judge "$work/broken.report")
[ -n "$verdict" ] || fail "without $picture the program still looked sound: the check cannot see a skin failure"
echo "without $picture: $verdict"

finish
