#!/usr/bin/env bash
# The kiosk on a virtual display with the real accessibility bus, driven as a screen reader drives
# it: the "Install" of the "Code Editor" list item is pressed through its AT-SPI action, the install
# request must reach orbid-sim, and the success message must be readable on the bus.
# Arguments: the build folder and the source folder. Exit 77 (skipped) only when the bus client
# itself is missing, which scripts/setup installs.
set -euo pipefail
build_dir=$1
source_dir=$2
python=/usr/bin/python3 # Debian's, which has the GObject bindings

if ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0"); from gi.repository import Atspi' 2>/dev/null; then
  echo "tst_screen_reader: SKIP: python3-gi with gir1.2-atspi-2.0 is not installed (scripts/setup installs it)"
  exit 77
fi

work=$(mktemp -d /tmp/velbrook-a11y.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "tst_screen_reader: FAIL: $*" >&2
  echo "--- orbid-sim" >&2; tail -n 20 "$work/sim.log" >&2 || true
  echo "--- kiosk" >&2; tail -n 20 "$work/kiosk.log" >&2 || true
  exit 1
}

export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build_dir/bin/orbid-sim" --port 0 --catalogue "$source_dir/tests/home/home.json" > "$work/sim.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^orbid-sim: listening kiosk=\([0-9]*\).*/\1/p' "$work/sim.log")
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "orbid-sim did not start"
cat > "$work/orbid.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>kioskPort</key><integer>$port</integer></dict></plist>
PLIST
export VELBROOK_ORBID_PLIST=$work/orbid.plist

Xvfb -displayfd 3 -nolisten tcp -screen 0 1440x900x24 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0

# A private session bus: the accessibility bus is started on it by D-Bus activation.
cat > "$work/session.sh" <<SESSION
set -euo pipefail
"$build_dir/bin/velbrook-kiosk" > "$work/kiosk.log" 2>&1 &
echo \$! > "$work/kiosk.pid"
for _ in \$(seq 1 300); do grep -q 'Connected to orbid' "$work/kiosk.log" && break; sleep 0.1; done
grep -q 'Connected to orbid' "$work/kiosk.log" || { echo "the kiosk did not connect" >&2; exit 1; }
# A second start, as from the menu, brings the window forward.
"$build_dir/bin/velbrook-kiosk" >> "$work/kiosk.log" 2>&1
status=0
"$python" "$source_dir/tests/e2e/screen_reader_client.py" "$work/sim.log" || status=\$?
kill \$(cat "$work/kiosk.pid") 2>/dev/null || true
exit \$status
SESSION
dbus-run-session -- bash "$work/session.sh" || fail "the screen-reader client failed"
echo "tst_screen_reader: PASS"
