#!/usr/bin/env bash
# Installs what is missing, builds everything, and runs the whole test suite.
# Tests run in parallel, one per processor this process may use, unless CTEST_PARALLEL_LEVEL
# sets the number (CTest's own variable), e.g. CTEST_PARALLEL_LEVEL=2 ./test.sh.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
# The processors this process may use; nproc alone would follow OMP_NUM_THREADS, set below.
jobs="${CTEST_PARALLEL_LEVEL:-$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)}"
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1
exec ctest --test-dir build --output-on-failure --no-tests=error --timeout 600 -j"$jobs"
