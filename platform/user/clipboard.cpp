// The clipboard over the desktop's (QClipboard). While this program owns it, the desktop sees a
// data object that renders each type when a peer asks: a format announced without data is
// rendered first by WM_RENDERFORMAT to its owner, synchronously. Data of other programs is
// converted when the program asks for it and lives until CloseClipboard.
#include "platform/user/impl/wnd.h"
#include "platform/user/impl/clipimpl.h"
#include "platform/user/clipboard.h"
#include "platform/user/clipformats.h"
#include "platform/gdi/gdi.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <map>
#include <vector>

namespace {
struct TFormat { HANDLE data = nullptr; bool fDelayed = false; };

struct TClip {
    HWND opener = 0;
    bool fOpen = false;
    HWND owner = 0;                   // this program's owner; 0 when another program has it
    bool fOurs = false;               // the desktop's clipboard holds our data object
    std::map<UINT, TFormat> formats;  // ours, in the order of their numbers
    long generation = 0;              // a data object of an older generation answers nothing
    bool fChanged = false;
    bool fRendering = false;
    std::vector<std::pair<UINT, HANDLE>> foreign;   // converted for the program until CloseClipboard
    // At exit the blocks go; the drawing layer's objects go with its own tables.
    ~TClip()
    {
        for (auto& [f, d] : formats)
            if (f != CF_BITMAP) GlobalFree(static_cast<HGLOBAL>(d.data));
    }
} gClip;

void FreeData(UINT format, HANDLE h)
{
    if (!h) return;
    if (format == CF_BITMAP) DeleteObject(static_cast<HBITMAP>(h));
    else if (format == CF_METAFILEPICT) ClipFreePicture(static_cast<HGLOBAL>(h));
    else GlobalFree(static_cast<HGLOBAL>(h));
}

void FreeOurs()
{
    for (auto& [f, d] : gClip.formats) FreeData(f, d.data);
    gClip.formats.clear();
}

void FreeForeign()
{
    for (auto& [f, h] : gClip.foreign) FreeData(f, h);
    gClip.foreign.clear();
}

// Renders a delayed format by asking its owner; answers whether data is there now.
bool Render(UINT format)
{
    auto it = gClip.formats.find(format);
    if (it == gClip.formats.end()) return false;
    if (it->second.data) return true;
    if (!it->second.fDelayed || !IsWindow(gClip.owner) || gClip.fRendering) return false;
    long gen = gClip.generation;
    gClip.fRendering = true;
    SendMessage(gClip.owner, WM_RENDERFORMAT, format, 0);
    gClip.fRendering = false;
    if (gen != gClip.generation) return false;
    it = gClip.formats.find(format);
    return it != gClip.formats.end() && it->second.data;
}

QClipboard* Desktop()
{
    if (!UserEnsureApp()) return nullptr;
    return QGuiApplication::clipboard();
}

// What the desktop sees while we own the clipboard: the types, rendered when asked.
class CClipData : public QMimeData {
public:
    explicit CClipData(long g) : generation(g) {}
    QStringList formats() const override
    {
        QStringList l;
        if (generation != gClip.generation) return l;
        if (gClip.formats.count(CF_METAFILEPICT)) l << "image/x-wmf" << "image/svg+xml";
        if (gClip.formats.count(CF_BITMAP)) l << "image/png";
        if (gClip.formats.count(CF_TEXT)) l << "text/plain" << "text/plain;charset=utf-8";
        return l;
    }
    bool hasFormat(const QString& type) const override { return formats().contains(type); }
protected:
    QVariant retrieveData(const QString& type, QMetaType) const override
    {
        QByteArray b = Bytes(type);
        if (type == "text/plain" && !b.isEmpty()) return QString::fromUtf8(b);
        return b;
    }
public:
    QByteArray Bytes(const QString& type) const
    {
        // A late request (the data went, or the owner gave nothing) gets nothing.
        if (generation != gClip.generation) return QByteArray();
        std::string s;
        if (type == "image/x-wmf" || type == "image/svg+xml") {
            if (!Render(CF_METAFILEPICT)) return QByteArray();
            HGLOBAL g = static_cast<HGLOBAL>(gClip.formats[CF_METAFILEPICT].data);
            s = type == "image/x-wmf" ? ClipPictureToWmf(g) : ClipPictureToSvg(g);
        } else if (type == "image/png") {
            if (!Render(CF_BITMAP)) return QByteArray();
            s = ClipBitmapToPng(static_cast<HBITMAP>(gClip.formats[CF_BITMAP].data));
        } else if (type.startsWith("text/plain")) {
            if (!Render(CF_TEXT)) return QByteArray();
            s = ClipTextToUtf8(static_cast<HGLOBAL>(gClip.formats[CF_TEXT].data));
        }
        return QByteArray(s.data(), qsizetype(s.size()));
    }
    long generation;
};

QPointer<CClipData> gOffered;

// Another program took the clipboard: the owner hears of it once, and our data goes.
void Lost()
{
    if (!gClip.fOurs) return;
    gClip.fOurs = false;
    ++gClip.generation;
    HWND owner = gClip.owner;
    gClip.owner = 0;
    if (IsWindow(owner)) SendMessage(owner, WM_DESTROYCLIPBOARD, 0, 0);
    FreeOurs();
}

void Watch()
{
    static bool connected = false;
    QClipboard* c = Desktop();
    if (!c || connected) return;
    connected = true;
    QObject::connect(c, &QClipboard::changed, [](QClipboard::Mode mode) {
        if (mode != QClipboard::Clipboard) return;
        QClipboard* d = QGuiApplication::clipboard();
        if (gClip.fOurs && (!gOffered || d->mimeData() != gOffered.data())) Lost();
    });
}

void Offer()
{
    QClipboard* c = Desktop();
    if (!c) return;
    Watch();
    CClipData* data = new CClipData(gClip.generation);
    gOffered = data;
    gClip.fOurs = true;
    c->setMimeData(data);
}

const QMimeData* Foreign()
{
    QClipboard* c = Desktop();
    if (!c || gClip.fOurs) return nullptr;
    return c->mimeData();
}

HANDLE Convert(UINT format)
{
    const QMimeData* m = Foreign();
    if (!m) return nullptr;
    if (format == CF_TEXT && m->hasText()) {
        QByteArray u = m->text().toUtf8();
        return ClipTextFromUtf8(u.constData(), size_t(u.size()));
    }
    if (format == CF_METAFILEPICT) {
        for (const char* t : {"image/x-wmf", "image/wmf", "application/x-msmetafile"})
            if (m->hasFormat(t)) {
                QByteArray b = m->data(t);
                if (HGLOBAL g = ClipPictureFromWmf(b.constData(), size_t(b.size()))) return g;
            }
        return nullptr;
    }
    if (format == CF_BITMAP) {
        for (const char* t : {"image/png", "image/bmp", "image/jpeg"})
            if (m->hasFormat(t)) {
                QByteArray b = m->data(t);
                if (HBITMAP bm = ClipBitmapFromImage(b.constData(), size_t(b.size()))) return bm;
            }
    }
    return nullptr;
}

bool ForeignHas(UINT format)
{
    const QMimeData* m = Foreign();
    if (!m) return false;
    if (format == CF_TEXT) return m->hasText();
    if (format == CF_METAFILEPICT) return m->hasFormat("image/x-wmf") || m->hasFormat("image/wmf") || m->hasFormat("application/x-msmetafile");
    if (format == CF_BITMAP) return m->hasFormat("image/png") || m->hasFormat("image/bmp") || m->hasFormat("image/jpeg");
    return false;
}
} // namespace

