#!/usr/bin/env bash
# check-package.sh WORK RUNTIME_DIR VERSION
#
# Looks into the packages that build-package.sh left in WORK, the command
# line (fwupgrade-cli) and the wizard (fwupgrade, which depends on the other):
# their control fields, their dependencies against what their programs really
# link, their files (everything the programs read, the launcher, the desktop
# entry and icons, the manual pages, licence and history, the firewall
# service, and nothing else), and the unpacked files against the build tree's
# runtime folder, whose skin the skin-assets tests vet. Neither a package nor a
# cmake --install tree may carry a firmware image or a language pack: an
# installed sample would go to a real router. Then it runs the same checks
# over a doctored copy and doctored Depends lists, to show that they see the
# faults they are there for.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/package-lib.sh"

[ $# -eq 3 ] || die "usage: check-package.sh WORK RUNTIME_DIR VERSION"
work=$1
runtime=$2
version=$3
root=$work/root
program=$root/usr/lib/fwupgrade/fwupgrade
declare -A package_of
for name in "${packages[@]}"; do
  package_of[$name]=$(package_file "$work" "$name")
done

# field PACKAGE NAME: a control field of one package.
field() { dpkg-deb -f "${package_of[$1]}" "$2"; }

# The programs of each package, as unpacked into WORK/root.
programs_of() {
  case $1 in
    fwupgrade-cli) echo "$root/usr/bin/fwupgrade-cli" ;;
    fwupgrade) echo "$program" ;;
  esac
}

# What a package depends on whatever its programs link: libcurl is loaded on
# first use, the skin names its faces, and the wizard brings the command line.
listed_by_hand() {
  case $1 in
    fwupgrade-cli) printf '%s\n' libcurl4 ;;
    fwupgrade) printf '%s\n' libcurl4 fonts-liberation fonts-liberation2 fwupgrade-cli ;;
  esac
}

# What a package's programs cannot run without.
needs() {
  case $1 in
    fwupgrade-cli) printf '%s\n' libcurl4 libc6 libstdc++6 ;;
    fwupgrade) printf '%s\n' libqt6widgets6 libqt6gui6 libqt6core6 libcurl4 libc6 libstdc++6 \
                 fonts-liberation fonts-liberation2 fwupgrade-cli ;;
  esac
}

# --- Control fields ---------------------------------------------------------------
# check_fields PACKAGE
check_fields() {
  local package=$1 name expected actual
  while IFS='|' read -r name expected; do
    actual=$(field "$package" "$name")
    [ "$actual" = "$expected" ] || fail "$package: control field $name is '$actual', expected '$expected'"
  done <<ROWS
Package|$package
Source|fwupgrade
Version|$version
Section|net
Priority|optional
Architecture|$(dpkg --print-architecture)
ROWS
  field "$package" Maintainer | grep -Eq '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' ||
    fail "$package: Maintainer '$(field "$package" Maintainer)' is not 'Name <address>'"
  [ -n "$(field "$package" Description)" ] || fail "$package: the package has no description"
}

# The two packages as one build makes them: the wizard brings the command line
# of its own version and recommends Qt's Wayland platform; the command line
# needs nothing of the wizard.
check_relations() {
  local depends
  depends=$(field fwupgrade Depends)
  grep -Eq "(^|, )fwupgrade-cli \\(= $version\\)(,|$)" <<<"$depends" ||
    fail "fwupgrade does not depend on fwupgrade-cli (= $version): $depends"
  grep -Eq '(^|, )qt6-wayland(,|$)' <<<"$(field fwupgrade Recommends)" ||
    fail "fwupgrade does not recommend qt6-wayland: '$(field fwupgrade Recommends)'"
  if grep -qx fwupgrade <<<"$(depends_names fwupgrade-cli)"; then
    fail "fwupgrade-cli depends on the wizard: $(field fwupgrade-cli Depends)"
  fi
}

