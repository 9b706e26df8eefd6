#!/usr/bin/env bash
# Builds the Debian package kalvung-aktuell_<version>_<architecture>.deb into the top folder: a build
# of its own in build-package (without tests and benchmarks, with Debian's hardening flags), then
# CPack. Installs the missing Debian packages when run as root (those of scripts/deps.sh and what
# packaging needs). Then checks the package: the files it must hold (packaging/CheckLayout.cmake), the desktop entry and the
# AppStream metainfo where their checkers are installed, and lintian's errors where lintian is.
# Arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh dpkg-dev file

# Debian's hardening flags; CMake reads them when it first configures the folder.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVEXLO_BUILD_TESTS=OFF -DVEXLO_BUILD_BENCH=OFF "$@"
cmake --build build-package
rm -f build-package/kalvung-aktuell_*.deb
(cd build-package && cpack -G DEB)
deb=$(ls build-package/kalvung-aktuell_*.deb)
rm -f kalvung-aktuell_*.deb
cp "$deb" .
deb=$(basename "$deb")

# The package's files, unpacked, and its desktop entry and metainfo as it holds them. The maker's
# web site is not asked for: whether it answers says nothing about the package.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
status=0
cmake -DROOT="$check" -P packaging/CheckLayout.cmake || status=1
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$check"/usr/share/applications/*.desktop || status=1
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml || status=1
fi
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || status=1
fi
[ $status -eq 0 ] && echo "Package: $PWD/$deb"
exit $status
