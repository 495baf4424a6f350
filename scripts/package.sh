#!/usr/bin/env bash
# Makes the Debian package build/petariko_<version>_<arch>.deb from the program's build in
# build/ (the same build as run.sh's), its library dependencies worked out from the binary. One
# line a step; the output of apt, the build and the packaging goes to build/package.log.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/setup_lib.sh
source scripts/setup_lib.sh

log=build/package.log
mkdir -p build
: >"$log"

# dpkg-shlibdeps (in build-essential's dpkg-dev) tells the libraries, and CPack needs file(1).
install_missing_packages scripts/packages-run.txt file
step "Configuring build/" configure_build
step "Building the program" cmake --build build --target petariko petariko_files
rm -f build/petariko_*.deb
step "Making the package" bash -c 'cd build && cpack -G DEB'
package=$(ls build/petariko_*.deb)
echo "The package: $package"
echo "Install it with: sudo apt install ./$package"