# depends_names PACKAGE: package names of its Depends field, one per line,
# without versions; alternatives count as present.
depends_names() {
  field "$1" Depends | sed 's/[,|]/\n/g' | sed -e 's/(.*)//' -e 's/:any//' -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' |
    grep -v '^$' | sort -u
}

# check_dependencies PACKAGE DEPENDS: DEPENDS as depends_names gives it.
check_dependencies() {
  local package=$1 depends=$2 name soname path owner binary resolved needed owners=""
  while read -r name; do
    grep -qx "$name" <<<"$depends" || fail "$package: Depends lacks $name"
  done < <(needs "$package")
  # Build and test packages are never needed to run it.
  while read -r name; do
    case $name in
      *-dev | libgtest* | libgmock* | libbenchmark* | googletest | cmake | ninja-build | build-essential)
        fail "$package: Depends names $name, which only building or testing needs" ;;
    esac
  done <<<"$depends"
  # Every library a program links must come from a package that its own
  # package depends on.
  for binary in $(programs_of "$package"); do
    [ -x "$binary" ] || continue # reported by check_required_files
    resolved=$(ldd "$binary") || { fail "ldd cannot resolve the libraries of $binary"; continue; }
    needed=$(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
    while read -r soname; do
      # "soname => path (address)", or "path (address)" for the dynamic loader.
      path=$(awk -v so="$soname" '
        $1 == so && $2 == "=>" { print $3; exit }
        substr($1, length($1) - length(so)) == "/" so { print $1; exit }' <<<"$resolved")
      if [ -z "$path" ] || [ "$path" = "not" ]; then
        fail "${binary##*/} needs $soname, which this machine does not have"
        continue
      fi
      owner=$(package_owning "$path")
      owners+=$owner$'\n'
      if [ -z "$owner" ]; then
        fail "$soname ($path) belongs to no Debian package"
      elif ! grep -qx "$owner" <<<"$depends"; then
        fail "$package: ${binary##*/} needs $soname from $owner, which Depends does not name"
      fi
    done <<<"$needed"
  done
  # And nothing beyond that and the few listed by hand: a library named
  # without being linked (Qt written into the command line's Depends, say)
  # would be pulled onto machines that never use it.
  while read -r name; do
    grep -qx "$name" <<<"$owners" && continue
    grep -qx "$name" < <(listed_by_hand "$package") && continue
    fail "$package: Depends names $name, which no program of the package links"
  done <<<"$depends"
}

# libcurl is loaded when the first HTTP session opens, not linked: the wizard
# must name the soname it loads, and Depends its package (above).
check_curl_loaded() {
  if readelf -d "$program" | grep -q '(NEEDED).*\[libcurl\.so'; then
    fail "libcurl is linked, but the program is meant to load it on first use"
  fi
  grep -qx 'libcurl\.so\.4' < <(strings -n 8 "$program") || fail "the program does not name libcurl.so.4, the library it loads"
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
# required_files PACKAGE: every file the package must hold, with its mode.
required_files() {
  local package=$1 bitmap
  cat <<ROWS
usr/share/doc/$package/copyright|644
usr/share/doc/$package/changelog.gz|644
ROWS
  case $package in
    fwupgrade-cli)
      cat <<'ROWS'
usr/bin/fwupgrade-cli|755
usr/share/man/man1/fwupgrade-cli.1.gz|644
usr/lib/firewalld/services/fwupgrade.xml|644
ROWS
      ;;
    fwupgrade)
      cat <<'ROWS'
usr/bin/fwupgrade|755
usr/share/man/man1/fwupgrade.1.gz|644
usr/lib/fwupgrade/fwupgrade|755
usr/lib/fwupgrade/English.ini|644
usr/lib/fwupgrade/MSG.ini|644
usr/share/applications/fwupgrade.desktop|644
usr/share/icons/hicolor/16x16/apps/fwupgrade.png|644
usr/share/icons/hicolor/32x32/apps/fwupgrade.png|644
usr/share/icons/hicolor/48x48/apps/fwupgrade.png|644
ROWS
      # Every picture the skin names.
      grep -i '\.FilePath[[:space:]]*=' "$runtime/English.ini" | sed -e 's/^[^=]*=[[:space:]]*//' -e 's/[[:space:]]*$//' -e 's/\r$//' |
        to_slashes | sort -u | while read -r bitmap; do printf 'usr/lib/fwupgrade/%s|644\n' "$bitmap"; done
      ;;
  esac
}

