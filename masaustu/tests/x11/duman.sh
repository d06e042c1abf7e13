#!/usr/bin/env bash
# Smoke run of the real program under Xvfb: window title, size hints, icon and class, a
# screenshot kept as a test artefact with a pixel probe inside the left panel, and closing an
# unchanged document through the window manager's protocol (exit status 0).
#   duman.sh PROGRAM KAPATICI CIKTI_KLASORU
set -euo pipefail
program=$1
kapatici=$2
cikti=$3
mkdir -p "$cikti"
ev=$(mktemp -d)
trap 'rm -rf "$ev"' EXIT
# a fresh settings folder: the program starts orthographic with nothing stored
exec env -u APPDATA HOME="$ev" xvfb-run -a -s "-screen 0 1280x800x24" \
    bash "$(dirname "$0")/duman_ic.sh" "$program" "$kapatici" "$cikti"
