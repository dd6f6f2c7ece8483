// The clipboard's renderers: the objects copied last drawn into a bitmap of the screen's depth
// or recorded into a metafile picture, each only when another program asks for it. The import
// records the shapes it builds through the metafile renderer too.
#pragma once
#include "core/virtual.h"
#include "platform/gdi/gditypes.h"
#include "platform/kernel/global.h"

class CGraphicDevice;
class CMetafileDevice;
class CObjContainer;

// A bitmap |w| + 1 by |h| + 1 pixels of the objects' bounds at the screen's resolution, on white.
class CBitmapClip {
public:
    explicit CBitmapClip(CObjContainer* pc);
    ~CBitmapClip();
    CBitmapClip(const CBitmapClip&) = delete;
    CBitmapClip& operator=(const CBitmapClip&) = delete;
    HBITMAP Render();   // 0 on failure

    CGraphicDevice* pgraphicDevice;
    CObjContainer* pObjects;
};

// A memory metafile of the objects, handed out as a METAFILEPICT block.
class CMetafileClip {
public:
    explicit CMetafileClip(CObjContainer* pc);
    ~CMetafileClip();
    CMetafileClip(const CMetafileClip&) = delete;
    CMetafileClip& operator=(const CMetafileClip&) = delete;
    HGLOBAL Render();   // the METAFILEPICT block, 0 on failure

    CMetafileDevice* pMetaDevice;
    CObjContainer* pObjects;
};

// The picture's size in 0.01 mm for bounds in chart units (1/300 inch is 8.47 of them). Sizes
// past what 16 bits hold are scaled down together, so the aspect stays and no peer reads a
// wrapped, negative size.
void MetafilePictExtents(const CVirtRect& bounds, SHORT* xExt, SHORT* yExt);
