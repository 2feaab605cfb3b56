#!/usr/bin/env bash
# reader-desktop.sh CMD [ARG...]
#
# Runs CMD on a desktop as a screen reader sees it: an X server (Xvfb) with a
# window manager (openbox), a private D-Bus session with the accessibility
# bus, and Qt's accessibility bridge switched on. Everything it starts ends
# with it. Exits with CMD's exit code.
set -euo pipefail
if [ $# -eq 0 ]; then
  echo "usage: reader-desktop.sh CMD [ARG...]" >&2
  exit 2
fi
for tool in Xvfb openbox dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  if ! command -v "$tool" >/dev/null; then
    echo "reader-desktop.sh: $tool is missing (scripts/test installs it)" >&2
    exit 1
  fi
done

if [ -z "${FWU_READER_DESKTOP_INNER:-}" ]; then
  export FWU_READER_DESKTOP_INNER=1
  exec dbus-run-session -- "$0" "$@"
fi

pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

# The X server picks a free display and names it on the pipe.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
read -r -t 20 display <&"$displayfd" || { echo "reader-desktop.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"

openbox >/dev/null 2>&1 &
pids+=($!)

/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  if dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
    break
  fi
  sleep 0.1
done

export QT_QPA_PLATFORM=xcb QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
unset FWU_READER_DESKTOP_INNER
"$@"
