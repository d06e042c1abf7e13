#!/usr/bin/env bash
# Without a display the program writes one line on standard error and exits with status 1.
#   ekransiz.sh PROGRAM
set -uo pipefail
ev=$(mktemp -d)
trap 'rm -rf "$ev"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u APPDATA -u XDG_CONFIG_HOME HOME="$ev" "$1" > "$ev/out" 2> "$ev/err"
durum=$?
hata=0
[ "$durum" -eq 1 ] || { echo "BAŞARISIZ: çıkış durumu $durum" >&2; hata=1; }
printf 'Error: X11: The DISPLAY environment variable is missing\n' > "$ev/beklenen"
cmp -s "$ev/err" "$ev/beklenen" || { echo "BAŞARISIZ: standart hata:" >&2; cat "$ev/err" >&2; hata=1; }
[ -s "$ev/out" ] && { echo "BAŞARISIZ: standart çıktı boş değil" >&2; hata=1; }
[ -e "$ev/.config/TavrinCAD" ] && { echo "BAŞARISIZ: ayar klasörü oluşturuldu" >&2; hata=1; }
exit "$hata"
