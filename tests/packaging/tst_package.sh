#!/usr/bin/env bash
# The Debian package as an administrator gets it: built with CPack from the build tree, unpacked
# into a throwaway root and checked there: its files, its control data, lintian, the desktop and
# AppStream validators, a verification run of the installed program against orbid-sim, and the
# installed program's window under Xvfb with a branding folder, out of the task bar.
#
#   tst_package.sh <build dir> <source dir> <project version>
set -euo pipefail
build_dir=$1
source_dir=$2
project_version=$3

work=$(mktemp -d /tmp/velbrook-package-test.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
check() { echo "ok: $*"; }

# --- The package ------------------------------------------------------------------------------
(cd "$build_dir" && cpack --config CPackConfig.cmake -B "$work/out") > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$work"/out/velbrook-kiosk_*_amd64.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "no single package in $work/out: ${debs[*]}"
deb=${debs[0]}

version=$(dpkg-deb -f "$deb" Version)
[[ "$version" =~ ^${project_version//./\\.}\+git([0-9a-f]{8})$ ]] ||
  fail "version $version is not $project_version+git<revision>"
if git -C "$source_dir" rev-parse --git-dir > /dev/null 2>&1; then
  git -C "$source_dir" cat-file -e "${BASH_REMATCH[1]}^{commit}" 2>/dev/null ||
    fail "version $version names no revision of this repository"
fi
[[ "$(basename "$deb")" == "velbrook-kiosk_${version}_amd64.deb" ]] || fail "file name $(basename "$deb")"
check "package $(basename "$deb")"

# Dependencies: the shared libraries (dpkg-shlibdeps) and the package of every QML module that the
# kiosk's QML files import, found here from the module's qmldir.
depends=$(dpkg-deb -f "$deb" Depends)
has_dependency() { [[ ", $depends," == *", $1"[\ ,]* ]]; }
for library_package in libc6 libqt6core6 libqt6quick6 libplist3; do
  has_dependency "$library_package" || fail "Depends lacks $library_package (from the libraries): $depends"
done
qml_dir=$(qmake6 -query QT_INSTALL_QML)
imports=$(grep -rhoE '^import [A-Za-z][A-Za-z0-9.]*' "$source_dir/app/src" --include='*.qml' |
  cut -d' ' -f2 | grep -v '^Velbrook' | sort -u)
[[ -n "$imports" ]] || fail "found no QML imports in the sources"
for module in $imports; do
  owner=$(dpkg-query --search "$qml_dir/${module//.//}/qmldir" | cut -d: -f1)
  has_dependency "$owner" || fail "Depends lacks $owner, which holds the imported QML module $module: $depends"
done
check "Depends: $depends"

# --- Files, where they land -------------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root"
expected=$(cat <<LIST
etc/xdg/autostart/com.velbrook.kiosk2.desktop
opt/velbrook-kiosk/bin/velbrook-kiosk
opt/velbrook-kiosk/custom/README
opt/velbrook-kiosk/lib/libvelbrook-kiosk-app.so
usr/bin/velbrook-kiosk
usr/share/applications/com.velbrook.kiosk2.desktop
usr/share/doc/velbrook-kiosk/changelog.gz
usr/share/doc/velbrook-kiosk/copyright
$(for size in 128 16 22 24 256 32 48 64; do echo "usr/share/icons/hicolor/${size}x${size}/apps/com.velbrook.kiosk2.png"; done)
usr/share/icons/hicolor/scalable/apps/com.velbrook.kiosk2.svg
usr/share/lintian/overrides/velbrook-kiosk
usr/share/man/man1/velbrook-kiosk.1.gz
usr/share/metainfo/com.velbrook.kiosk2.metainfo.xml
LIST
)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort)
expected=$(LC_ALL=C sort <<< "$expected")
[[ "$actual" == "$expected" ]] || fail "installed files differ from the list:
$(diff <(echo "$expected") <(echo "$actual") || true)"
check "installed files (no simulator, benchmarks or tests)"

[[ -d "$root/opt/velbrook-kiosk/custom" ]] || fail "no branding folder"
[[ "$(readlink "$root/usr/bin/velbrook-kiosk")" == /opt/velbrook-kiosk/bin/velbrook-kiosk ]] ||
  fail "/usr/bin/velbrook-kiosk points to $(readlink "$root/usr/bin/velbrook-kiosk")"
for name in settings.json logo_image primary_color kiosk_app_name kiosk_app_logo_filename logo_image use_color_tray_icon; do
  grep -q "$name" "$root/opt/velbrook-kiosk/custom/README" || fail "the branding README does not name $name"
done
program=$root/opt/velbrook-kiosk/bin/velbrook-kiosk
[[ -x "$program" ]] || fail "the program is not executable"
runpath=$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[[ "$runpath" == '$ORIGIN/../lib' ]] || fail "RUNPATH is '$runpath'"
ldd "$program" | grep -q "libvelbrook-kiosk-app.so => $root/opt/velbrook-kiosk/bin/../lib/" ||
  fail "the program does not load its installed library: $(ldd "$program" | grep velbrook)"
for file in "$program" "$root/opt/velbrook-kiosk/lib/libvelbrook-kiosk-app.so"; do
  readelf -S "$file" | grep -q '\.debug_info' && fail "$file is not stripped"
done
for size in 16 22 24 32 48 64 128 256; do
  geometry=$(identify -format '%wx%h' "$root/usr/share/icons/hicolor/${size}x${size}/apps/com.velbrook.kiosk2.png")
  [[ "$geometry" == "${size}x${size}" ]] || fail "the ${size} px icon is $geometry"
done
man_page=$(MANWIDTH=100 man -l "$root/usr/share/man/man1/velbrook-kiosk.1.gz" 2>/dev/null)
for topic in --verify --silent "EXIT STATUS" VELBROOK_ORBID_PLIST /usr/local/etc/orbid.plist \
             kiosk.log kiosk.log.10 /opt/velbrook-kiosk/custom settings.json logo_image; do
  grep -qF -- "$topic" <<< "$man_page" || fail "the man page does not mention $topic"
done
check "program, library, branding folder, icons, man page"

# --- Validators --------------------------------------------------------------------------------
for entry in usr/share/applications/com.velbrook.kiosk2.desktop etc/xdg/autostart/com.velbrook.kiosk2.desktop; do
  output=$(desktop-file-validate "$root/$entry" 2>&1) || fail "desktop-file-validate $entry: $output"
  grep -E ': (error|warning):' <<< "$output" && fail "desktop-file-validate $entry: $output"
done
grep -qx 'Exec=velbrook-kiosk --silent' "$root/etc/xdg/autostart/com.velbrook.kiosk2.desktop" ||
  fail "the autostart entry does not start the kiosk"
for language in de fr; do
  grep -q "^Comment\[$language\]=" "$root/usr/share/applications/com.velbrook.kiosk2.desktop" ||
    fail "the desktop entry has no $language comment"
  grep -q "xml:lang=\"$language\"" "$root/usr/share/metainfo/com.velbrook.kiosk2.metainfo.xml" ||
    fail "the metainfo has no $language text"
done
output=$(appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/com.velbrook.kiosk2.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $output"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/com.velbrook.kiosk2.metainfo.xml" ||
  fail "the metainfo's release is not $version"
check "desktop entries and AppStream metainfo validate"

lintian --tag-display-limit 0 --display-info "$deb" > "$work/lintian.log" 2>&1 || true
sed 's/^/lintian: /' "$work/lintian.log"
grep -q '^E: ' "$work/lintian.log" && fail "lintian reports errors"
check "lintian: no errors"

# --- The installed program at work ----------------------------------------------------------------
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" && mkdir -m 700 "$XDG_RUNTIME_DIR"
"$build_dir/bin/orbid-sim" --port 0 > "$work/sim.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's/^orbid-sim: listening kiosk=\([0-9]*\).*/\1/p' "$work/sim.log")
  [[ -n "$port" ]] && break
  sleep 0.1
done
[[ -n "$port" ]] || fail "orbid-sim did not start: $(cat "$work/sim.log")"
cat > "$work/orbid.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>kioskPort</key><integer>$port</integer></dict></plist>
PLIST
export VELBROOK_ORBID_PLIST=$work/orbid.plist

status=0
env -u DISPLAY -u WAYLAND_DISPLAY "$program" --verify > "$work/verify.log" 2>&1 || status=$?
[[ $status -eq 0 ]] || fail "velbrook-kiosk --verify exited with $status: $(cat "$work/verify.log")"
grep -q 'INFO Kiosk - \[main\] Verify command sent' "$work/verify.log" || fail "no 'Verify command sent': $(cat "$work/verify.log")"
requests=$(grep '^kiosk: ' "$work/sim.log" || true)
[[ "$requests" == "kiosk: verifyReq" ]] || fail "orbid-sim received '$requests' instead of one verifyReq"
check "installed velbrook-kiosk --verify: exit 0, one verifyReq"

# The branding folder of the installed tree, with a logo and a colour no built-in asset uses. The
# program starts through a symbolic link, as /usr/bin/velbrook-kiosk starts it.
custom=$root/opt/velbrook-kiosk/custom
cat > "$custom/settings.json" <<'JSON'
{"primary_color": "#C2185B", "kiosk_app_name": "Branded Kiosk", "kiosk_app_logo_filename": "logo.svg"}
JSON
cat > "$custom/logo_image" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="48" viewBox="0 0 200 48">
  <rect width="200" height="48" fill="#00C853"/>
</svg>
SVG
mkdir "$work/bin"
ln -s "$program" "$work/bin/velbrook-kiosk"

Xvfb -displayfd 3 -nolisten tcp -screen 0 1440x900x24 3> "$work/display" 2> "$work/xvfb.log" &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
unset WAYLAND_DISPLAY
openbox --sm-disable > "$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

export QT_QPA_PLATFORM=xcb
"$work/bin/velbrook-kiosk" > "$work/kiosk.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do grep -q 'Connected to orbid' "$work/kiosk.log" && break; sleep 0.1; done
grep -q 'Connected to orbid' "$work/kiosk.log" || fail "the kiosk did not start: $(cat "$work/kiosk.log")"
sleep 1
xdotool search --onlyvisible --name 'Branded Kiosk' > /dev/null 2>&1 && fail "the kiosk showed its window at start"
# A second start, as from the menu, brings the running kiosk's window forward.
"$work/bin/velbrook-kiosk" >> "$work/kiosk.log" 2>&1 || fail "the second start failed: $(cat "$work/kiosk.log")"
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --onlyvisible --name '^Branded Kiosk$' 2>/dev/null | head -n 1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "no window titled with the branding's name: $(cat "$work/kiosk.log")"
count_colour() { convert "$work/screen.png" -fill black +opaque "$1" -fill white -opaque "$1" -format '%[fx:round(mean*w*h)]' info:; }
# The window draws once the catalogue has loaded: look again until it shows, for up to 30 s.
for _ in $(seq 1 30); do
  sleep 1
  import -window root "$work/screen.png"
  logo_pixels=$(count_colour '#00C853')
  brand_pixels=$(count_colour '#C2185B')
  [[ $logo_pixels -ge 2000 && $brand_pixels -ge 50 ]] && break
done
# Kept for a look at what the administrator gets.
cp "$work/screen.png" "$build_dir/package-test-screen.png"
[[ $logo_pixels -ge 2000 ]] || fail "the branding logo is not on screen ($logo_pixels pixels; build/package-test-screen.png)"
[[ $brand_pixels -ge 50 ]] || fail "the brand colour is not on screen ($brand_pixels pixels; build/package-test-screen.png)"
check "branding from the installed folder: title, logo ($logo_pixels px), colour ($brand_pixels px)"

state=$(xprop -id "$window" _NET_WM_STATE _NET_WM_WINDOW_TYPE)
grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<< "$state" || fail "the window is in the task bar: $state"
grep -q '_NET_WM_WINDOW_TYPE_NORMAL' <<< "$state" || fail "the window is not a normal window: $state"
check "the installed kiosk's window is kept out of the task bar"
