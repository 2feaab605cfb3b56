#!/usr/bin/env bash
# check-package.sh WORK RUNTIME_DIR VERSION
#
# Looks into the package that build-package.sh left in WORK: its control
# fields, its dependencies against what the program really links, its files
# (everything the program reads, the launcher, the desktop entry and icons,
# and nothing else), and the unpacked files against the build tree's runtime
# folder, whose skin the skin-assets tests vet. Neither the package nor a
# cmake --install tree may carry a firmware image or a language pack: an
# installed sample would go to a real router. Then it runs the same checks
# over a doctored copy and a shortened Depends list, to show that they see
# the faults they are there for.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package-lib.sh"

[ $# -eq 3 ] || die "usage: check-package.sh WORK RUNTIME_DIR VERSION"
work=$1
runtime=$2
version=$3
package=$(package_file "$work")
root=$work/root
program=$root/usr/lib/fwupgrade/fwupgrade

field() { dpkg-deb -f "$package" "$1"; }

# --- Control fields ---------------------------------------------------------------
check_fields() {
  local name expected actual
  while IFS='|' read -r name expected; do
    actual=$(field "$name")
    [ "$actual" = "$expected" ] || fail "control field $name is '$actual', expected '$expected'"
  done <<EOF
Package|fwupgrade
Version|$version
Section|net
Priority|optional
Architecture|$(dpkg --print-architecture)
EOF
  field Maintainer | grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' ||
    fail "Maintainer '$(field Maintainer)' is not 'Name <address>'"
  [ -n "$(field Description)" ] || fail "the package has no description"
}

# Package names of the Depends field, one per line, without versions;
# alternatives count as present.
depends_names() {
  field Depends | sed 's/[,|]/\n/g' | sed -e 's/(.*)//' -e 's/:any//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' |
    grep -v '^$' | sort -u
}

# check_dependencies DEPENDS: DEPENDS as depends_names gives it.
check_dependencies() {
  local depends=$1 name soname path owner
  # What the program needs to show its windows, talk HTTP and draw the skin's faces.
  for name in libqt6widgets6 libqt6gui6 libqt6core6 libcurl4 libc6 libstdc++6 fonts-liberation fonts-liberation2; do
    grep -qx "$name" <<<"$depends" || fail "Depends lacks $name"
  done
  # Build and test packages are never needed to run it.
  while read -r name; do
    case $name in
      *-dev | libgtest* | libgmock* | libbenchmark* | googletest | cmake | ninja-build | build-essential)
        fail "Depends names $name, which only building or testing needs" ;;
    esac
  done <<<"$depends"
  # Every library the program links must come from a package it depends on.
  local resolved
  resolved=$(ldd "$program") || { fail "ldd cannot resolve the program's libraries"; return; }
  local needed
  needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
  # libcurl is loaded when the first HTTP session opens, not linked: the
  # program must name the soname it loads, and Depends its package (above).
  grep -q '^libcurl\.so' <<<"$needed" && fail "libcurl is linked, but the program is meant to load it on first use"
  grep -qx 'libcurl\.so\.4' < <(strings -n 8 "$program") || fail "the program does not name libcurl.so.4, the library it loads"
  while read -r soname; do
    # "soname => path (address)", or "path (address)" for the dynamic loader.
    path=$(awk -v so="$soname" '
      $1 == so && $2 == "=>" { print $3; exit }
      substr($1, length($1) - length(so)) == "/" so { print $1; exit }' <<<"$resolved")
    if [ -z "$path" ] || [ "$path" = "not" ]; then
      fail "the program needs $soname, which this machine does not have"
      continue
    fi
    owner=$(package_owning "$path")
    if [ -z "$owner" ]; then
      fail "$soname ($path) belongs to no Debian package"
    elif ! grep -qx "$owner" <<<"$depends"; then
      fail "the program needs $soname from $owner, which Depends does not name"
    fi
  done <<<"$needed"
}

# package_owning PATH: the package that installed the file. With /lib merged
# into /usr/lib, dpkg knows some libraries only under the other spelling.
package_owning() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$1" "$real" "${1#/usr}" "/usr$1" "${real#/usr}" "/usr$real"; do
    dpkg -S "$candidate" 2>/dev/null | awk -F': ' '!/^diversion/ { sub(/:.*/, "", $1); print $1; exit }' | grep . && return 0
  done
  return 0
}

# --- Files --------------------------------------------------------------------------
# Every file the package must hold, with the mode it must have.
required_files() {
  local bitmap
  cat <<EOF
usr/bin/fwupgrade|755
usr/bin/fwupgrade-cli|755
usr/share/man/man1/fwupgrade-cli.1.gz|644
usr/lib/fwupgrade/fwupgrade|755
usr/lib/fwupgrade/English.ini|644
usr/lib/fwupgrade/MSG.ini|644
usr/share/applications/fwupgrade.desktop|644
usr/share/icons/hicolor/16x16/apps/fwupgrade.png|644
usr/share/icons/hicolor/32x32/apps/fwupgrade.png|644
usr/share/icons/hicolor/48x48/apps/fwupgrade.png|644
EOF
  # Every picture the skin names.
  grep -i '\.FilePath[[:space:]]*=' "$runtime/English.ini" | sed -e 's/^[^=]*=[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/\r$//' |
    to_slashes | sort -u | while read -r bitmap; do printf 'usr/lib/fwupgrade/%s|644\n' "$bitmap"; done
}

check_required_files() {
  local root=$1 path mode actual
  while IFS='|' read -r path mode; do
    if [ ! -f "$root/$path" ]; then
      fail "the package lacks /$path"
      continue
    fi
    actual=$(stat -c %a "$root/$path")
    [ "$actual" = "$mode" ] || fail "/$path has mode $actual, expected $mode"
  done < <(required_files)
}

# Anything else (tests, the simulator, build tools, stray build files) has no place in it.
check_nothing_else() {
  local root=$1 path
  while read -r path; do
    case $path in
      usr/bin/fwupgrade | usr/lib/fwupgrade/fwupgrade | usr/lib/fwupgrade/English.ini | usr/lib/fwupgrade/MSG.ini) ;;
      usr/lib/fwupgrade/skin/*.bmp) ;;
      usr/share/applications/fwupgrade.desktop | usr/share/icons/hicolor/*x*/apps/fwupgrade.png) ;;
      usr/bin/fwupgrade-cli | usr/share/man/man1/fwupgrade-cli.1.gz) ;;
      *) fail "the package holds /$path, which is not part of the program" ;;
    esac
  done < <(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | sort)
}

