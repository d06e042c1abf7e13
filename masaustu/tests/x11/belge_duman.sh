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
mkdir -p "$cikti"
ev=$(mktemp -d)
trap 'rm -rf "$ev"' EXIT
"$kutu_belgesi" "$ev/kutu.tvn" "Kutu belgesi"
exec env -u APPDATA HOME="$ev" xvfb-run -a -s "-screen 0 1280x800x24" \
    bash "$(dirname "$0")/belge_duman_ic.sh" "$program" "$kapatici" "$ev" "$cikti"
