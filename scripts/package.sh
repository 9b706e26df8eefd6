#!/usr/bin/env bash
# Builds the Debian package kalvung-aktuell_<version>_<architecture>.deb into the top folder: a build
# of its own in build-package (without tests and benchmarks, with Debian's hardening flags), then
# CPack. Installs the missing Debian packages when run as root (those of scripts/deps.sh and what
# packaging needs). Then checks the package: the files it must hold, the desktop entry and the
# AppStream metainfo where their checkers are installed, and lintian's errors where lintian is.
# Arguments go to cmake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
packages=(dpkg-dev file)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (${missing[*]}); run this as root or install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${missing[@]}" || { apt-get update -q && apt-get install -y -q "${missing[@]}"; }
fi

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

# What the package must hold.
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
required=(./usr/bin/kalvung-aktuell
          ./usr/lib/kalvung-aktuell/Kalvung-aktuell
          ./usr/lib/kalvung-aktuell/vexlo_pdfoutline
          ./usr/lib/kalvung-aktuell/vexlo_pdftext
          ./usr/lib/kalvung-aktuell/vexlo_colors_scheme_2024.skinres
          ./usr/lib/kalvung-aktuell/translations/qtbase_de.qm
          ./usr/share/icons/hicolor/scalable/apps/kalvung-aktuell.svg
          ./usr/share/man/man1/kalvung-aktuell.1.gz
          ./usr/share/doc/kalvung-aktuell/copyright
          ./usr/share/doc/kalvung-aktuell/changelog.gz)
for size in 16 32 48 64 128 256; do
  required+=("./usr/share/icons/hicolor/${size}x${size}/apps/kalvung-aktuell.png")
done
for doc in bw1 by1 bln1 bbg1 brem1 hh1 hs1 mv1 ns1 nw1 rp1 saa1 sa1 lsa1 sh1 th1; do
  required+=("./usr/lib/kalvung-aktuell/Gesetze/$doc.pdf")
done
status=0
for f in "${required[@]}"; do
  grep -qxF "$f" <<<"$contents" || { echo "Missing in the package: $f" >&2; status=1; }
done
grep -qE '^\./usr/share/applications/[^/]+\.desktop$' <<<"$contents" || { echo "No desktop entry in the package" >&2; status=1; }
grep -qE '^\./usr/share/metainfo/[^/]+\.metainfo\.xml$' <<<"$contents" || { echo "No metainfo in the package" >&2; status=1; }

# The desktop entry and the metainfo as the package holds them. The maker's web site is not
# asked for: whether it answers says nothing about the package.
check=$(mktemp -d)
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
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
