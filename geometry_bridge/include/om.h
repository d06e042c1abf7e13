/* om.h — the geometry kernel bridge: a flat C interface over the solid modelling kernel
 * and the tetrahedral mesher.
 *
 * Conventions shared by every entry:
 *  - Shapes travel as opaque handles (OmSekil*). Inputs are never consumed; every handle,
 *    mesh object or array an entry returns belongs to the caller, who releases it with the
 *    matching release entry (om_sil, om_ag_sil, om_hacim_sil, om_bellek_sil, om_dizi_sil).
 *  - A failing entry returns null (or 0) and stores a text in the calling thread's last
 *    error, read with om_son_hata(). A success never clears it. The volume mesher is the
 *    one exception: it always returns its object, with the error text inside.
 *  - A plane frame is nine doubles: origin x, y, z; normal x, y, z; x direction x, y, z.
 *  - Face and edge numbers are 1-based positions in the shape's indexed face and edge maps.
 *  - Paths are NUL-terminated UTF-8 texts. Lengths in millimetres, angles in radians.
 *  - Nothing is ever printed on standard output.
 */
#ifndef OM_H
#define OM_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct OmSekil OmSekil;        /* one kernel shape */
typedef struct OmAg OmAg;              /* display triangulation of a shape */
typedef struct OmHacimAgi OmHacimAgi;  /* tetrahedral volume mesh of a shape */

/* ---- conventions, handles ------------------------------------------------------------ */

/* The calling thread's last-error text (UTF-8, never null, empty before the first failure). */
const char* om_son_hata(void);
/* Releases a shape handle; null is ignored. */
void om_sil(OmSekil* s);
/* A new handle sharing the shape's topology; null with "sonuç şekli boş" for an empty shape. */
OmSekil* om_kopya(const OmSekil* s);
/* A new handle on an independent copy of the shape: its own topology, geometry and
 * triangulations, so meshing either shape leaves the other unchanged; null with the kernel's
 * text on failure ("sonuç şekli boş" for an empty shape). */
OmSekil* om_derin_kopya(const OmSekil* s);
/* 1 when the handle is null or its shape has no topology, else 0. */
int om_bos_mu(const OmSekil* s);

/* ---- the watchdog of kernel operations ------------------------------------------------ */

/* Every entry that runs a long kernel algorithm — Booleans (om_bool, om_bool_cok, the
 * overlaps of om_profil, om_kesit), fillets and chamfers, shells, the display mesh (om_ag,
 * om_stl_yaz), STEP and IGES transfer and healing, binary BREP reading (om_brep_oku) — runs
 * it under a watchdog that the kernel asks, from its worker threads too, whether to stop. It
 * stops the algorithm, and the entry fails, when:
 *  - the entry has run longer than the deadline:
 *      "Geometri işlemi durduruldu: süre sınırı aşıldı (120 s)" (the deadline's seconds);
 *  - the process's resident memory is above the budget (read from /proc/self/statm at most
 *    every 20 ms): "Geometri işlemi durduruldu: bellek sınırı aşıldı";
 *  - the calling thread's cancel flag is set: "İptal edildi".
 * The inputs are unchanged and the stopped work's memory is released. Some phases of the
 * kernel ask rarely, so an algorithm may run on somewhat past its deadline before it stops.
 *
 * Texts of every failing entry are cleaned on the way out: a memory failure of any kind
 * ("std::bad_alloc", the kernel's Standard_OutOfMemory) reads "Bellek yetersiz", and heap
 * addresses the kernel writes into its texts ("0x7f35a8010010 : ") are removed. */

/* The limits every later call starts with, for the whole process: the deadline of one entry in
 * seconds and the resident-memory budget in bytes; 0 (or any value that is not a positive
 * number) means none. Defaults: 120 s and half of the physical memory. Safe from any thread;
 * a call already running keeps the limits it started with. */
void om_sinirlari_koy(double sure_sn, double bellek_bayt);
/* The current limits (either pointer may be null). */
void om_sinirlari_oku(double* sure_sn, double* bellek_bayt);
/* The calling thread's cancel flag, or null for none: its later calls stop once *bayrak is not
 * 0. Another thread sets it with an atomic store (C11 atomic_store, C++ std::atomic_ref); it
 * must outlive the thread's calls. */
