// Holders of drawing objects and resources: each makes its object and deletes it when deleted.
#pragma once
#include "platform/winpp/values.h"
#include "platform/kernel/memory.h"

// The class library numbers its shared brushes from 1: white, light grey, grey, dark grey, black.
enum { bcWHITE_BRUSH = 1, bcLTGRAY_BRUSH = 2, bcGRAY_BRUSH = 3, bcDKGRAY_BRUSH = 4, bcBLACK_BRUSH = 5 };

class BCBrush : public CMemObject {
public:
    explicit BCBrush(int stock);        // one of the shared brushes above
    explicit BCBrush(const BCColor& color);
    ~BCBrush();
    HBRUSH GetHandle() const { return handle; }
private:
    HBRUSH handle;
    bool   fStock;
};

class BCPen : public CMemObject {
public:
    BCPen(int style, int width, const BCColor& color);
    ~BCPen();
    HPEN GetHandle() const { return handle; }
private:
    HPEN handle;
};

class BCFont : public CMemObject {
public:
    explicit BCFont(const LOGFONT& lf);
    ~BCFont();
    HFONT GetHandle() const { return handle; }
    const LOGFONT& GetLogFont() const { return logFont; }
private:
    HFONT   handle;
    LOGFONT logFont;
};

class BCBitmap : public CMemObject {
public:
    explicit BCBitmap(const BCResID& id);
    explicit BCBitmap(HBITMAP owned);
    ~BCBitmap();
    HBITMAP GetHandle() const { return handle; }
    BCSize  GetSize() const;
private:
    HBITMAP handle;
};

class BCIcon : public CMemObject {
public:
    explicit BCIcon(const BCResID& id);
    ~BCIcon();
    HICON GetHandle() const { return handle; }
private:
    HICON handle;
};

// A cursor of the program's resources, or with fSystem one of the system's (IDC_ARROW ...).
class BCCursor : public CMemObject {
public:
    explicit BCCursor(const BCResID& id, BOOL fSystem = FALSE);
    ~BCCursor();
    HCURSOR GetHandle() const { return handle; }
private:
    HCURSOR handle;
    bool    fSystem;
};
