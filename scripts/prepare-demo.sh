#!/usr/bin/env bash
# Lays out a demo program folder for `make run`: the program's folders, the data folder's tables with the
# company record and the demo administrator, and the demo catalogues.
set -euo pipefail
build=$1; dir=$2
mkdir -p "$dir/daten" "$dir/temp" "$dir/rechnungen"
if [ -d demo ]; then cp -rn demo/. "$dir/" 2>/dev/null || true; fi
"$build/src/frame/kalvera-demoordner" "$dir"
