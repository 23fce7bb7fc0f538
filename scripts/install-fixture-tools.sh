#!/bin/sh
# Writers used only to regenerate the committed test workbooks; the build
# and the tests do not need them.
set -eu
exec "$(dirname "$0")/apt-install.sh" libreoffice-calc-nogui python3-xlsxwriter python3-openpyxl python3-xlwt zip gnumeric