# check_required_files TREE PACKAGE
check_required_files() {
  local tree=$1 package=$2 path mode actual
  while IFS='|' read -r path mode; do
    if [ ! -f "$tree/$path" ]; then
      fail "$package lacks /$path"
      continue
    fi
    actual=$(stat -c %a "$tree/$path")
    [ "$actual" = "$mode" ] || fail "/$path has mode $actual, expected $mode"
  done < <(required_files "$package")
}

# check_nothing_else TREE PACKAGE: anything else (tests, the simulator, build
# tools, stray build files, the other package's files) has no place in it.
check_nothing_else() {
  local tree=$1 package=$2 path
  while read -r path; do
    case $package:$path in
      *:usr/share/doc/$package/copyright | *:usr/share/doc/$package/changelog.gz) ;;
      fwupgrade-cli:usr/bin/fwupgrade-cli | fwupgrade-cli:usr/share/man/man1/fwupgrade-cli.1.gz) ;;
      fwupgrade-cli:usr/lib/firewalld/services/fwupgrade.xml) ;;
      fwupgrade:usr/bin/fwupgrade | fwupgrade:usr/share/man/man1/fwupgrade.1.gz) ;;
      fwupgrade:usr/lib/fwupgrade/fwupgrade | fwupgrade:usr/lib/fwupgrade/English.ini | fwupgrade:usr/lib/fwupgrade/MSG.ini) ;;
      fwupgrade:usr/lib/fwupgrade/skin/*.bmp) ;;
      fwupgrade:usr/share/applications/fwupgrade.desktop | fwupgrade:usr/share/icons/hicolor/*x*/apps/fwupgrade.png) ;;
      *) fail "$package holds /$path, which is not part of it" ;;
    esac
  done < <(cd "$tree" && find . -type f -o -type l | sed 's|^\./||' | sort)
}

# check_no_firmware TREE: no image, no pack, no Firmware folder to look in.
check_no_firmware() {
  local tree=$1 path
  [ -d "$tree" ] || { fail "$tree is missing"; return; }
  while read -r path; do
    fail "${tree##*/} holds $path: firmware images and language packs come from the router's vendor"
  done < <(cd "$tree" && find . \( -iname '*.bin' -o -iname '*.lang' -o -iname firmware \) | sed 's|^\.||' | sort)
}

# check_owners PACKAGE
check_owners() {
  local line
  while read -r line; do
    fail "$1: $line (files must belong to root)"
  done < <(dpkg-deb -c "${package_of[$1]}" | awk '$2 != "root/root" { print "owner " $2 " of " $NF }')
}

