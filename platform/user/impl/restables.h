// Internal: the tables tools/rcgen writes from resources/ (menus, accelerators, pictures and the
// resources of named types).
// The generated sources declare the same layouts; sorted by id within each table.
#pragma once
#include <cstdint>

struct TResMenuItem { uint16_t flags; uint16_t id; uint8_t depth; const char* text; };
struct TResMenu { int32_t id; const TResMenuItem* items; int32_t count; };
extern const TResMenu gResMenus[];
extern const int gResMenuCount;

struct TResAccel { uint8_t fVirt; uint16_t key; uint16_t cmd; };
struct TResAccelTable { int32_t id; const TResAccel* entries; int32_t count; };
extern const TResAccelTable gResAccels[];
extern const int gResAccelCount;

// Pixels are 0xAARRGGBB: alpha 0xFF opaque, 0x00000000 transparent, 0x00FFFFFF inverted.
enum { rpCURSOR = 1, rpICON = 2, rpBITMAP = 3 };
struct TResPicture {
    int32_t id;
    int32_t kind;
    int16_t width, height, hotX, hotY;
    int32_t mono;
    const uint32_t* pixels;
};
extern const TResPicture gResPictures[];
extern const int gResPictureCount;

const TResPicture* UserFindPicture(int kind, int id);

// Dialogs: rectangles in dialog units; a dialog is found by number or, without one (id -1), by name.
struct TResControl { uint16_t id; uint32_t style; int16_t x, y, cx, cy; const char* cls; const char* text; };
struct TResDialog {
    int32_t id; const char* name; uint32_t style; int16_t x, y, cx, cy;
    const char* caption; int16_t points; const char* face; const char* cls;
    const TResControl* controls; int32_t count;
};
extern const TResDialog gResDialogs[];
extern const int gResDialogCount;

// Resources of a named type ("ENDCAPS"): the bytes of each as compiled, sorted by type and id.
struct TResData {
    const char* type;
    int32_t id;
    const uint8_t* bytes;
    uint32_t size;
};
extern const TResData gResData[];
extern const int gResDataCount;
