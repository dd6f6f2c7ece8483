// Text helpers of the resource compilers.
#include "tools/rctext.h"

#include <cstdio>
#include <cstdlib>

// UTF-8 to Windows-1252; returns false for a character the code page lacks.
bool ToCp1252(const std::string& in, std::string& out)
{
    // The table covers only code points outside 0xA0 to 0xFF that land on bytes 0x80 to 0x9F. The
    // bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no entry, so no input yields them.
    static const struct { unsigned cp; unsigned char b; } kHigh[] = {
        {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x201E, 0x84}, {0x2026, 0x85},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x02C6, 0x88}, {0x2030, 0x89}, {0x0160, 0x8A},
        {0x2039, 0x8B}, {0x0152, 0x8C}, {0x017D, 0x8E}, {0x2018, 0x91}, {0x2019, 0x92},
        {0x201C, 0x93}, {0x201D, 0x94}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x02DC, 0x98}, {0x2122, 0x99}, {0x0161, 0x9A}, {0x203A, 0x9B}, {0x0153, 0x9C},
        {0x017E, 0x9E}, {0x0178, 0x9F}};
    out.clear();
    for (size_t i = 0; i < in.size();) {
        unsigned char c = in[i];
        unsigned cp;
        size_t n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; n = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; n = 3; }
        else return false;
        // A sequence cut short by the end of the text fails here, before its missing bytes are
        // read.
        if (i + n > in.size()) return false;
        // Each following byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC, which the table
        // turns into the byte 0x80.
        for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (in[i + k] & 0x3F);
        i += n;
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += char(cp); continue; }
        bool found = false;
        for (auto& h : kHigh)
            if (h.cp == cp) { out += char(h.b); found = true; break; }
        if (!found) return false;
    }
    return true;
}

bool Unescape(const std::string& in, std::string& out)
{
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\\') { out += in[i]; continue; }
        // A backslash as the last character has nothing to escape and fails.
        if (++i >= in.size()) return false;
        switch (in[i]) {
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        case 'x':
            // Both digits must be present. The index stands on the 'x', and the loop's own
            // increment steps past the second digit.
            if (i + 2 >= in.size()) return false;
            out += char(std::strtol(in.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
            break;
        default: return false;
        }
    }
    return true;
}

std::string CLiteral(const std::string& bytes)
{
    std::string s = "\"";
    char buf[8];
    // Other bytes become exactly three octal digits, where the escape ends by rule. 0xE9 before a
    // '1' gives \3511, still two characters, while a hex escape would swallow the digit.
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') { s += '\\'; s += char(c); }
        else if (c >= 0x20 && c < 0x7F) s += char(c);
        else { std::snprintf(buf, sizeof buf, "\\%03o", c); s += buf; }
    }
    return s + "\"";
}

