#!/usr/bin/env bash
# Builds the Debian package of a build tree, unpacks it into a scratch root as dpkg would
# install it, and plays the installed game headless from there: the package must carry
# everything the game reads, and the program must find it beside itself.
#
#   package_test.sh CPACK BUILD_DIR VERSION
set -euo pipefail
cpack=$1
build=$2
version=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/shieldclimb-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share
mkdir -p "$HOME"

if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    fail "cpack could not make the package"
fi
debs=("$work"/out/*.deb)
[ -f "${debs[0]}" ] || fail "cpack made no .deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libc6 libsdl2-2.0 libsdl2-ttf libsdl2-mixer libbullet libphysfs libsqlite3 libnettle libcurl4 libepoxy \
    libfontconfig fonts-dejavu-core fonts-noto-cjk libgl1 libegl1; do
    grep -q "\b$needed" <<<"$depends" || fail "Depends does not name $needed"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "package section is not games"

root=$work/root
dpkg -x "$deb" "$root"
app_id=org.shieldclimb.Shieldclimb
for f in usr/bin/shieldclimb usr/libexec/shieldclimb/shieldclimb-window \
    usr/share/shieldclimb/bundles/stage_tuto.zip usr/share/shieldclimb/bundles/stage_normal.zip \
    usr/share/shieldclimb/bundles/stage_hard.zip usr/share/shieldclimb/localization/localization.csv \
    "usr/share/shieldclimb/tables/Occupy Data.csv" \
    usr/share/applications/$app_id.desktop usr/share/metainfo/$app_id.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/shieldclimb.svg usr/share/doc/shieldclimb/README.md; do
    [ -f "$root/$f" ] || fail "the package lacks /$f"
done

# The game's folder holds what it reads and nothing of the build.
extra=$(cd "$root/usr/share/shieldclimb" && ls -A | grep -vx -e bundles -e tables -e localization || true)
[ -z "$extra" ] || fail "share/shieldclimb holds more than the assets: $extra"

# Each PNG icon is the size its folder names (width and height sit at bytes 16-23).
png_size() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", ($3 * 256 + $4), ($7 * 256 + $8) }'
}
for size in 48 64 128 256 512; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/shieldclimb.png
    [ -f "$icon" ] || fail "the package lacks the ${size} px icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "icon $icon is $(png_size "$icon")"
done
grep -q '<svg' "$root/usr/share/icons/hicolor/scalable/apps/shieldclimb.svg" || fail "the SVG icon is no SVG"

desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
grep -qx 'Exec=shieldclimb' "$root/usr/share/applications/$app_id.desktop" || fail "Exec line"
grep -qx 'Icon=shieldclimb' "$root/usr/share/applications/$app_id.desktop" || fail "Icon line"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "AppStream metadata"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the AppStream release is not $version"

game=$root/usr/bin/shieldclimb
"$game" --version | tee "$work/version.txt"
grep -Eq "^shieldclimb $version \(commit [0-9a-f]{7,}(-modified)?\)$|^shieldclimb $version \(commit unknown\)$" \
    "$work/version.txt" || fail "--version does not name the version and the commit"

"$game" --data-dir "$work/data" levels check --rule-only >"$work/levels.txt" 2>"$work/levels.err" || {
    cat "$work/levels.txt" "$work/levels.err" >&2
    fail "the installed levels check failed"
}
cat "$work/levels.txt"
grep -qF "Assets from $root/usr/share/shieldclimb" "$work/levels.err" || {
    cat "$work/levels.err" >&2
    fail "the installed program did not read the installed assets"
}

"$game" --data-dir "$work/data" sim --stage 1 --input bot --json >"$work/sim.json" 2>"$work/sim.err" || {
    cat "$work/sim.json" "$work/sim.err" >&2
    fail "the installed sim failed"
}
cat "$work/sim.json"
grep -q '"result":"clear"' "$work/sim.json" || fail "the installed sim did not clear stage 1"
grep -q '"next_stage":2' "$work/sim.json" || fail "the installed sim did not advance the stage"
# The installed program hands the window's commands to the window program it was packed with.
"$game" play --help >"$work/play_help.txt" 2>&1 || { cat "$work/play_help.txt" >&2; fail "play --help"; }
grep -q -- "--quit-after" "$work/play_help.txt" || {
    cat "$work/play_help.txt" >&2
    fail "play was not handed to the installed window program"
}
echo "package test passed"
