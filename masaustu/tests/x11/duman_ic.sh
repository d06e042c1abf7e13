#!/usr/bin/env bash
# The part of duman.sh that runs inside the X server.
# Checks: title, size hints, icon, class, screenshot and left-panel colour, no busy loop while
# idle, exit status 0 after WM_DELETE_WINDOW.
set -uo pipefail
program=$1
kapatici=$2
cikti=$3
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"

baslat "$program"

# the first frames replace the creation title
beklenen='_NET_WM_NAME(UTF8_STRING) = "Adsız — Tavrin CAD"'
baslik_tutar() { [ "$(xprop -id "$pencere" _NET_WM_NAME)" = "$beklenen" ]; }
olana_kadar baslik_tutar
ad=$(xprop -id "$pencere" _NET_WM_NAME)
[ "$ad" = "$beklenen" ] || basarisiz "başlık: $ad"

ipuclari=$(xprop -id "$pencere" WM_NORMAL_HINTS)
grep -q "program specified minimum size: 800 by 500" <<< "$ipuclari" ||
    basarisiz "en küçük boyut: $ipuclari"

simge=$(xprop -id "$pencere" -notype 32c _NET_WM_ICON | head -c 200)
grep -Eq '= 64, 64,' <<< "$simge" || basarisiz "simge: $simge"

sinif=$(xprop -id "$pencere" WM_CLASS)
grep -q '"Tavrin CAD"' <<< "$sinif" || basarisiz "WM_CLASS: $sinif"

# a few frames later the screen holds the panels (checked on screenshots until they hold, so
# that frames a loaded machine draws late are waited for)
resim="$cikti/ekran.png"
yakin() { [ $(( $1 > $2 ? $1 - $2 : $2 - $1 )) -le 2 ]; }
renk_yakin() {  # y r g b
    read -r _ pr pg pb <<< "$(awk -v y="$1" '$1 == y' <<< "$sutun")"
    { [ -n "$pr" ] && [ $(( pr > $2 ? pr - $2 : $2 - pr )) -le 3 ] &&
      [ $(( pg > $3 ? pg - $3 : $3 - pg )) -le 3 ] && [ $(( pb > $4 ? pb - $4 : $4 - pb )) -le 3 ]; } ||
        basarisiz "görünüm rengi y=$1: $pr,$pg,$pb (beklenen $2,$3,$4)"
}
ekrani_denetle() {
    import -window root "$resim"
    piksel=$(convert "$resim" -format \
        '%[fx:int(255*p{20,300}.r)],%[fx:int(255*p{20,300}.g)],%[fx:int(255*p{20,300}.b)]' info:)
    IFS=, read -r r g b <<< "$piksel"
    { yakin "$r" 243 && yakin "$g" 244 && yakin "$b" 247; } || basarisiz "sol panel rengi: $piksel"

    # the 3D view of the empty document: the background gradient and the dark start hint. Its
    # borders are found on a column just left of the help text, from the middle of the window.
    sutun=$(convert "$resim" -crop 1x800+245+0 txt:- |
        awk -F'[ ,:()]+' 'NR > 1 { print $2, $3, $4, $5 }')
    ust=$(awk '$1 < 400 && $2 < 190 { u = $1 } END { print u + 1 }' <<< "$sutun")
    alt=$(awk '$1 > 400 && $2 < 190 { print $1 - 1; exit }' <<< "$sutun")
    renk_yakin $(( ust + 1 )) 208 216 228
    renk_yakin $(( alt - 1 )) 246 247 250
    orta_y=$(( (ust + alt) / 2 ))
    koyu=$(convert "$resim" -crop 160x20+560+$(( orta_y - 10 )) txt:- |
        awk -F'[ ,:()]+' 'NR > 1 && $3 < 150 && $3 - $4 < 20 && $4 - $3 < 20 && $5 - $3 < 20 { n++ }
                          END { print n + 0 }')
    [ "$koyu" -ge 20 ] || basarisiz "görünümün ortasında ipucu yazısı yok ($koyu koyu piksel)"
}
tutana_kadar ekrani_denetle
echo "Ekran görüntüsü: $resim"

bosta_denetle "boşta işlemci kullanımı"

kapat_ve_bitir
