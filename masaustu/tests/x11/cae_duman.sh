#!/usr/bin/env bash
# Smoke run of the real program with the analysis workbench, under Xvfb: a cantilever document
# with a solved analysis A and a long analysis B. A's row opens the results tab with its legend
# (the twelve band colours checked in a screenshot, kept as a test artefact) and the program then
# idles; B's row and "▶ Çöz" start a solve on the thread "cae-cozum"; closing the window through
# the window manager's protocol while it runs ends the program with status 0 and nothing on
# standard error.
#   cae_duman.sh PROGRAM KAPATICI KONSOL_BELGESI CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
konsol_belgesi=$3
cikti=$4
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
hazirla
env -u APPDATA -u XDG_CONFIG_HOME HOME="$ev" "$konsol_belgesi" "$ev/konsol.tvn" > "$ev/yerler.txt"
xvfb_ile cae_duman_ic.sh "$program" "$kapatici" "$ev" "$cikti"