BOOL OpenClipboard(HWND owner)
{
    if (gClip.fOpen) return FALSE;
    Watch();
    gClip.fOpen = true;
    gClip.opener = owner;
    gClip.fChanged = false;
    return TRUE;
}

BOOL CloseClipboard()
{
    if (!gClip.fOpen) return FALSE;
    gClip.fOpen = false;
    FreeForeign();
    if (gClip.fChanged) Offer();
    gClip.fChanged = false;
    return TRUE;
}

BOOL EmptyClipboard()
{
    if (!gClip.fOpen) return FALSE;
    HWND old = gClip.owner;
    bool ours = gClip.fOurs;
    ++gClip.generation;
    gClip.fOurs = false;
    gClip.owner = 0;
    if (ours && IsWindow(old)) SendMessage(old, WM_DESTROYCLIPBOARD, 0, 0);
    FreeOurs();
    FreeForeign();
    gClip.owner = gClip.opener;
    gClip.fChanged = true;
    // The desktop's clipboard is ours from now on, empty until the formats are set.
    Offer();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data)
{
    if (format != CF_TEXT && format != CF_BITMAP && format != CF_METAFILEPICT) { FreeData(format, data); return nullptr; }
    bool inRender = gClip.fRendering || (!gClip.fOpen && gClip.fOurs && gClip.formats.count(format) && !gClip.formats[format].data);
    // The clipboard owns what it is handed, so what it refuses goes at once.
    if (!gClip.fOpen && !inRender) { FreeData(format, data); return nullptr; }
    if (!gClip.fOurs && !gClip.fChanged) { FreeData(format, data); return nullptr; }
    TFormat& f = gClip.formats[format];
    if (f.data && f.data != data) FreeData(format, f.data);
    f.data = data;
    f.fDelayed = data == nullptr;
    if (gClip.fOpen) gClip.fChanged = true;
    return data;
}

