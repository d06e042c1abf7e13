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

# Runs the command "$@" every 0.2 s until it succeeds; false after 60 s. The bound only guards
# against a hang: a loaded machine may take seconds to start a program or draw a frame.
olana_kadar() {
    local son=$((SECONDS + 60))
    until "$@"; do
        [ "$SECONDS" -lt "$son" ] || return 1
        sleep 0.2
    done
}

# Runs the check "$@" (a function that calls basarisiz for what does not hold) until a run of it
# passes, every 0.5 s and for at most 60 s; only the last run's failures are reported. A screen that
# a loaded machine has not drawn yet is waited for instead of being taken for a wrong one.
tutana_kadar() {
    local onceki=$hata son=$((SECONDS + 60))
    while :; do
        hata=0
        "$@" 2> "$cikti/denetim.txt"
        if [ "$hata" -eq 0 ]; then
            hata=$onceki
            return 0
        fi
        [ "$SECONDS" -lt "$son" ] || break
        sleep 0.5
    done
    cat "$cikti/denetim.txt" >&2
}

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
    if ! pencere=$("$kapatici" bul "Tavrin CAD" 60); then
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

# Closes the window the way a window manager does with the document unsaved, and answers the
# question with the button at the place named $1 ("Kaydetme"): clicked once a second while the
# program runs (at most 30 s), so that a question a loaded machine draws late is still answered.
# The places used lie on the 3D view or on empty room of a window, where a click that comes
# before the question changes nothing.
kaydetmeden_kapat() {
    "$kapatici" kapat "$pencere"
    for _ in $(seq 30); do
        sleep 1
        kill -0 "$pid" 2>/dev/null || return 0
        tikla "$1"
    done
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
