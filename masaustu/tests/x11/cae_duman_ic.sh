#!/usr/bin/env bash
# The part of cae_duman.sh that runs inside the X server. The places to click come from
# yerler.txt, written by konsol_belgesi from headless frames of the same document.
set -uo pipefail
program=$1
kapatici=$2
ev=$3
cikti=$4
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"

read -r BL BT <<< "$(yer LEJANT)"

baslat "$program" "$ev/konsol.tvn"
baslik_tutar() { xprop -id "$pencere" _NET_WM_NAME | grep -q '"Konsol — Tavrin CAD"'; }
olana_kadar baslik_tutar
sleep 1

# A: the results tab and its legend, twelve 20-point blocks from dark red down to dark blue
# (checked on screenshots until they hold, so that a frame a loaded machine draws late is
# waited for)
tikla A
resim="$cikti/sonuc.png"
beklenen=(127,0,0 220,0,0 255,57,0 255,150,0 255,243,0 173,255,81 81,255,173 0,243,255
          0,150,255 0,57,255 0,0,220 0,0,127)
x=$(( BL + 11 ))
lejanti_denetle() {
    import -window root "$resim"
    for j in $(seq 0 11); do
        for dy in 4 10 16; do
            y=$(( BT + 20 * j + dy ))
            bicim="%[fx:int(255*p{$x,$y}.r+0.5)],%[fx:int(255*p{$x,$y}.g+0.5)]"
            p=$(convert "$resim" -format "$bicim,%[fx:int(255*p{$x,$y}.b+0.5)]" info:)
            IFS=, read -r r g b <<< "$p"
            IFS=, read -r er eg eb <<< "${beklenen[$j]}"
            if [ "$(fark "$r" "$er")" -gt 2 ] || [ "$(fark "$g" "$eg")" -gt 2 ] ||
               [ "$(fark "$b" "$eb")" -gt 2 ]; then
                basarisiz "lejant bandı $j (y=$y): $p, beklenen ${beklenen[$j]}"
            fi
        done
    done
}
tutana_kadar lejanti_denetle
echo "Ekran görüntüsü: $resim"

# idle on the results tab: no continuous frames
bosta_denetle "sonuç sekmesinde boşta işlemci kullanımı"

# Whether the program has its solve thread. The thread names are read whole before they are
# searched: a pipe into "grep -q" would end the reader early, and under pipefail its SIGPIPE (or a
# worker thread that ended while the names were read) would count as "no solve thread".
cozum_suruyor() {
    local adlar
    adlar=$(cat /proc/"$pid"/task/*/comm 2>/dev/null || true)
    grep -qx cae-cozum <<< "$adlar"
}

# B: its definitions tab, "▶ Çöz", the solve thread
tikla B
tikla COZ
olana_kadar cozum_suruyor || basarisiz "\"cae-cozum\" iş parçacığı yok"
import -window root "$cikti/cozum.png"

# closing while the solve runs: status 0 within 10 s, nothing on standard error
cozum_suruyor ||
    basarisiz "çözüm kapatmadan önce bitti: B'nin ağı çok kısa sürdü"
kapat_ve_bitir sessiz