void om_iptal_bayragi_koy(const int* bayrak);
/* A deadline the calling thread's later calls share, until om_ortak_sure_bitir: each of them
 * stops at the earlier of its own deadline and the moment `kalan_sn` seconds from now (a value
 * that is not a positive number: now). Its stop sentence names `sinir_sn` seconds. So the calls
 * of one modelling step share one deadline however many there are. */
void om_ortak_sure_koy(double kalan_sn, double sinir_sn);
void om_ortak_sure_bitir(void);

/* ---- primitives, sweeps, Booleans, bodies -------------------------------------------- */

/* The five primitives refuse a size or a frame value that is not a finite number with
 * "geometri verisi geçersiz (sonlu olmayan sayı)", and a size or a frame origin coordinate
 * larger than 1 000 000 mm in magnitude (the model space ends at 1 km: the kernel's precision,
 * 1e-7 mm, has no meaning beyond it) with
 * "geometri verisi geçersiz (ölçü 1 000 000 mm sınırını aşıyor)". The sweeps refuse the same
 * for the sweep vector, its start offset and the revolution axis point; om_profil for the
 * plane origin and the points, centres and radii of its records. */
OmSekil* om_kutu(const double* duzlem, double dx, double dy, double dz);
OmSekil* om_silindir(const double* duzlem, double r, double h);
OmSekil* om_koni(const double* duzlem, double r1, double r2, double h);
OmSekil* om_kure(const double* duzlem, double r);
OmSekil* om_simit(const double* duzlem, double R, double r);

/* Sweeps the profile along (dx, dy, dz), after moving it by `baslangic` along that vector. */
OmSekil* om_ekstruzyon(const OmSekil* profil, double dx, double dy, double dz, double baslangic);
/* eksen: point x, y, z then direction x, y, z. */
OmSekil* om_dondur(const OmSekil* profil, const double* eksen, double aci);

/* islem: 0 fuse (a ∪ b), 1 cut (a − b), anything else common (a ∩ b). */
OmSekil* om_bool(const OmSekil* a, const OmSekil* b, int islem);
/* One Boolean of `govde` with all n tools at once: islem 0 fuses them onto it, 1 cuts them
 * out of it; other codes are refused. Null tools are skipped; with none left the result
 * shares the body. The result is simplified as om_bool's is; its face and edge order may
 * differ from that of a chain of om_bool calls. */
OmSekil* om_bool_cok(const OmSekil* govde, const OmSekil* const* araclar, int n, int islem);
/* A compound of the non-null, non-empty shapes of the list (never fused). */
OmSekil* om_birlesik(const OmSekil* const* sekiller, int n);
/* Number of solids; when there is none, number of free shells. */
int om_govde_sayisi(const OmSekil* s);
/* The i-th body (0-based) in the order om_govde_sayisi counts them. */
OmSekil* om_govde(const OmSekil* s, int i);

/* ---- sketch profile to faces --------------------------------------------------------- */

/* kayitlar: line (1, ua, va, ub, vb), arc (2, cu, cv, r, a0, a1) and circle (3, cu, cv, r)
 * records, n doubles in all. Returns one face or a compound of faces. */
OmSekil* om_profil(const double* duzlem, const double* kayitlar, int n);

/* ---- fillets, chamfers, shells, transforms ------------------------------------------- */

/* Edge and face numbers; a count below 1 means every (non-degenerate) edge. A fillet or
 * chamfer whose result is not a valid body of positive volume within the input's bounding box
 * is refused; a shell is healed once and refused when still invalid. */
OmSekil* om_radyus(const OmSekil* s, double r, const int* kenarlar, int n);
OmSekil* om_pah(const OmSekil* s, double mesafe, const int* kenarlar, int n);
OmSekil* om_kabuk(const OmSekil* s, double kalinlik, const int* yuzler, int n);
/* m: a 3 × 4 matrix, row-major. */
OmSekil* om_donustur(const OmSekil* s, const double* m);

/* ---- display mesh -------------------------------------------------------------------- */

