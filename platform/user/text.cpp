/*
 * Converts text between bytes and QString. UserDecode and UserEncode work a character at a time
 * through GdiCharToUnicode, while the two UserShown functions first test whether the bytes are
 * UTF-8 and otherwise take them as cp1252.
 */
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
        // A character with no match in this range is dropped from the result.
        for (int b = 0x80; b < 0xA0; ++b)
            if (GdiCharToUnicode(BYTE(b), false) == ch) { out += char(b); break; }
    }
    return out;
}

namespace {
// Plain ASCII gives false, as both readings agree on it. C3 A9 passes as one character; a lone E9
// fails because its two continuation bytes are absent.
bool IsUtf8WithHighBytes(const std::string& s)
{
    bool high = false;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        if (c < 0x80) { ++i; continue; }
        size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        if (!n || i + n > s.size() || (n == 2 && c < 0xC2)) return false;
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)s[i + k] & 0xC0) != 0x80) return false;
        high = true;
        i += n;
    }
    return high;
}
}

QString UserShown(const std::string& bytes)
{
    if (IsUtf8WithHighBytes(bytes)) return QString::fromUtf8(bytes.data(), int(bytes.size()));
    return UserDecode(bytes);
}

std::string UserShownCp1252(const std::string& bytes)
{
    if (!IsUtf8WithHighBytes(bytes)) return bytes;
    QString s = QString::fromUtf8(bytes.data(), int(bytes.size()));
    std::string out;
    for (QChar ch : s) {
        std::string one = UserEncode(QString(ch));
        out += one.empty() ? std::string("?") : one;
    }
    return out;
}
