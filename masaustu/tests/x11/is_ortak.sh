# Steps shared by the remote-job smoke runs inside the X server (sourced after ortak.sh). The
# caller sets arac, ev and cikti.

ekran() {
    sleep 1
    import -window root "$cikti/$1.png"
    echo "Ekran görüntüsü: $cikti/$1.png"
}

# Starts the stand-in (the demo tool) with the arguments given, logging into $gunluk, and points
# the program's settings at it; sets sunucu. Ends the script when it does not start.
sunucu_baslat() {
    gunluk="$cikti/sunucu.txt"
    "$arac" "$@" > "$gunluk" 2>&1 &
    sunucu=$!
    olana_kadar grep -q '^CA ' "$gunluk" 2>/dev/null
    local adres ca
    adres=$(awk '$1 == "ADRES" { print $2 }' "$gunluk")
    ca=$(awk '$1 == "CA" { print $2 }' "$gunluk")
    if [ -z "$adres" ] || [ -z "$ca" ]; then
        echo "BAŞARISIZ: sahte sunucu başlamadı" >&2
        kill "$sunucu" 2>/dev/null
        exit 1
    fi
    export TAVRIN_SUNUCU_ADRESI="$adres" TAVRIN_GOOGLE_YETKI_ADRESI="$adres"
    export TAVRIN_GOOGLE_JETON_ADRESI="$adres" TAVRIN_CA_DOSYASI="$ca" TAVRIN_TARAYICI="$arac"
    export TAVRIN_ISTEMCI_KIMLIGI="000000000000-sahteistemcikimligi0000000000000.apps.googleusercontent.com"
    export TAVRIN_ISTEMCI_SIRRI="SAHTE-istemci-sirri-000000000000000"
}

# Waits until the stand-in has answered $2 times a request line matching $1 (default once),
# looking $3 times 0.2 s (default 300).
gunlukte_bekle() {
    local n=${2:-1}
    for _ in $(seq "${3:-300}"); do
        [ "$(grep -c -- "$1" "$gunluk")" -ge "$n" ] && return 0
        sleep 0.2
    done
    return 1
}

# Signs in through the simulated browser and opens the jobs window with its list.
oturum_ac_ve_listele() {
    tikla HESAP
    tikla GIRIS
    gunlukte_bekle '^POST /api/hesap 200' || basarisiz "oturum açılmadı"
    ekran oturum
    tikla TAMAM1
    tikla ANALIZ
    tikla ISLER
    gunlukte_bekle '^GET /api/cae/isler 200' || basarisiz "istek listesi alınmadı"
    ekran isler
}
