#!/usr/bin/env bash
# Smoke run of the real program under Xvfb: window title, size hints, icon and class, a
# screenshot kept as a test artefact with a pixel probe inside the left panel, and closing an
# unchanged document through the window manager's protocol (exit status 0).
#   duman.sh PROGRAM KAPATICI CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
cikti=$3
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
hazirla
xvfb_ile duman_ic.sh "$program" "$kapatici" "$cikti"
