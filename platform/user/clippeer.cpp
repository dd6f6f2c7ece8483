// The clipboard's peer for tests and scripted runs, over the clipboard's own seams.
#include "platform/user/inject.h"
#include "platform/user/impl/clipimpl.h"

#include <QMimeData>
#include <cstring>

// Plays the other desktop program for the clipboard, offering a set of named formats in one call
// and fetching one format's bytes in the other.
BOOL UserPeerTakesClipboard(const char* const* types, const char* const* bytes, const size_t* sizes, int count)
{
    QMimeData* data = new QMimeData();
    for (int i = 0; i < count; ++i) {
        QByteArray b(bytes[i], qsizetype(sizes[i]));
        if (std::strcmp(types[i], "text/plain") == 0) data->setText(QString::fromUtf8(b));
        else data->setData(types[i], b);
    }
    UserClipboardPeerTakes(data);
    return TRUE;
}

size_t UserPeerPastes(const char* type, char* out, size_t size)
{
    QByteArray b = UserClipboardPeerAsks(QString::fromUtf8(type));
    size_t n = size_t(b.size());
    // Copies at most size bytes while the full length is returned, so a null out asks for the size
    // alone.
    if (out && size) std::memcpy(out, b.constData(), std::min(n, size));
    return n;
}