# check_docs TREE PACKAGE: the licence in the machine-readable form, and a
# history whose latest entry is this version.
check_docs() {
  local doc=$1/usr/share/doc/$2 latest
  [ -f "$doc/copyright" ] && [ -f "$doc/changelog.gz" ] || return 0 # reported by check_required_files
  head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$2: the copyright file is not in the machine-readable format"
  grep -qx 'License: Expat' "$doc/copyright" || fail "$2: the copyright file names no Expat (MIT) licence"
  zcat "$doc/changelog.gz" >"$work/$2.changelog" || { fail "$2: changelog.gz is no gzip file"; return; }
  latest=$(dpkg-parsechangelog -l "$work/$2.changelog" -S Version 2>&1) || { fail "$2: the changelog does not parse: $latest"; return; }
  [ "$latest" = "$version" ] || fail "$2: the changelog's latest entry is $latest, the package's version $version"
  [ "$(dpkg-parsechangelog -l "$work/$2.changelog" -S Source)" = fwupgrade ] || fail "$2: the changelog is not fwupgrade's"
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

# The wizard's manual page tells where it looks for its files: every path it
# names is installed, and it names the image MSG.ini gives and every language
# pack the program looks for.
# check_manual_page TREE
check_manual_page() {
  local tree=$1 page=$1/usr/share/man/man1/fwupgrade.1.gz text path pack image
  [ -f "$page" ] || return 0 # reported by check_required_files
  text=$(zcat "$page") || { fail "fwupgrade.1.gz is no gzip file"; return; }
  while read -r path; do
    # shellcheck disable=SC2086 # a pattern such as skin/*.bmp names several
    compgen -G "$tree"$path >/dev/null || fail "the manual page names $path, which the packages do not install"
  done < <(grep -o '/usr/[^ ]*' <<<"$text" | sort -u)
  image=$(ini_value "$tree/usr/lib/fwupgrade/MSG.ini" MSG FW_FileName | to_slashes)
  grep -qF "${image#./}" <<<"$text" || fail "the manual page does not name the image $image that MSG.ini gives"
  while read -r pack; do
    grep -qF "Firmware/$pack" <<<"$text" || fail "the manual page does not name the pack Firmware/$pack"
  done < <(grep -ao 'Firmware\\[A-Za-z0-9_]*\.lang' "$program" | sed 's/^Firmware\\//' | sort -u)
  grep -qF 'fwupgrade\-cli' <<<"$text" || fail "the manual page does not point to fwupgrade-cli(1)"
}

# apt resolves the packages as a user installs them, simulated: the wizard
# alone lacks the command line, the two together install.
check_apt_resolves() {
  local out wizard cli
  # apt takes a file for a package name unless it looks like a path.
  wizard=$(readlink -f "${package_of[fwupgrade]}")
  cli=$(readlink -f "${package_of[fwupgrade-cli]}")
  if out=$(apt-get install --simulate --no-install-recommends "$wizard" 2>&1); then
    fail "apt would install the wizard without fwupgrade-cli"
  elif ! grep -q 'Depends: fwupgrade-cli' <<<"$out"; then
    fail "apt refuses the wizard alone, but not for want of fwupgrade-cli: $out"
  fi
  out=$(apt-get install --simulate --no-install-recommends "$wizard" "$cli" 2>&1) ||
    fail "apt would not install the two packages together: $out"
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
  if ! command -v desktop-file-validate >/dev/null; then
    fail "desktop-file-validate is missing (Debian package desktop-file-utils)"
  elif ! desktop-file-validate "$entry"; then
    fail "desktop-file-validate refuses the desktop entry"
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

# expect_fault WHAT FAULTS: the doctored input must have been reported as WHAT.
expect_fault() {
  grep -qF "$1" <<<"$2" || fail "a check missed a doctored fault: $1 (it reported: ${2:-no fault})"
}

check_the_checks() {
  local wizard_depends cli_depends doctored=$work/doctored picture faults
  wizard_depends=$(depends_names fwupgrade)
  cli_depends=$(depends_names fwupgrade-cli)
  # Rows: package | Depends as doctored | fault the dependency check must report
  while IFS='|' read -r package depends expected; do
    expect_fault "$expected" "$(faults_of check_dependencies "$package" "$(tr ' ' '\n' <<<"$depends")")"
  done <<ROWS
fwupgrade|$(grep -vx libqt6widgets6 <<<"$wizard_depends" | paste -sd' ')|from libqt6widgets6, which Depends does not name
fwupgrade|$(grep -vx libcurl4 <<<"$wizard_depends" | paste -sd' ')|fwupgrade: Depends lacks libcurl4
fwupgrade|$(grep -vx fwupgrade-cli <<<"$wizard_depends" | paste -sd' ')|fwupgrade: Depends lacks fwupgrade-cli
fwupgrade-cli|$(printf '%s\nfonts-liberation' "$cli_depends" | paste -sd' ')|fwupgrade-cli: Depends names fonts-liberation, which no program
fwupgrade-cli|$(printf '%s\nlibqt6sql6' "$cli_depends" | paste -sd' ')|fwupgrade-cli: Depends names libqt6sql6, which no program
ROWS

  rm -rf "$doctored"
  cp -a "$work/unpacked/fwupgrade" "$doctored"
  picture=$(ini_value "$runtime/English.ini" Login Background.FilePath | to_slashes)
  rm -f "$doctored/usr/lib/fwupgrade/$picture"
  cp "$doctored/usr/lib/fwupgrade/fwupgrade" "$doctored/usr/lib/fwupgrade/router-sim"
  chmod 600 "$doctored/usr/lib/fwupgrade/MSG.ini"
  printf 'x' >>"$doctored/usr/lib/fwupgrade/English.ini"
  mkdir -p "$doctored/usr/share/fwupgrade"
  printf 'sample' >"$doctored/usr/share/fwupgrade/Sample.BIN"
  cp -a "$work/unpacked/fwupgrade-cli/usr/bin/fwupgrade-cli" "$doctored/usr/bin/"
  rm -f "$doctored/usr/share/doc/fwupgrade/copyright"
  gzip -dc "$doctored/usr/share/doc/fwupgrade/changelog.gz" | sed "1s/($version)/(0.9.0)/" |
    gzip -9n >"$doctored/changelog.gz"
  mv "$doctored/changelog.gz" "$doctored/usr/share/doc/fwupgrade/changelog.gz"
  faults=$(faults_of check_required_files "$doctored" fwupgrade; faults_of check_nothing_else "$doctored" fwupgrade
           faults_of check_same_as_build_tree "$doctored"; faults_of check_no_firmware "$doctored"
           faults_of check_docs "$doctored" fwupgrade)
  local expected
  for expected in "lacks /usr/lib/fwupgrade/$picture" "holds /usr/lib/fwupgrade/router-sim" \
                  "MSG.ini has mode 600" "English.ini differs" "holds /usr/share/fwupgrade/Sample.BIN:" \
                  "fwupgrade holds /usr/bin/fwupgrade-cli" "lacks /usr/share/doc/fwupgrade/copyright"; do
    expect_fault "$expected" "$faults"
  done
  # A manual page that names a file not installed, and lacks a pack.
  gzip -dc "$doctored/usr/share/man/man1/fwupgrade.1.gz" | sed -e 's|/usr/lib/fwupgrade/MSG\.ini|/usr/lib/fwupgrade/Messages.ini|' \
    -e 's|Firmware/Brevane_FR\.lang|Firmware/Brevane_XX.lang|' | gzip -9n >"$doctored/fwupgrade.1.gz"
  mv "$doctored/fwupgrade.1.gz" "$doctored/usr/share/man/man1/fwupgrade.1.gz"
  faults=$(faults_of check_manual_page "$doctored")
  expect_fault "names /usr/lib/fwupgrade/Messages.ini, which the packages do not install" "$faults"
  expect_fault "does not name the pack Firmware/Brevane_FR.lang" "$faults"
  # With the licence back, the stale history shows.
  cp "$work/unpacked/fwupgrade/usr/share/doc/fwupgrade/copyright" "$doctored/usr/share/doc/fwupgrade/"
  expect_fault "the changelog's latest entry is 0.9.0" "$(faults_of check_docs "$doctored" fwupgrade)"
  rm -rf "$doctored"
}

check_relations
for name in "${packages[@]}"; do
  tree=$work/unpacked/$name
  check_fields "$name"
  check_dependencies "$name" "$(depends_names "$name")"
  check_required_files "$tree" "$name"
  check_nothing_else "$tree" "$name"
  check_no_firmware "$tree"
  check_owners "$name"
  check_docs "$tree" "$name"
done
check_no_firmware "$work/install"
check_curl_loaded
check_same_as_build_tree "$root"
check_program
check_launcher
check_desktop_entry
check_manual_page "$root"
check_apt_resolves
check_icons
check_the_checks
for name in "${packages[@]}"; do
  echo "$name Depends: $(field "$name" Depends)"
done
echo "fwupgrade Recommends: $(field fwupgrade Recommends)"
finish
