#!/usr/bin/env bash
# Smoke run of the real program under Xvfb: fast typing into a number field. A document with
# one analysis is opened and the analysis's definitions shown; then 20 times one xdotool
# command clicks the "Yoğunluk" field, types a new value, presses Enter and then Ctrl+S, with no
# delay between the keys. Every value must reach the saved document (a lost Enter
# leaves the field in text mode, where Ctrl+S does nothing). Then 20 times a new box from the
# toolbar whose three size fields are filled in one command, click after click, then "Tamam"
# and Ctrl+S: every box must reach the saved document with its three values. Closing ends the
# program with status 0 and nothing on standard error.
#   yazma_duman.sh PROGRAM KAPATICI YAZMA_BELGESI CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
yazma_belgesi=$3
cikti=$4
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
hazirla
env -u APPDATA -u XDG_CONFIG_HOME HOME="$ev" "$yazma_belgesi" hazirla "$ev/yazma.tvn" \
    > "$ev/yerler.txt"
xvfb_ile yazma_duman_ic.sh "$program" "$kapatici" "$yazma_belgesi" "$ev" "$cikti"
