// The clipboard's conversions between the program's formats and the desktop's bytes. The
// readers take outside bytes: each checks every size and count against what is there and
// answers null (nothing pasted) for what it cannot use.
#pragma once
#include "platform/gdi/gditypes.h"
#include "platform/kernel/global.h"
#include <cstddef>
#include <string>

enum : DWORD { kPlaceableKey = 0x9AC6CDD7 };

// Text: UTF-8 of the desktop, up to its first NUL, into a CF_TEXT block (Windows-1252 with CR LF;
// '?' for a character the code page lacks); and a CF_TEXT block (bounded by its size, up to its
// NUL) back into UTF-8 with LF line ends.
HGLOBAL     ClipTextFromUtf8(const char* data, size_t size);
std::string ClipTextToUtf8(HGLOBAL text);
// Metafile pictures: a WMF with or without its placeable header into a METAFILEPICT block
// (MM_ANISOTROPIC; extents in 0.01 mm from the header, 0 without); a METAFILEPICT block into a
// WMF with a placeable header made from the picture's recorded window and its extents, and into
// an SVG drawing of it. Empty strings when the picture cannot be used.
HGLOBAL     ClipPictureFromWmf(const void* data, size_t size);
std::string ClipPictureToWmf(HGLOBAL picture);
std::string ClipPictureToSvg(HGLOBAL picture);
void        ClipFreePicture(HGLOBAL picture);   // the block and its metafile
// Bitmaps: PNG, BMP or JPEG bytes into a bitmap of the screen's depth (none above 32767 pixels
// a side), and a bitmap into PNG.
HBITMAP     ClipBitmapFromImage(const void* data, size_t size);
std::string ClipBitmapToPng(HBITMAP bitmap);
