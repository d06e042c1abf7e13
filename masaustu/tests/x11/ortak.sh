# Steps shared by the smoke runs (sourced). The caller sets kapatici and cikti; hazirla sets ev,
# baslat sets pid and pencere.

# Outside the X server: makes the artefact folder and a fresh home folder for the run (so the
# program starts orthographic with nothing stored), removed when the script ends before Xvfb.
hazirla() {
    mkdir -p "$cikti"
    ev=$(mktemp -d)
    trap 'rm -rf "$ev"' EXIT
}

# Replaces the script with the inner script (in this folder) run under Xvfb with that home
# folder and neither APPDATA nor XDG_CONFIG_HOME; the arguments are passed on.
xvfb_ile() {
    local ic=$1
    shift
    exec env -u APPDATA -u XDG_CONFIG_HOME HOME="$ev" xvfb-run -a -s "-screen 0 1280x800x24" \
        bash "$(dirname "${BASH_SOURCE[0]}")/$ic" "$@"
}

# Inside the X server:

# A failed check is reported and remembered; the run goes on with the next check.
hata=0
basarisiz() { echo "BAŞARISIZ: $*" >&2; hata=1; }

# The screen place named $1 in $ev/yerler.txt ("NAME X Y" lines written by a helper program
# from headless frames of the same document).
yer() { awk -v a="$1" '$1 == a { print $2, $3 }' "$ev/yerler.txt"; }

# Moves the pointer to the place named $1 and clicks the primary button there.
tikla() {
    local x y
    read -r x y <<< "$(yer "$1")"
    xdotool mousemove "$x" "$y"
    sleep 0.3
    xdotool click 1
    sleep 0.5
}

# The distance between two integers.
fark() { echo $(( $1 > $2 ? $1 - $2 : $2 - $1 )); }

# Starts the program with its arguments (output into the artefact folder) and waits for its
# window; ends the script when none appears.
baslat() {
    "$@" > "$cikti/stdout.txt" 2> "$cikti/stderr.txt" &
    pid=$!
    if ! pencere=$("$kapatici" bul "Tavrin CAD" 20); then
        echo "BAŞARISIZ: pencere açılmadı" >&2
        kill "$pid" 2>/dev/null
        cat "$cikti/stderr.txt" >&2
        exit 1
    fi
}

# Idle: the loop waits for events instead of redrawing (a spinning loop uses a whole core). The
# program may use half a second of CPU over 2 s; $1 names the situation in the failure.
bosta_denetle() {
    islemci() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
    local once sonra tik
    once=$(islemci)
    sleep 2
    sonra=$(islemci)
    tik=$(getconf CLK_TCK)
    [ $((sonra - once)) -le $((tik / 2)) ] ||
        basarisiz "$1: 2 saniyede $((sonra - once)) tık işlemci"
}

# Closes the window the way a window manager does, waits for the program (10 s), checks exit
# status 0 and, with the argument "sessiz", that nothing was written on standard error; shows
# the program's standard error after a failure and ends the script with the result.
kapat_ve_bitir() {
    "$kapatici" kapat "$pencere"
    bitisi_bekle "$@"
}

# The part of kapat_ve_bitir after the close request (for runs that answer a question first).
bitisi_bekle() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        basarisiz "WM_DELETE_WINDOW sonrası program kapanmadı"
        kill "$pid"
    fi
    wait "$pid"
    local durum=$?
    [ "$durum" -eq 0 ] || basarisiz "çıkış durumu $durum"
    if [ "${1:-}" = sessiz ] && [ -s "$cikti/stderr.txt" ]; then
        basarisiz "standart hata boş değil"
    fi
    [ "$hata" -eq 0 ] || cat "$cikti/stderr.txt" >&2
    exit "$hata"
}
