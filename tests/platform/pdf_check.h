// What poppler's tools read from a PDF: page count and size, and the text.
#pragma once
#include <cstdio>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace pdfcheck {

// The standard output of `program path` (the path single-quoted for the shell); empty when it
// fails.
inline std::string Run(const std::string& program, const std::string& path, const std::string& more = "")
{
    std::string quoted = "'";
    for (char c : path) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    quoted += "'";
    FILE* p = popen((program + " " + quoted + more + " 2>/dev/null").c_str(), "r");
    if (!p) return std::string();
    std::string out;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

struct TPdfInfo { int pages = 0; double width = 0, height = 0; };

// Pages and the first page's size in points.
inline TPdfInfo Info(const std::string& path)
{
    TPdfInfo info;
    std::string out = Run("pdfinfo", path);
    std::smatch m;
    if (std::regex_search(out, m, std::regex("Pages:\\s+(\\d+)"))) info.pages = std::stoi(m[1]);
    if (std::regex_search(out, m, std::regex("Page size:\\s+([\\d.]+) x ([\\d.]+) pts"))) {
        info.width = std::stod(m[1]);
        info.height = std::stod(m[2]);
    }
    return info;
}

// The text of every page.
inline std::string Text(const std::string& path) { return Run("pdftotext", path, " -"); }

}  // namespace pdfcheck
