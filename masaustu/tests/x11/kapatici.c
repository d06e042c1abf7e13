/* kapatici.c — a small X11 helper of the smoke test.
 *
 *   kapatici bul SINIF SANIYE   prints the id of the first window whose WM_CLASS class is SINIF,
 *                               waiting up to SANIYE seconds for it; status 1 when none appears
 *   kapatici kapat PENCERE      asks the window to close the way a window manager does
 *                               (WM_PROTOCOLS / WM_DELETE_WINDOW client message)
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

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "kullanım: kapatici bul SINIF SANIYE | kapatici kapat PENCERE\n");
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
    }
    XCloseDisplay(d);
    return sonuc;
}
