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

# shellcheck source=is_ortak.sh
source "$(dirname "$0")/is_ortak.sh"

sunucu_baslat --eposta deneme@ornek.com --is "$ev/uzun.tvn" 3 "Kutu analizi"

yasiyor() { kill -0 "$pid" 2>/dev/null; }

baslat "$program"
sleep 1

oturum_ac_ve_listele

# "Aç ve çöz": the document with the 32 MiB name is taken over
tikla AC
gunlukte_bekle '^GET /api/cae/isler/is-1/model 200' || basarisiz "model indirilmedi"
ad=$(printf 'i%.0s' $(seq 200))
beklenen="_NET_WM_NAME(UTF8_STRING) = \"$ad…"
baslik=""
# the wait ends when the title has come or the program has ended
baslik_geldi() {
    yasiyor || return 0
    baslik=$(xprop -id "$pencere" _NET_WM_NAME 2>/dev/null || true)
    [ "${baslik#"$beklenen"}" != "$baslik" ]
}
olana_kadar baslik_geldi
yasiyor || basarisiz "program iş devralınırken sonlandı"
case "$baslik" in
    "$beklenen — Tavrin CAD\"" | "$beklenen * — Tavrin CAD\"") ;;
    *) basarisiz "başlık beklenen gibi değil: ${baslik:0:300}" ;;
esac
ekran uzun_ad

# the program goes on with the job: it reports the job under way, solves it and sends the result
gunlukte_bekle '^POST /api/cae/isler/is-1/durum 200' || basarisiz "durum bildirilmedi"
gunlukte_bekle '^PUT /api/cae/isler/is-1/sonuc 204' 1 600 || basarisiz "sonuç gönderilmedi"
yasiyor || basarisiz "program iş devralındıktan sonra sonlandı"
ekran cozum

# closing: with the document unsaved its question is answered "Kaydetme"
kaydetmeden_kapat KAYDETME_UZUN
kill "$sunucu" 2>/dev/null
wait "$sunucu" 2>/dev/null
bitisi_bekle