/* Triangulates the shape in place (the triangulation stays in the shared topology). */
OmAg* om_ag(const OmSekil* s, double dogrusal_sapma, double acisal_sapma);
int om_ag_dugum(const OmAg* a);                /* nodes */
int om_ag_ucgen(const OmAg* a);                /* triangles */
int om_ag_kenar(const OmAg* a);                /* edge segments */
const float* om_ag_konum(const OmAg* a);       /* 3 per node */
const float* om_ag_normal(const OmAg* a);      /* 3 per node */
const int* om_ag_ucgenler(const OmAg* a);      /* 3 per triangle, 0-based nodes */
const int* om_ag_yuzler(const OmAg* a);        /* 1 per triangle, face number */
const float* om_ag_kenarlar(const OmAg* a);    /* 6 per segment */
const int* om_ag_kenar_nolari(const OmAg* a);  /* 1 per segment, edge number */
void om_ag_sil(OmAg* a);

/* ---- volume mesh --------------------------------------------------------------------- */

/* Never null; read om_hacim_hata first (empty on success). */
OmHacimAgi* om_hacim_agi(const OmSekil* s, double h, double incelik, double sapma);
int om_hacim_dugum_sayisi(const OmHacimAgi* m);
const double* om_hacim_dugumler(const OmHacimAgi* m);   /* 3 per node */
int om_hacim_tet_sayisi(const OmHacimAgi* m);
const int* om_hacim_tetler(const OmHacimAgi* m);        /* 4 per tetrahedron, 0-based */
int om_hacim_yuzey_sayisi(const OmHacimAgi* m);
const int* om_hacim_yuzeyler(const OmHacimAgi* m);      /* 3 per boundary triangle */
int om_hacim_kaynak_sayisi(const OmHacimAgi* m);
const double* om_hacim_kaynak(const OmHacimAgi* m);     /* 9 per source triangle */
const int* om_hacim_kaynak_yuz(const OmHacimAgi* m);    /* 1 per source triangle */
const char* om_hacim_hata(const OmHacimAgi* m);
void om_hacim_sil(OmHacimAgi* m);

/* A question the stoppable mesher asks: non-zero means "stop". It is asked from a helper
 * thread of the call as well as from the calling thread, so it must be safe to call from any
 * thread, return at once and never throw (reading an atomic flag is the intended use). */
typedef int (*OmDurdurSorusu)(void* veri);

/* om_hacim_agi that can be stopped midway: the same mesh when `durdur` never answers yes.
 * `durdur(veri)` is asked before the work starts, again once the mesher's lock is taken, and
 * every 10 ms while Netgen meshes (from a helper thread that the call starts and ends itself).
 * Once it answers yes, Netgen's own stop switch is set, the mesher gives up within moments,
 * in the surface as in the volume phase, and the object carries "Ağ oluşturma durduruldu"
 * (its arrays are then to be ignored, like after any error). The switch is process-wide but
 * is set only while this call holds the mesher's lock, and it is cleared before every mesh,
 * so a stop never reaches another call. With `durdur` null this is om_hacim_agi.
 * Where the switch cannot be confirmed in the loaded Netgen (om_hacim_durdurulabilir() is 0),
 * the question is asked only before and after Netgen's work, which then runs to its end. */
OmHacimAgi* om_hacim_agi_durdurulabilir(const OmSekil* s, double h, double incelik,
                                        double sapma, OmDurdurSorusu durdur, void* veri);
/* 1 when the loaded Netgen's stop switch has the layout this bridge was built for (checked
 * once, from the library's own symbol table), so a running mesh can be stopped; else 0. */
int om_hacim_durdurulabilir(void);

/* ---- exchange files ------------------------------------------------------------------ */

OmSekil* om_step_oku(const char* yol);
OmSekil* om_iges_oku(const char* yol);
int om_step_yaz(const OmSekil* s, const char* yol);
int om_iges_yaz(const OmSekil* s, const char* yol);
/* Binary STL of a private copy meshed with the given chordal deflection. */
int om_stl_yaz(const OmSekil* s, const char* yol, double sapma);
/* Binary BREP bytes (triangulations included); the length goes through `uzunluk`. */
unsigned char* om_brep_yaz(const OmSekil* s, size_t* uzunluk);
OmSekil* om_brep_oku(const unsigned char* veri, size_t uzunluk);
/* om_brep_oku that also gives, through `okunan`, how many of the bytes the kernel's reader
   consumed (up to the end of the shape: bytes after it are never read); 0 on failure. */
