# Helpers shared by the package test scripts.
# shellcheck shell=bash

failures=0

# fail MESSAGE: records a failure and goes on, so one run lists every fault.
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# die MESSAGE: a fault that leaves nothing further to check.
die() {
  echo "FAIL: $*" >&2
  exit 1
}

finish() {
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# The packages one build makes: the command line, and the wizard that depends on it.
# shellcheck disable=SC2034
packages=(fwupgrade-cli fwupgrade)

# package_file WORK NAME: the one package NAME that cpack left in WORK/out.
package_file() {
  local work=$1 name=$2 found
  found=$(find "$work/out" -maxdepth 1 -name "${name}_*.deb" -print)
  [ -n "$found" ] || die "no ${name}_*.deb in $work/out (did package_build run?)"
  [ "$(printf '%s\n' "$found" | wc -l)" -eq 1 ] || die "more than one $name package in $work/out: $found"
  printf '%s\n' "$found"
}

# ini_value FILE SECTION KEY: the value as the program's profile reader sees
# it (section and key without regard to case, blanks around the value dropped).
ini_value() {
  awk -v section="$2" -v key="$3" '
    BEGIN { section = tolower(section); key = tolower(key) }
    { sub(/\r$/, "") }
    /^[ \t]*\[/ { line = $0; gsub(/^[ \t]*\[|\][ \t]*$/, "", line); current = tolower(line); next }
    current == section && index($0, "=") {
      name = substr($0, 1, index($0, "=") - 1); gsub(/^[ \t]+|[ \t]+$/, "", name)
      if (tolower(name) == key) {
        value = substr($0, index($0, "=") + 1); gsub(/^[ \t]+|[ \t]+$/, "", value)
        print value; exit
      }
    }' "$1"
}

# The program writes paths with backslashes; the file system wants slashes.
# shellcheck disable=SC1003
to_slashes() { tr '\\' /; }
