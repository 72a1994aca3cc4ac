#!/usr/bin/env bash
# The Debian package as a user's machine meets it. Builds it with
# scripts/package.sh (which fails on any lintian error), then checks the
# package's name and file name, its exact list of files, its dependencies,
# and the installed desktop entry, icons and metainfo with their validators.
# Usage: check_package.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
readonly app_id=io.github.tessarund.Tessarund
readonly icon_sizes=(16 32 48 64 128 256)

echo "=== package check ==="
deb=$("$root/scripts/package.sh")

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

version=$(sed -n 's/^project(Tessarund VERSION \([0-9.]*\) .*/\1/p' "$root/CMakeLists.txt")
arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
[ "$(basename "$deb")" = "tessarund_${version}_${arch}.deb" ] ||
    fail "file name $(basename "$deb"), expected tessarund_${version}_${arch}.deb"
[ "$(dpkg-deb -f "$deb" Package)" = tessarund ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version $(dpkg-deb -f "$deb" Version)"

# Every regular file, and nothing else: a stray or missing file fails.
expected_files=(
    ./usr/bin/Tessarund
    ./usr/lib/$multiarch/tessarund/tessarund-ola.so
    ./usr/share/applications/$app_id.desktop
    ./usr/share/doc/tessarund/changelog.gz
    ./usr/share/doc/tessarund/copyright
    ./usr/share/man/man1/Tessarund.1.gz
    ./usr/share/metainfo/$app_id.metainfo.xml
)
for size in "${icon_sizes[@]}"; do
    expected_files+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
listing=$(dpkg-deb -c "$deb")
actual_files=$(awk '$1 ~ /^-/ { print $6 }' <<< "$listing" | sort)
if [ "$actual_files" != "$(printf '%s\n' "${expected_files[@]}" | sort)" ]; then
    fail "the package's files differ"
    diff <(printf '%s\n' "${expected_files[@]}" | sort) <(echo "$actual_files") || true
fi
grep -q '^-rwxr-xr-x root/root .* \./usr/bin/Tessarund$' <<< "$listing" ||
    fail "usr/bin/Tessarund is not an executable owned by root"

# Depends: the Qt and C++ libraries found by dpkg-shlibdeps (with their
# versions), and the fonts and label templates the program reads.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
dependency() {  # the Depends entry for package $1, empty when there is none
    tr ',' '\n' <<< "$depends" | sed 's/^ *//' | awk -v name="$1" '$1 == name'
}
for package in libqt6widgets6 libqt6gui6 libqt6core6 libola1 libzip4 libstdc++6 libc6; do
    [[ "$(dependency "$package")" == "$package (>= "*")" ]] || fail "Depends has no versioned $package"
done
for package in fonts-liberation2 glabels-data; do
    [ "$(dependency "$package")" = "$package" ] || fail "Depends has no $package"
done

# The files as installed.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
desktop_file=$unpacked/usr/share/applications/$app_id.desktop
desktop-file-validate "$desktop_file" || fail "desktop-file-validate"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop_file")
[ -x "$unpacked/usr/bin/$exec_name" ] || fail "the desktop entry runs '$exec_name', which is not in /usr/bin"
[ "$(sed -n 's/^Icon=//p' "$desktop_file")" = "$app_id" ] || fail "the desktop entry's icon is not $app_id"
for size in "${icon_sizes[@]}"; do
    icon=$unpacked/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [[ "$(file -b "$icon")" == "PNG image data, $size x $size,"* ]] || fail "icon ${size}x$size: $(file -b "$icon")"
done
for binary in usr/bin/Tessarund usr/lib/$multiarch/tessarund/tessarund-ola.so; do
    [[ "$(file -b "$unpacked/$binary")" == *", stripped" ]] || fail "$binary is not stripped"
done
# The installed program finds its OLA module: reading a UID goes through it,
# and the order file's bad line is reported before any daemon is asked.
echo "not-a-uid" > "$unpacked/order.txt"
rdm_output=$("$unpacked/usr/bin/Tessarund" --rdm-assign --rdm-universe 1 --rdm-order "$unpacked/order.txt" \
    --start 1 --channels 1 2>&1) && fail "an order file without UIDs was taken"
[[ "$rdm_output" == *'not a UID: "not-a-uid"'* ]] || fail "the OLA module was not used: $rdm_output"

if [ "$failures" -ne 0 ]; then
    echo "FAIL: $failures package check(s) failed for $deb"
    exit 1
fi
echo "PASS: $deb"
