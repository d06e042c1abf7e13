#!/usr/bin/env bash
# Installs what is missing, builds, and starts the desktop application.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
if [ ! -x build/masaustu/masaustu ]; then
    echo "Masaüstü uygulaması henüz derlenmiyor (build/masaustu/masaustu yok)." >&2
    exit 1
fi
exec build/masaustu/masaustu "$@"
