#!/bin/sh
# Installs the tools that check the Debian package and its desktop files
# (make package-check, and the package test when they are present).
set -eu
exec "$(dirname "$0")/apt-install.sh" dpkg-dev file fakeroot desktop-file-utils appstream lintian gzip bash-completion
