#!/usr/bin/env bash
# Installs the Debian packages the project needs (only the missing ones),
# then configures and builds the whole tree in Release with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
while IFS= read -r line; do
    pkg="${line%%#*}"
    pkg="$(echo "$pkg" | tr -d '[:space:]')"
    [ -n "$pkg" ] || continue
    status="$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)"
    [ "$status" = "installed" ] || missing+=("$pkg")
done < debian-packages.txt

if [ "${#missing[@]}" -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Eksik paketler var (${missing[*]}); kurmak için root olarak çalıştırın." >&2
        exit 1
    fi
    echo "Eksik paketler kuruluyor: ${missing[*]}"
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build
