#!/usr/bin/env bash
# Installs what is missing, builds the desktop application and its geometry reader (nothing
# else: the tests and benchmarks are built by ./test.sh), and starts the application.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh masaustu tavrin-geometri-okuyucu
if [ ! -x build/masaustu/masaustu ]; then
    echo "Masaüstü uygulaması henüz derlenmiyor (build/masaustu/masaustu yok)." >&2
    exit 1
fi
exec build/masaustu/masaustu "$@"
