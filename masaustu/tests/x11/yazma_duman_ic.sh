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

# Reads the saved document with "yazma_belgesi $1" until it gives $2, for at most 20 s (a loaded
# machine saves late); counts a pass in gecen, else reports try $3 with a screenshot.
belgede_bekle() {
    local okunan="" son=$((SECONDS + 20))
    while :; do
        okunan=$("$yazma_belgesi" "$1" "$belge" 2>/dev/null)
        [ "$okunan" = "$2" ] || [ "$SECONDS" -ge "$son" ] && break
        sleep 0.1
    done
    if [ "$okunan" = "$2" ]; then
        gecen=$(( gecen + 1 ))
        return 0
    fi
    basarisiz "$1 denemesi $3: yazılan $2, belgede $okunan"
    import -window root "$cikti/deneme_$1_$3.png"
    return 1
}
# The colour of the screen's pixel at the place named $1.
piksel() {
    local x y
    read -r x y <<< "$(yer "$1")"
    import -window root -crop "1x1+$x+$y" txt:- 2>/dev/null | tail -n 1 | awk '{ print $3 }'
}
# Whether the pixel under the form's "✔ Tamam" has changed from $once (its colour before the
# form opened).
form_cizildi() { [ "$(piksel TAMAM)" != "$once" ]; }
# The xdotool words of a click at the place named $1, and of typing the digits of $2.
tiklama() { read -r x y <<< "$(yer "$1")"; echo mousemove "$x" "$y" click 1; }
rakamlar() { echo "$1" | sed 's/./& /g'; }

gecen=0
for i in $(seq 20); do
    deger=$(( 1000 + 37 * i ))
    # the click, the digits, Enter and Ctrl+S in one command, without delay between the keys
    # ("type" would take every later argument as text)
    # shellcheck disable=SC2046
    xdotool $(tiklama ALAN) key --delay 0 $(rakamlar $deger) Return ctrl+s
    if ! belgede_bekle oku "$deger" "$i"; then
        # leave text mode for the next try
        xdotool key Escape
        sleep 0.5
    fi
done
echo "$gecen / 20 değer belgeye ulaştı"

# The box form, field after field: 20 times a new box from the toolbar, then one command clicks
# each of the three size fields in turn with its value and Enter, then "✔ Tamam" and Ctrl+S.
# The clicks come faster than frames; every value must reach its own field.
gecen=0
for i in $(seq 20); do
    en=$(( 100 + i )) boy=$(( 200 + i )) yukseklik=$(( 300 + i ))
    # the form is drawn when its "✔ Tamam" button colours the screen where the view was
    once=$(piksel TAMAM)
    tikla KUTU
    olana_kadar form_cizildi || basarisiz "kutu formu açılmadı ($i)"
    # shellcheck disable=SC2046
    xdotool $(tiklama EN) key --delay 0 $(rakamlar $en) Return \
        $(tiklama BOY) key --delay 0 $(rakamlar $boy) Return \
        $(tiklama YUKSEKLIK) key --delay 0 $(rakamlar $yukseklik) Return \
        $(tiklama TAMAM) key --delay 0 ctrl+s
    if ! belgede_bekle kutu "$en $boy $yukseklik" "$i"; then
        # leave text mode and the form for the next try
        xdotool key Escape
        sleep 0.5
        tikla IPTAL
    fi
done
echo "$gecen / 20 kutu belgeye ulaştı"
import -window root "$cikti/son.png"
kapat_ve_bitir sessiz
