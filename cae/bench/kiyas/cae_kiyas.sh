#!/bin/sh
# Runs the side-by-side comparison three times (take the best of the three), on a quiet
# machine. Arguments go to cae_kiyas, e.g.  cae/bench/kiyas/cae_kiyas.sh --durum kiris-50x6x6-statik
# The tool is looked for in $CAE_KIYAS, else in build/cae/cae_kiyas.
set -eu
arac=${CAE_KIYAS:-build/cae/cae_kiyas}
if [ ! -x "$arac" ]; then
    echo "cae_kiyas bulunamadı ($arac): önce projeyi derleyin" >&2
    exit 1
fi
ek=""
if ! command -v ccx >/dev/null 2>&1; then
    echo "ccx bulunamadı: yan yana karşılaştırma için calculix-ccx paketi kurulmalı; yalnız bizim çözümümüz ölçülüyor."
    ek="--yalniz-biz"
fi
for tur in 1 2 3; do
    echo "== çalıştırma $tur"
    "$arac" $ek "$@"
done
