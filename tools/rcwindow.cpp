// Line tokens of the window-resource files.
#include "tools/rcwindow.h"
#include "tools/rctext.h"

#include <cctype>
#include <cstdlib>
#include <iostream>

bool RcTokens(const std::string& line, std::vector<TRcToken>& out)
{
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') { ++i; continue; }
        TRcToken t;
        if (line[i] == '"') {
            std::string raw;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The escaped quote is resolved here because Unescape rejects it. Other escapes
                // are copied as whole pairs, so in "a\\" the second backslash cannot hide the
                // closing quote.
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '"') { raw += '"'; i += 2; continue; }
                if (line[i] == '\\' && i + 1 < line.size()) { raw += line[i]; raw += line[i + 1]; i += 2; continue; }
                if (line[i] == '"') { closed = true; ++i; break; }
                raw += line[i++];
            }
            std::string un;
            // Escapes are resolved before the conversion, so \xC3\xA9 counts as UTF-8 and ends as
            // the single byte 0xE9.
            if (!closed || !Unescape(raw, un) || !ToCp1252(un, t.text)) return false;
            t.fQuoted = true;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
        }
        out.push_back(t);
    }
    return true;
}

bool RcNumber(const std::string& s, long lo, long hi, long* v)
{
    // Nine digits at most keep the value within a 32-bit long. A sign is not a digit, so negative
    // numbers are refused.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    *v = std::atol(s.c_str());
    // The value is stored even when it is out of range; it counts only if the result is true.
    return *v >= lo && *v <= hi;
}

int RcFail(const char* file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    // The fixed result lets a caller report and leave in one statement, with 1 as the exit status.
    return 1;
}
