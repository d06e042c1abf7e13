#!/usr/bin/env bash
# Smoke run of the real program, under Xvfb, against the stand-in service: the only job's
# document carries a name of 32 MiB. After "Aç ve çöz" the program keeps running, the window
# title shows the first 200 characters of the name and "…", the job's solve starts, and the
# program closes normally. Screenshots and the stand-in's request log are kept.
#   is_uzun_ad_duman.sh PROGRAM KAPATICI IS_YERLERI SAHTE_SUNUCU CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
is_yerleri=$3
arac=$4
cikti=$5
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
hazirla
env -u APPDATA HOME="$ev" "$is_yerleri" "$ev/kutu.tvn" "$ev/uzun.tvn" > "$ev/yerler.txt"
xvfb_ile is_uzun_ad_duman_ic.sh "$program" "$kapatici" "$arac" "$ev" "$cikti"
