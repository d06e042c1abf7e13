#!/usr/bin/env bash
# The part of belge_duman.sh that runs inside the X server.
set -uo pipefail
program=$1
kapatici=$2
ev=$3
cikti=$4
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"

baslat "$program" "$ev/kutu.tvn"

baslik() { xprop -id "$pencere" _NET_WM_NAME; }
# whether the title reads "$1 — Tavrin CAD", and waiting until it does
baslik_tutar() { [ "$(baslik)" = "_NET_WM_NAME(UTF8_STRING) = \"$1 — Tavrin CAD\"" ]; }
baslik_bekle() { olana_kadar baslik_tutar "$1"; }
baslik_bekle "Kutu belgesi" || basarisiz "başlık: $(baslik)"

# the part fills the view centre; the background at the left end of the same row is the
# gradient (checked on screenshots until it holds, so that frames a loaded machine draws late
# are waited for)
resim="$cikti/ekran.png"
renk() { convert "$resim" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.g)] %[fx:int(255*p{$1,$2}.b)]" info:; }
parcayi_denetle() {
    import -window root "$resim"
    read -r r1 g1 b1 <<< "$(renk 760 407)"
    read -r r2 g2 b2 <<< "$(renk 250 407)"
    enbuyuk=$(printf '%s\n' "$(fark "$r1" "$r2")" "$(fark "$g1" "$g2")" "$(fark "$b1" "$b2")" |
        sort -n | tail -1)
    [ "$enbuyuk" -ge 40 ] ||
        basarisiz "görünüm ortasında parça yok: $r1,$g1,$b1 / zemin $r2,$g2,$b2"
}
tutana_kadar parcayi_denetle
echo "Ekran görüntüsü: $resim"

# the native dialog, driven by keys
if command -v xdotool > /dev/null && command -v zenity > /dev/null; then
    tus() { xdotool windowfocus --sync "$pencere" 2>/dev/null; xdotool key --clearmodifiers "$1"; }
    diyalog() {
        local d
        d=$(timeout 60 xdotool search --sync --onlyvisible --class zenity | head -1) || return 1
        xdotool windowfocus --sync "$d" 2>/dev/null
        sleep 0.5
        echo "$d"
    }
    hedef="$ev/klasör içi/çıktı parça.tvn"
    # the path's Turkish letters on keys of their own, so typing them needs no remapping
    "$kapatici" harita odiaeresis ccedilla idotless || basarisiz "tuş haritası kurulamadı"
    mkdir -p "$ev/klasör içi"
    tus ctrl+n
    baslik_bekle "Adsız" || basarisiz "yeni belge: $(baslik)"
    tus ctrl+s
    if d=$(diyalog); then
        xdotool key --window "$d" ctrl+a
        xdotool type --delay 20 "$hedef"
        xdotool key Return
        baslik_bekle "çıktı parça" || basarisiz "kaydedilen ad: $(baslik)"
        [ "$(head -c 8 "$hedef" 2>/dev/null)" = "TAVRINCD" ] || basarisiz "dosya yazılmadı: $hedef"
    else
        basarisiz "kaydetme penceresi görünmedi"
    fi
    # Escape: nothing written, the program keeps reacting
    tus ctrl+n
    baslik_bekle "Adsız" || basarisiz "yeni belge: $(baslik)"
    tus ctrl+s
    if d=$(diyalog); then
        xdotool key Escape
        sleep 1
        kill -0 "$pid" 2>/dev/null || basarisiz "iptalden sonra program kapandı"
        [ "$(ls "$ev/klasör içi" | wc -l)" -eq 1 ] || basarisiz "iptal bir dosya yazdı"
        tus ctrl+o
        if d=$(diyalog); then
            # the open dialog takes a typed path in its location field
            xdotool key --window "$d" ctrl+l
            sleep 0.5
            xdotool key --window "$d" ctrl+a
            xdotool type --delay 20 "$hedef"
            sleep 0.5
            xdotool key Return
            sleep 1
            # a first Return may only accept the field's completion
            if xdotool search --onlyvisible --class zenity > /dev/null 2>&1; then
                xdotool windowfocus --sync "$d" 2>/dev/null
                xdotool key Return
            fi
            baslik_bekle "çıktı parça" || basarisiz "açılan belge: $(baslik)"
        else
            basarisiz "açma penceresi görünmedi"
        fi
    else
        basarisiz "ikinci kaydetme penceresi görünmedi"
    fi
    import -window root "$cikti/son.png"
    # a dialog left open by a failed step would hold the program: end that dialog's process
    for d in $(xdotool search --onlyvisible --class zenity 2>/dev/null); do
        z=$(xdotool getwindowpid "$d" 2>/dev/null) && kill "$z"
    done
fi

kapat_ve_bitir
