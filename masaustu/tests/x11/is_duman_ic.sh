#!/usr/bin/env bash
# The part of is_duman.sh that runs inside the X server. The places to click come from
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

# The stand-in with the job, for the account behind every sign-in
sunucu_baslat --eposta deneme@ornek.com --is "$ev/kutu.tvn" 3 "Kutu analizi"

# Closes the window as a window manager does; the solved document is unsaved, so its question
# is answered "Kaydetme"; the program must then end with status 0.
bitir() {
    kaydetmeden_kapat KAYDETME
    kill "$sunucu" 2>/dev/null
    wait "$sunucu" 2>/dev/null
    bitisi_bekle
}
baslat "$program"
sleep 1

# Sign in ("Hesap" → "Google ile oturum aç", the simulated browser consents); the jobs window
# lists the job
oturum_ac_ve_listele

# "Aç ve çöz": download, "cozuluyor", the solve, the upload, the list again
tikla AC
gunlukte_bekle '^GET /api/cae/isler/is-1/model 200' || basarisiz "model indirilmedi"
gunlukte_bekle '^POST /api/cae/isler/is-1/durum 200' || basarisiz "durum bildirilmedi"
gunlukte_bekle '^PUT /api/cae/isler/is-1/sonuc 204' 1 600 || basarisiz "sonuç gönderilmedi"
gunlukte_bekle '^GET /api/cae/isler 200' 2 || basarisiz "gönderimden sonra liste alınmadı"
# the result is shown: the legend's top block (dark red) at the view's top left (checked on
# screenshots until it holds, so that a frame a loaded machine draws late is waited for)
lejanti_denetle() {
    import -window root "$cikti/sonuc.png"
    kirmizi=$(convert "$cikti/sonuc.png" -crop 120x320+240+95 +repage -fuzz 1% \
        -fill "rgb(0,255,0)" -opaque "rgb(127,0,0)" -fuzz 0 -fill black +opaque "rgb(0,255,0)" \
        -fill white -opaque "rgb(0,255,0)" -format "%[fx:round(mean*w*h)]" info:)
    [ "$kirmizi" -ge 100 ] || basarisiz "sonuç gösterilmiyor (lejant yok: $kirmizi piksel)"
}
tutana_kadar lejanti_denetle
echo "Ekran görüntüsü: $cikti/sonuc.png"
grep -q '^POST /api/cae/isler/is-1/durum 200' "$gunluk" && [ "$(grep -c '/durum' "$gunluk")" -eq 1 ] ||
    basarisiz "beklenmeyen durum bildirimi"

# The list shows the job solved
tikla TAMAM2
tikla ANALIZ
tikla ISLER2
gunlukte_bekle '^GET /api/cae/isler 200' 3 || basarisiz "liste yenilenmedi"
tikla YENILE
gunlukte_bekle '^GET /api/cae/isler 200' 4 || basarisiz "\"Yenile\" listeyi almadı"
ekran cozuldu
bitir
