#!/usr/bin/env bash
# The part of yazma_duman.sh that runs inside the X server. The places to click come from
# yerler.txt, written by yazma_belgesi from headless frames of the same document.
set -uo pipefail
program=$1
kapatici=$2
yazma_belgesi=$3
ev=$4
cikti=$5
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"
rm -f "$cikti"/deneme_*.png

belge="$ev/yazma.tvn"
baslat "$program" "$belge"
baslik_tutar() { xprop -id "$pencere" _NET_WM_NAME | grep -q '"Yazma — Tavrin CAD"'; }
olana_kadar baslik_tutar
sleep 1
tikla ANALIZ
sleep 1

read -r x y <<< "$(yer ALAN)"
gecen=0
for i in $(seq 20); do
    deger=$(( 1000 + 37 * i ))
    # the click, the digits, Enter and Ctrl+S in one command, without delay between the keys
    # ("type" would take every later argument as text)
    xdotool mousemove "$x" "$y" click 1 key --delay 0 $(echo "$deger" | sed 's/./& /g') \
        Return ctrl+s
    # read until the value is there, for at most 20 s (a loaded machine saves late)
    okunan=""
    son=$((SECONDS + 20))
    while :; do
        okunan=$("$yazma_belgesi" oku "$belge" 2>/dev/null)
        [ "$okunan" = "$deger" ] || [ "$SECONDS" -ge "$son" ] && break
        sleep 0.1
    done
    if [ "$okunan" = "$deger" ]; then
        gecen=$(( gecen + 1 ))
    else
        basarisiz "deneme $i: yazılan $deger, belgede $okunan"
        import -window root "$cikti/deneme_$i.png"
        # leave text mode for the next try
        xdotool key Escape
        sleep 0.5
    fi
done
echo "$gecen / 20 değer belgeye ulaştı"

# The box form, field after field: 20 times a new box from the toolbar, then one command clicks
# each of the three size fields in turn with its value and Enter, then "✔ Tamam" and Ctrl+S.
# The clicks come faster than frames; every value must reach its own field.
tiklama() { read -r x y <<< "$(yer "$1")"; echo mousemove "$x" "$y" click 1; }
rakamlar() { echo "$1" | sed 's/./& /g'; }
gecen=0
for i in $(seq 20); do
    en=$(( 100 + i )) boy=$(( 200 + i )) yukseklik=$(( 300 + i ))
    tikla KUTU
    # shellcheck disable=SC2046
    xdotool $(tiklama EN) key --delay 0 $(rakamlar $en) Return \
        $(tiklama BOY) key --delay 0 $(rakamlar $boy) Return \
        $(tiklama YUKSEKLIK) key --delay 0 $(rakamlar $yukseklik) Return \
        $(tiklama TAMAM) key --delay 0 ctrl+s
    beklenen="$en $boy $yukseklik"
    okunan=""
    son=$((SECONDS + 20))
    while :; do
        okunan=$("$yazma_belgesi" kutu "$belge" 2>/dev/null)
        [ "$okunan" = "$beklenen" ] || [ "$SECONDS" -ge "$son" ] && break
        sleep 0.1
    done
    if [ "$okunan" = "$beklenen" ]; then
        gecen=$(( gecen + 1 ))
    else
        basarisiz "kutu denemesi $i: yazılan $beklenen, belgede $okunan"
        import -window root "$cikti/kutu_$i.png"
        # leave text mode and the form for the next try
        xdotool key Escape
        sleep 0.5
        tikla IPTAL
    fi
done
echo "$gecen / 20 kutu belgeye ulaştı"
import -window root "$cikti/son.png"
kapat_ve_bitir sessiz