HANDLE GetClipboardData(UINT format)
{
    if (!gClip.fOpen) return nullptr;
    if (gClip.fOurs || gClip.fChanged) {
        if (!Render(format)) return nullptr;
        return gClip.formats[format].data;
    }
    for (auto& [f, h] : gClip.foreign)
        if (f == format) return h;
    HANDLE h = Convert(format);
    if (h) gClip.foreign.emplace_back(format, h);
    return h;
}

BOOL IsClipboardFormatAvailable(UINT format)
{
    if (gClip.fOurs) return gClip.formats.count(format) != 0;
    return ForeignHas(format);
}

int CountClipboardFormats()
{
    if (gClip.fOurs) return int(gClip.formats.size());
    int n = 0;
    for (UINT f : {CF_TEXT, CF_BITMAP, CF_METAFILEPICT}) n += ForeignHas(f);
    return n;
}

UINT EnumClipboardFormats(UINT after)
{
    for (UINT f : {CF_TEXT, CF_BITMAP, CF_METAFILEPICT})
        if (f > after && IsClipboardFormatAvailable(f)) return f;
    return 0;
}

int GetPriorityClipboardFormat(const UINT* formats, int count)
{
    if (CountClipboardFormats() == 0) return 0;
    for (int i = 0; formats && i < count; ++i)
        if (IsClipboardFormatAvailable(formats[i])) return int(formats[i]);
    return -1;
}

HWND GetClipboardOwner() { return gClip.fOurs && IsWindow(gClip.owner) ? gClip.owner : 0; }
HWND GetOpenClipboardWindow() { return gClip.fOpen ? gClip.opener : 0; }

// The owner goes: what it announced for later is rendered now, so the data outlives it; the
// desktop then keeps plain data (as long as this program runs, or a clipboard manager takes it).
void UserClipboardWindowGone(HWND h)
{
    if (gClip.opener == h && gClip.fOpen) gClip.opener = 0;
    if (!gClip.fOurs || gClip.owner != h) return;
    bool delayed = false;
    for (auto& [f, d] : gClip.formats) delayed |= d.fDelayed && !d.data;
    if (delayed && !gClip.fRendering) {
        gClip.fRendering = true;
        SendMessage(h, WM_RENDERALLFORMATS, 0, 0);
        gClip.fRendering = false;
    }
    QMimeData* plain = new QMimeData();
    if (gOffered)
        for (const QString& t : gOffered->formats()) {
            QByteArray b = gOffered->Bytes(t);
            if (!b.isEmpty()) plain->setData(t, b);
        }
    for (auto it = gClip.formats.begin(); it != gClip.formats.end();) it = it->second.data ? std::next(it) : gClip.formats.erase(it);
    gClip.owner = 0;
    ++gClip.generation;
    gClip.fOurs = false;
    FreeOurs();
    if (QClipboard* c = Desktop()) c->setMimeData(plain);
}

void UserClipboardPeerTakes(QMimeData* data)
{
    if (QClipboard* c = Desktop()) {
        Watch();
        c->setMimeData(data);
        if (gClip.fOurs) Lost();   // offscreen the desktop cannot tell us
    }
}

QByteArray UserClipboardPeerAsks(const QString& type)
{
    if (gClip.fOurs && gOffered) return gOffered->Bytes(type);
    QClipboard* c = Desktop();
    const QMimeData* m = c ? c->mimeData() : nullptr;
    if (!m) return QByteArray();
    if (type == "text/plain") return m->text().toUtf8();
    return m->data(type);
}