OmSekil* om_brep_oku_olcerek(const unsigned char* veri, size_t uzunluk, size_t* okunan);
void om_bellek_sil(unsigned char* veri);

/* ---- measurement, face planes -------------------------------------------------------- */

/* cikti[11]: volume, area, centre x y z, bounding box min x y z, max x y z. */
int om_ozellik(const OmSekil* s, double* cikti);
/* cikti[6]: the bounding box alone (min x y z, max x y z), as om_ozellik gives it, without the
 * cost of the volume and area; all zero for a shape without geometry. */
int om_sinir_kutusu(const OmSekil* s, double* cikti);
/* cikti[9]: the plane frame of a planar face, normal pointing out of the material. */
int om_yuz_duzlemi(const OmSekil* s, int yuz_no, double* cikti);
int om_yuz_sayisi(const OmSekil* s);
/* The faces whose surface is a plane (the faces om_yuz_duzlemi can frame), counted in one pass. */
int om_duzlem_yuz_sayisi(const OmSekil* s);
int om_kenar_sayisi(const OmSekil* s);

/* ---- sections, hidden lines ---------------------------------------------------------- */

/* duzlem: point x, y, z then normal x, y, z. Removes the part on the normal's side. */
OmSekil* om_kesit(const OmSekil* s, const double* duzlem);
/* Outlines of the planar faces lying in the plane; length in doubles through `uzunluk`. */
double* om_kesit_yuzleri(const OmSekil* s, const double* duzlem, double sapma, size_t* uzunluk);
/* gorus: view direction x, y, z then view x direction x, y, z. */
double* om_hlr(const OmSekil* s, const double* gorus, int gizli_de, double sapma,
               size_t* uzunluk);
void om_dizi_sil(double* dizi);

/* ---- start-up: the safety net for kernel faults ---------------------------------------- */

/* The program's signal set-up; call it once in main before any thread starts. Kernel faults
 * (SIGSEGV, SIGBUS, SIGILL, SIGFPE) inside a bridge entry then make that entry fail with a
 * text such as "OCCT: OSD_SIGSEGV: …" instead of ending the process; a fault anywhere else
 * still ends it (exit status 1). SIGHUP, SIGINT and SIGQUIT keep the dispositions they had;
 * SIGSEGV and SIGBUS run on an alternate stack, so a stack overflow inside an entry is caught
 * too; the calling thread gets that stack here (64 KiB). SIGXFSZ is ignored, so a write past
 * the file-size limit fails with EFBIG instead of killing the program. Floating-point traps
 * stay off. Returns 1, or 0 when the alternate stack could not be set up. */
int om_sinyalleri_kur(void);
/* Gives the calling thread its own 64 KiB alternate signal stack (alternate stacks are per
 * thread); a thread that calls bridge entries calls it first. Released when the thread ends.
 * Returns 1, or 0 on failure. */
int om_sinyal_yigini_kur(void);

/* ---- projection onto faces and edges ------------------------------------------------- */

/* Moves n points onto the body's faces, or onto the edges where two of its faces meet, in
 * place. For point i, yuzler[2i] and yuzler[2i + 1] are face numbers a and b:
 *  - b = 0 or b = a: the nearest point of face a's surface, searched within the face's
 *    parameter bounds; a planar face leaves the point;
 *  - a ≠ b: the nearest point of the edges the two faces share (the nearest edge when several).
 * noktalar: 3 per point, replaced by the projection when it is accepted. sinirlar: 1 per
 * point, the longest move accepted. tasindi: 1 per point, set to 1 when the point moved, else 0.
 * A point stays where it is, without an error, for a face number 0 or beyond the face map, a
 * plane, a face without a surface, faces that share no edge, no projection found, a move longer
 * than its limit or within the kernel's tolerance (1e-7 mm: the point is there already), or a
 * coordinate that is not finite.
 * Returns the number of points moved; -1 with the last error for a null or empty shape, n < 0,
 * or a null array with n > 0. */
int om_yuzeye_izdusur(const OmSekil* s, int n, const int* yuzler, const double* sinirlar,
                      double* noktalar, unsigned char* tasindi);

#ifdef __cplusplus
}
#endif

#endif /* OM_H */