# check_no_firmware TREE: no image, no pack, no Firmware folder to look in.
check_no_firmware() {
  local tree=$1 path
  [ -d "$tree" ] || { fail "$tree is missing"; return; }
  while read -r path; do
    fail "${tree##*/} holds $path: firmware images and language packs come from the router's vendor"
  done < <(cd "$tree" && find . \( -iname '*.bin' -o -iname '*.lang' -o -iname firmware \) | sed 's|^\.||' | sort)
}

check_owners() {
  local line
  while read -r line; do
    fail "$line (files must belong to root)"
  done < <(dpkg-deb -c "$package" | awk '$2 != "root/root" { print "owner " $2 " of " $NF }')
}

# Byte copies of the build tree's runtime files, and none of those left out.
check_same_as_build_tree() {
  local program_dir=$1/usr/lib/fwupgrade file relative
  while read -r file; do
    relative=${file#"$runtime"/}
    if [ ! -f "$program_dir/$relative" ]; then
      fail "$relative of the build tree is not in the package"
    elif ! cmp -s "$file" "$program_dir/$relative"; then
      fail "/usr/lib/fwupgrade/$relative differs from $file"
    fi
  done < <(find "$runtime/English.ini" "$runtime/MSG.ini" "$runtime/skin" -type f \
             \( -name '*.ini' -o -name '*.bmp' \) | sort)
}

check_program() {
  local binary
  for binary in "$program" "$root/usr/bin/fwupgrade-cli"; do
    [ -x "$binary" ] || continue # reported by check_required_files
    readelf -h "$binary" | grep -q 'Type:[[:space:]]*\(EXEC\|DYN\)' || fail "$binary is not an executable"
    # Debian packages ship stripped binaries.
    ! readelf -S "$binary" | grep -q '\.debug_info' || fail "$binary still carries debugging information"
    ! readelf -d "$binary" | grep -q '(R\(UN\)\?PATH)' || fail "$binary carries a run path of the build tree"
  done
}

check_launcher() {
  local launcher=$root/usr/bin/fwupgrade
  [ -f "$launcher" ] || return 0
  head -n1 "$launcher" | grep -qx '#!/bin/sh' || fail "the launcher does not start with #!/bin/sh"
  sh -n "$launcher" || fail "the launcher is not a valid shell script"
  grep -q '/\.\./lib/fwupgrade$' "$launcher" || fail "the launcher does not find the program relative to itself"
  # The notes it writes name the language packs the program looks for.
  local pack packs
  packs=$(grep -ao 'Firmware\\[A-Za-z0-9_]*\.lang' "$program" | sed 's/^Firmware\\//' | sort -u)
  [ -n "$packs" ] || fail "no language pack name found in the program"
  for pack in $packs; do
    grep -q "Firmware/$pack" "$launcher" || fail "the launcher's notes do not name the pack $pack"
  done
}

check_desktop_entry() {
  local entry=$root/usr/share/applications/fwupgrade.desktop row key expected actual
  [ -f "$entry" ] || return 0
  head -n1 "$entry" | grep -qx '\[Desktop Entry\]' || fail "the desktop entry does not open with [Desktop Entry]"
  for row in "Type|Application" "Name|Firmware Upgrade Utility" "Exec|fwupgrade" "Icon|fwupgrade" "Terminal|false"; do
    key=${row%%|*}
    expected=${row#*|}
    actual=$(ini_value "$entry" "Desktop Entry" "$key")
    [ "$actual" = "$expected" ] || fail "desktop entry $key is '$actual', expected '$expected'"
  done
  grep -q '^Categories=.*;$' "$entry" || fail "desktop entry has no Categories list"
  # The launcher Exec names and the icon Icon names are in the package.
  [ -f "$root/usr/bin/$(ini_value "$entry" "Desktop Entry" Exec)" ] || fail "Exec names no installed launcher"
  if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses the desktop entry"
  fi
}

# PNG signature, IHDR size as the theme folder says, colour type 6 (RGBA):
# the icon keeps the transparency around its rounded tile.
check_icons() {
  local size png header
  for size in 16 32 48; do
    png=$root/usr/share/icons/hicolor/${size}x${size}/apps/fwupgrade.png
    [ -f "$png" ] || continue
    header=$(od -An -v -tu1 -N26 "$png" | tr -s ' \n' ' ')
    read -r -a b <<<"$header"
    if [ "${b[*]:0:8}" != "137 80 78 71 13 10 26 10" ]; then
      fail "$png is not a PNG file"
      continue
    fi
    if [ $(((b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19])) -ne "$size" ] ||
      [ $(((b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23])) -ne "$size" ]; then
      fail "$png is not $size x $size"
    fi
    [ "${b[25]}" -eq 6 ] || fail "$png has colour type ${b[25]}, not RGBA (6): its transparency is lost"
  done
}

# --- Do the checks see faults? ----------------------------------------------------------
# faults_of CMD...: what CMD would report, on a failure count of its own.
faults_of() { { ( failures=0; "$@" ) >/dev/null || true; } 2>&1; }

check_the_checks() {
  local depends=$1 doctored=$work/doctored picture faults
  faults=$(faults_of check_dependencies "$(grep -vx libqt6widgets6 <<<"$depends")")
  grep -q 'from libqt6widgets6, which Depends does not name' <<<"$faults" ||
    fail "without libqt6widgets6 in Depends the dependency check still passed: ${faults:-no fault}"
  faults=$(faults_of check_dependencies "$(grep -vx libcurl4 <<<"$depends")")
  grep -q 'Depends lacks libcurl4' <<<"$faults" ||
    fail "without libcurl4 in Depends the dependency check still passed: ${faults:-no fault}"

  rm -rf "$doctored"
  cp -a "$root" "$doctored"
  picture=$(ini_value "$runtime/English.ini" Login Background.FilePath | to_slashes)
  rm -f "$doctored/usr/lib/fwupgrade/$picture"
  cp "$doctored/usr/lib/fwupgrade/fwupgrade" "$doctored/usr/lib/fwupgrade/router-sim"
  chmod 600 "$doctored/usr/lib/fwupgrade/MSG.ini"
  printf 'x' >>"$doctored/usr/lib/fwupgrade/English.ini"
  mkdir -p "$doctored/usr/share/fwupgrade"
  printf 'sample' >"$doctored/usr/share/fwupgrade/Sample.BIN"
  faults=$(faults_of check_required_files "$doctored"; faults_of check_nothing_else "$doctored"
           faults_of check_same_as_build_tree "$doctored"; faults_of check_no_firmware "$doctored")
  local expected
  for expected in "lacks /usr/lib/fwupgrade/$picture" "holds /usr/lib/fwupgrade/router-sim" \
                  "MSG.ini has mode 600" "English.ini differs" "holds /usr/share/fwupgrade/Sample.BIN:"; do
    grep -qF "$expected" <<<"$faults" || fail "the file checks missed a doctored fault: $expected"
  done
  rm -rf "$doctored"
}

depends=$(depends_names)
check_fields
check_dependencies "$depends"
check_required_files "$root"
check_nothing_else "$root"
check_no_firmware "$root"
check_no_firmware "$work/install"
check_owners
check_same_as_build_tree "$root"
check_program
check_launcher
check_desktop_entry
check_icons
check_the_checks "$depends"
echo "Depends: $(field Depends)"
finish
