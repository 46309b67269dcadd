#!/usr/bin/env bash
# Builds a release of the program and makes its Debian package
# (quillfern_VERSION_ARCH.deb in build-package/). Dependencies are found by
# dpkg-shlibdeps from the libraries the program links.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh build-package -DCMAKE_BUILD_TYPE=Release >/dev/null
cd build-package
cpack -G DEB
ls -1 "$PWD"/quillfern_*.deb
