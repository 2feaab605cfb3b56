# Shared by scripts/test and scripts/demo: installs what the build needs and builds.
# shellcheck shell=bash

FWU_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
FWU_BUILD=${FWU_BUILD:-$FWU_ROOT/build}

# Debian packages the project builds, tests and runs with.
FWU_PACKAGES=(
  build-essential cmake ninja-build pkg-config dpkg-dev
  qt6-base-dev libcurl4-openssl-dev libcpp-httplib-dev libssl-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-liberation2 fonts-dejavu-core
  iproute2 util-linux curl
  # The desktop as users have it: X server, window manager, Wayland compositor,
  # real input, the accessibility bus, a desktop firewall, the package checker.
  xvfb xauth x11-apps openbox xdotool weston qt6-wayland
  dbus dbus-x11 at-spi2-core python3-gi gir1.2-atspi-2.0 python3-pyatspi
  nftables lintian
  # Checkers of the packages' files: the desktop entry, the firewalld service.
  desktop-file-utils python3-firewall
)

fwu_missing_packages() {
  local missing=() p
  for p in "${FWU_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  echo "${missing[@]}"
}

fwu_install_dependencies() {
  local missing
  missing=$(fwu_missing_packages)
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing: $missing" >&2
    echo "Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    echo "then run this command again." >&2
    exit 1
  fi
  echo "Installing: $missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get -o DPkg::Lock::Timeout=600 update -qq
  # shellcheck disable=SC2086
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends $missing
}

fwu_build() {
  local jobs
  jobs=$(nproc)
  cmake -S "$FWU_ROOT" -B "$FWU_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$FWU_BUILD" -j "$jobs"
}
