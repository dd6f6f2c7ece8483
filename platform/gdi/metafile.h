// Metafiles in the standard Windows format: a recording DC, the bits, playback and enumeration.
// Bits handed in are checked record by record: a record must be at least 3 words, lie inside
// the data, carry the parameters its function needs and name objects inside the handle table;
// what does not fit is skipped, and nothing is read or written outside a record.
#pragma once
#include "platform/gdi/gditypes.h"

HDC       CreateMetaFile(const char* fileName);   // only memory metafiles: fileName must be null
HMETAFILE CloseMetaFile(HDC hdc);
BOOL      DeleteMetaFile(HMETAFILE hmf);
HMETAFILE CopyMetaFile(HMETAFILE hmf, const char* fileName);   // fileName must be null

// The bits are the header and the records, as stored. GetMetaFileBits copies at most `size`
// bytes and returns the full size (with a null buffer only the size); the handle stays valid.
DWORD     GetMetaFileBits(HMETAFILE hmf, void* buffer, DWORD size);
// A new metafile from a copy of the bits; 0 when the header is not a metafile header.
HMETAFILE SetMetaFileBits(const void* bits, DWORD size);
HMETAFILE SetMetaFileBitsBetter(const void* bits, DWORD size);
// Whether the bits are one whole metafile, as a stored picture must be: a header of type 1 or 2,
// 9 words long, whose size (in words) lies within `size` bytes, then records of at least 3 words
// each inside that size, the last of them, and only the last, the end record.
BOOL      IsWholeMetaFile(const void* bits, DWORD size);

BOOL PlayMetaFile(HDC hdc, HMETAFILE hmf);
BOOL EnumMetaFile(HDC hdc, HMETAFILE hmf, MFENUMPROC proc, LPARAM data);
// Plays one record; objects it creates go to the lowest free slot of the table of `count` entries.
BOOL PlayMetaFileRecord(HDC hdc, HANDLETABLE* table, const METARECORD* record, UINT count);

// Record function numbers.
enum : WORD {
    META_EOF = 0x0000, META_SAVEDC = 0x001E, META_REALIZEPALETTE = 0x0035,
    META_SETPALENTRIES = 0x0037, META_CREATEPALETTE = 0x00F7, META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103, META_SETROP2 = 0x0104, META_SETRELABS = 0x0105,
    META_SETPOLYFILLMODE = 0x0106, META_SETSTRETCHBLTMODE = 0x0107, META_SETTEXTCHAREXTRA = 0x0108,
    META_RESTOREDC = 0x0127, META_INVERTREGION = 0x012A, META_PAINTREGION = 0x012B,
    META_SELECTCLIPREGION = 0x012C, META_SELECTOBJECT = 0x012D, META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0, META_SETBKCOLOR = 0x0201, META_SETTEXTCOLOR = 0x0209,
    META_SETTEXTJUSTIFICATION = 0x020A, META_SETWINDOWORG = 0x020B, META_SETWINDOWEXT = 0x020C,
    META_SETVIEWPORTORG = 0x020D, META_SETVIEWPORTEXT = 0x020E, META_OFFSETWINDOWORG = 0x020F,
    META_OFFSETVIEWPORTORG = 0x0211, META_LINETO = 0x0213, META_MOVETO = 0x0214,
    META_OFFSETCLIPRGN = 0x0220, META_FILLREGION = 0x0228, META_SETMAPPERFLAGS = 0x0231,
    META_SELECTPALETTE = 0x0234, META_CREATEPENINDIRECT = 0x02FA, META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC, META_POLYGON = 0x0324, META_POLYLINE = 0x0325,
    META_SCALEWINDOWEXT = 0x0410, META_SCALEVIEWPORTEXT = 0x0412, META_EXCLUDECLIPRECT = 0x0415,
    META_INTERSECTCLIPRECT = 0x0416, META_ELLIPSE = 0x0418, META_FLOODFILL = 0x0419,
    META_FRAMEREGION = 0x0429, META_RECTANGLE = 0x041B, META_SETPIXEL = 0x041F,
    META_TEXTOUT = 0x0521, META_POLYPOLYGON = 0x0538, META_EXTFLOODFILL = 0x0548,
    META_ROUNDRECT = 0x061C, META_PATBLT = 0x061D, META_ESCAPE = 0x0626, META_DRAWTEXT = 0x062F,
    META_CREATEREGION = 0x06FF, META_ARC = 0x0817, META_PIE = 0x081A, META_CHORD = 0x0830,
    META_BITBLT = 0x0922, META_DIBBITBLT = 0x0940, META_EXTTEXTOUT = 0x0A32,
    META_STRETCHBLT = 0x0B23, META_DIBSTRETCHBLT = 0x0B41, META_SETDIBTODEV = 0x0D33,
    META_STRETCHDIB = 0x0F43,
};
