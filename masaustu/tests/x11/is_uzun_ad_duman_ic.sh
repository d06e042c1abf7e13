#!/usr/bin/env bash
# The part of is_uzun_ad_duman.sh that runs inside the X server. The places to click come from
# yerler.txt, written by is_yerleri from headless frames with the same texts.
set -uo pipefail
program=$1
kapatici=$2
arac=$3
ev=$4
cikti=$5
# shellcheck source=ortak.sh
source "$(dirname "$0")/ortak.sh"

ekran() {
    sleep 1
    import -window root "$cikti/$1.png"
    echo "Ekran görüntüsü: $cikti/$1.png"
}

gunluk="$cikti/sunucu.txt"
"$arac" --eposta deneme@ornek.com --is "$ev/uzun.tvn" 3 "Kutu analizi" > "$gunluk" 2>&1 &
sunucu=$!
for _ in $(seq 100); do
    grep -q '^CA ' "$gunluk" 2>/dev/null && break
    sleep 0.1
done
adres=$(awk '$1 == "ADRES" { print $2 }' "$gunluk")
ca=$(awk '$1 == "CA" { print $2 }' "$gunluk")
if [ -z "$adres" ] || [ -z "$ca" ]; then
    echo "BAŞARISIZ: sahte sunucu başlamadı" >&2
    kill "$sunucu" 2>/dev/null
    exit 1
fi
gunlukte_bekle() {
    local n=${2:-1}
    for _ in $(seq "${3:-300}"); do
        [ "$(grep -c -- "$1" "$gunluk")" -ge "$n" ] && return 0
        sleep 0.2
    done
    return 1
}
yasiyor() { kill -0 "$pid" 2>/dev/null; }

export TAVRIN_SUNUCU_ADRESI="$adres" TAVRIN_GOOGLE_YETKI_ADRESI="$adres"
export TAVRIN_GOOGLE_JETON_ADRESI="$adres" TAVRIN_CA_DOSYASI="$ca" TAVRIN_TARAYICI="$arac"
export TAVRIN_ISTEMCI_KIMLIGI="000000000000-sahteistemcikimligi0000000000000.apps.googleusercontent.com"
export TAVRIN_ISTEMCI_SIRRI="SAHTE-istemci-sirri-000000000000000"
baslat "$program"
sleep 1

tikla HESAP
tikla GIRIS
gunlukte_bekle '^POST /api/hesap 200' || basarisiz "oturum açılmadı"
tikla TAMAM1
tikla ANALIZ
tikla ISLER
gunlukte_bekle '^GET /api/cae/isler 200' || basarisiz "istek listesi alınmadı"

# "Aç ve çöz": the document with the 32 MiB name is taken over
tikla AC
gunlukte_bekle '^GET /api/cae/isler/is-1/model 200' || basarisiz "model indirilmedi"
ad=$(printf 'i%.0s' $(seq 200))
beklenen="_NET_WM_NAME(UTF8_STRING) = \"$ad…"
baslik=""
for _ in $(seq 100); do
    yasiyor || break
    baslik=$(xprop -id "$pencere" _NET_WM_NAME 2>/dev/null || true)
    [ "${baslik#"$beklenen"}" != "$baslik" ] && break
    sleep 0.2
done
yasiyor || basarisiz "program iş devralınırken sonlandı"
case "$baslik" in
    "$beklenen — Tavrin CAD\"" | "$beklenen * — Tavrin CAD\"") ;;
    *) basarisiz "başlık beklenen gibi değil: ${baslik:0:300}" ;;
esac
ekran uzun_ad

# the program goes on with the job (the solve runs; it is not waited for here)
sleep 3
yasiyor || basarisiz "program iş devralındıktan sonra sonlandı"
ekran cozum

# closing: with the document unsaved its question is answered "Kaydetme"
"$kapatici" kapat "$pencere"
sleep 1
yasiyor && tikla KAYDETME_UZUN
kill "$sunucu" 2>/dev/null
wait "$sunucu" 2>/dev/null
bitisi_bekle
