#!/usr/bin/env bash
# Smoke run of remote jobs in the real program, under Xvfb, against the stand-in service (the
# demo tool) holding one job "Kutu analizi" for analysis 3 of a box document: sign in through
# the simulated browser; "Analiz" → "Sunucudaki çözüm istekleri…" lists the job; "Aç ve çöz"
# downloads, opens and solves it, the result is shown (its legend found in the screenshot); the
# solved document is uploaded and the confirmation shown; the list then shows the job solved.
# Screenshots of each stage and the stand-in's request log are kept as test artefacts.
#   is_duman.sh PROGRAM KAPATICI IS_YERLERI SAHTE_SUNUCU CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
is_yerleri=$3
arac=$4
cikti=$5
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
hazirla
env -u APPDATA -u XDG_CONFIG_HOME HOME="$ev" "$is_yerleri" "$ev/kutu.tvn" > "$ev/yerler.txt"
xvfb_ile is_duman_ic.sh "$program" "$kapatici" "$arac" "$ev" "$cikti"
