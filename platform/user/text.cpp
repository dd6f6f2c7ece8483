#include "platform/user/impl/text.h"
#include "platform/gdi/fontface.h"

QString UserDecode(const std::string& cp1252)
{
    QString s;
    s.reserve(int(cp1252.size()));
    for (unsigned char c : cp1252) s += GdiCharToUnicode(c, false);
    return s;
}

std::string UserEncode(const QString& text)
{
    std::string out;
    for (QChar ch : text) {
        ushort u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) { out += char(u); continue; }
        for (int b = 0x80; b < 0xA0; ++b)
            if (GdiCharToUnicode(BYTE(b), false) == ch) { out += char(b); break; }
    }
    return out;
}
