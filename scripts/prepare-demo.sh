#!/usr/bin/env bash
# Lays out a demo program folder for `make run`: the program's folders, the demo catalogues of the contact
# road (demo/kataloge), the data folder's tables with the company record and the demo administrator.
set -euo pipefail
build=$1; dir=$2
mkdir -p "$dir/daten" "$dir/temp" "$dir/rechnungen"
if [ -d demo/programmordner ]; then cp -rn demo/programmordner/. "$dir/" 2>/dev/null || true; fi
# the catalogues first: the folder tool adds its few EBM rows only to an empty catalogue
"$build/src/contacts/kalvera-demokataloge" "$dir" demo/kataloge
"$build/src/frame/app/kalvera-demoordner" "$dir"
# the invoice and letter templates of the demo practice (kept when the folder has its own)
"$build/src/billing/kalvera-demovorlagen" "$dir"
