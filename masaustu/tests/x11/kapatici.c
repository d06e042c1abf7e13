/* kapatici.c — a small X11 helper of the smoke test.
 *
 *   kapatici bul SINIF SANIYE   prints the id of the first window whose WM_CLASS class is SINIF,
 *                               waiting up to SANIYE seconds for it; status 1 when none appears
 *   kapatici kapat PENCERE      asks the window to close the way a window manager does
 *                               (WM_PROTOCOLS / WM_DELETE_WINDOW client message)
 *   kapatici harita TUS...      puts every named keysym (e.g. ccedilla) that no key produces on
 *                               a key that produces nothing, its capital on the shifted level;
 *                               xdotool then types it with that key instead of remapping a
 *                               spare key per character, which loses characters on a busy
 *                               machine (the client may read the key after the next remap)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Window ara(Display* d, Window w, const char* sinif) {
    XClassHint ipucu;
    if (XGetClassHint(d, w, &ipucu)) {
        int esit = ipucu.res_class && strcmp(ipucu.res_class, sinif) == 0;
        if (ipucu.res_name) XFree(ipucu.res_name);
        if (ipucu.res_class) XFree(ipucu.res_class);
        if (esit) return w;
    }
    Window kok, ust, *cocuklar = NULL;
    unsigned int n = 0;
    Window bulunan = 0;
    if (XQueryTree(d, w, &kok, &ust, &cocuklar, &n)) {
        for (unsigned int i = 0; i < n && !bulunan; ++i) bulunan = ara(d, cocuklar[i], sinif);
        if (cocuklar) XFree(cocuklar);
    }
    return bulunan;
}

/* Puts the named keysyms on free keys; status 1 when no free key is left. */
static int harita(Display* d, int n, char** adlar) {
    int en_az = 0, en_cok = 0, genislik = 0;
    XDisplayKeycodes(d, &en_az, &en_cok);
    KeySym* h = XGetKeyboardMapping(d, (KeyCode)en_az, en_cok - en_az + 1, &genislik);
    if (!h) return 1;
    int kod = en_cok;
    int sonuc = 0;
    for (int i = 0; i < n && sonuc == 0; ++i) {
        const KeySym k = XStringToKeysym(adlar[i]);
        if (k == NoSymbol) {
            fprintf(stderr, "bilinmeyen tuş adı: %s\n", adlar[i]);
            sonuc = 2;
            break;
        }
        if (XKeysymToKeycode(d, k)) continue;
        for (; kod >= en_az; --kod) {
            int bos = 1;
            for (int j = 0; j < genislik; ++j) bos &= h[(kod - en_az) * genislik + j] == NoSymbol;
            if (bos) break;
        }
        if (kod < en_az) {
            sonuc = 1;
            break;
        }
        KeySym cift[2];
        XConvertCase(k, &cift[0], &cift[1]);
        XChangeKeyboardMapping(d, kod, 2, cift, 1);
        --kod;
    }
    XSync(d, False);
    XFree(h);
    return sonuc;
}

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "kullanım: kapatici bul SINIF SANIYE | kapatici kapat PENCERE | "
                        "kapatici harita TUS...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "X sunucusuna bağlanılamadı\n");
        return 2;
    }
    int sonuc = 1;
    if (strcmp(argv[1], "bul") == 0) {
        const double sure = argc > 3 ? atof(argv[3]) : 10.0;
        const struct timespec bekle = {0, 100 * 1000 * 1000};
        for (double gecen = 0; gecen <= sure; gecen += 0.1) {
            Window w = ara(d, DefaultRootWindow(d), argv[2]);
            if (w) {
                printf("0x%lx\n", (unsigned long)w);
                sonuc = 0;
                break;
            }
            nanosleep(&bekle, NULL);
        }
    } else if (strcmp(argv[1], "kapat") == 0) {
        Window w = (Window)strtoul(argv[2], NULL, 0);
        XEvent e;
        memset(&e, 0, sizeof e);
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = (long)XInternAtom(d, "WM_DELETE_WINDOW", False);
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d, w, False, NoEventMask, &e);
        XFlush(d);
        sonuc = 0;
    } else if (strcmp(argv[1], "harita") == 0) {
        sonuc = harita(d, argc - 2, argv + 2);
    }
    XCloseDisplay(d);
    return sonuc;
}
