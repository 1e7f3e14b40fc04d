#!/usr/bin/env bash
# Installs the Debian packages Kalvera builds and tests with. Quiet and quick when all are present.
# Each area lists its packages in scripts/packages/<area>.txt (blank-separated, # starts a comment);
# bench.txt is read only with --bench.
set -euo pipefail
cd "$(dirname "$0")"
pkgs=()
for f in packages/*.txt; do
  [ "$(basename "$f")" = "bench.txt" ] && [ "${1:-}" != "--bench" ] && continue
  while read -r line; do
    line=${line%%#*}
    for p in $line; do pkgs+=("$p"); done
  done <"$f"
done
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
