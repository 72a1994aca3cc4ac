#!/usr/bin/env bash
# Makes the Debian package: installs what is missing, builds Tessarund for
# release in build-package/ (or $TESSARUND_PACKAGE_BUILD_DIR) with Debian's
# compiler and linker flags, packs tessarund_<version>_<arch>.deb with CPack,
# and checks it with lintian, failing on any error. The package's path is the
# only thing printed on standard output; all else goes to standard error.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${TESSARUND_PACKAGE_BUILD_DIR:-$root/build-package}
exec 3>&1 1>&2

"$root/scripts/install-deps.sh"

# Debian's flags with all of its hardening (stack protector, fortify, relro,
# bind now), as lintian looks for in a packaged program. Given on the command
# line, so that a build folder made earlier takes them too.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# The /usr prefix gives Debian's multiarch library folder, where the OLA module goes.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DTESSARUND_BENCH=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  -DCMAKE_MODULE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$build_dir"

rm -f "$build_dir"/tessarund_*.deb
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$build_dir"
debs=("$build_dir"/tessarund_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: CPack made no single tessarund_*.deb"; exit 1; }

echo "=== lintian ==="
lintian --fail-on error --display-level ">=warning" "${debs[0]}"
echo "${debs[0]}" >&3
