#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
# The processors this process may use; nproc alone would follow OMP_NUM_THREADS, set below.
jobs="$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)"
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
exec ctest --test-dir build --output-on-failure --no-tests=error --timeout 600 -j"$jobs"
