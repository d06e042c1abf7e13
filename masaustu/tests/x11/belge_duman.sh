#!/usr/bin/env bash
# Smoke run of the real program with a document on its command line, under Xvfb: the title
# names the document, a screenshot (kept as a test artefact) shows the part at the view centre,
# WM_DELETE_WINDOW ends it with status 0. When xdotool and zenity are installed, the save
# dialog is also driven by keys: a typed path is written, Escape writes nothing.
#   belge_duman.sh PROGRAM KAPATICI KUTU_BELGESI CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
kutu_belgesi=$3
cikti=$4
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
hazirla
"$kutu_belgesi" "$ev/kutu.tvn" "Kutu belgesi"
xvfb_ile belge_duman_ic.sh "$program" "$kapatici" "$ev" "$cikti"
