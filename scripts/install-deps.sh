#!/usr/bin/env bash
# Installs the Debian packages Kalvera builds and tests with. Quiet and quick when all are present.
set -euo pipefail
pkgs=(build-essential cmake pkg-config qt6-base-dev libgl-dev libsqlite3-dev libsodium-dev zlib1g-dev
      libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgd-dev libx11-dev)
if [ "${1:-}" = "--bench" ]; then pkgs+=(libqalculate-dev); fi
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
