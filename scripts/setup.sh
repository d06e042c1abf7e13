#!/usr/bin/env bash
# Installs the Debian packages the project needs (only the missing ones), then configures the
# tree in Release with Ninja and builds the targets named as arguments, or everything without
# arguments.
#   scripts/setup.sh [TARGET...]
# The build runs as many jobs as Ninja chooses (processors + 2) unless CMAKE_BUILD_PARALLEL_LEVEL
# sets the number (CMake's own variable), e.g. CMAKE_BUILD_PARALLEL_LEVEL=4 ./test.sh.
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
if [ "$#" -gt 0 ]; then
    cmake --build build --target "$@"
else
    cmake --build build
fi
