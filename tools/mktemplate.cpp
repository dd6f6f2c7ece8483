// Builds a template file from its palette and the symbol sources, at build time:
//   mktemplate PALETTE OUTPUT SOURCE...
// The palette holds, one item a line ('#' starts a comment): "title", "author", "description"
// (the rest of the line each), "version MAJOR.MINOR", "columns N" and one "symbol NAME" for each
// slot in order; the rows are as many as the symbols fill. Each symbol is read from the source
// that names it, gets its picture, and is written through the symbol dictionary and the template
// file as the program writes templates. The same sources give the same bytes on every run.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/symbol.h"
#include "core/symdict.h"
#include "core/tmplfile.h"
#include "tools/sympicture.h"
#include "tools/symsource.h"

namespace {

struct CPalette {
    std::string title, author, description;
    int major = 1, minor = 0, columns = 8;
    std::vector<std::string> symbols;
};

std::string Rest(const std::string& line, const std::string& key)
{
    std::string r = line.substr(line.find(key) + key.size());
    size_t a = r.find_first_not_of(" \t");
    size_t b = r.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : r.substr(a, b - a + 1);
}

bool ReadPalette(const std::string& path, CPalette& p, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string key;
        if (!(words >> key)) continue;
        bool ok = true;
        if (key == "title") p.title = Rest(line, key);
        else if (key == "author") p.author = Rest(line, key);
        else if (key == "description") p.description = Rest(line, key);
        else if (key == "symbol") p.symbols.push_back(Rest(line, key));
        else if (key == "columns") ok = (words >> p.columns) && p.columns >= 1 && p.columns <= TEMPLATE_MAX_SLOTS;
        else if (key == "version") {
            char dot = 0;
            ok = (words >> p.major >> dot >> p.minor) && dot == '.' && p.major >= 0 && p.major < 256 &&
                 p.minor >= 0 && p.minor < 256;
        } else ok = false;
        if (!ok) {
            error = path + ":" + std::to_string(n) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (p.symbols.empty() || p.symbols.size() > TEMPLATE_MAX_SLOTS) {
        error = path + ": 1 to 64 symbols";
        return false;
    }
    if (p.title.size() >= 40 || p.author.size() >= 40 || p.description.size() >= 128) {
        error = path + ": title and author under 40 bytes, description under 128";
        return false;
    }
    return true;
}

void CopyText(char* field, size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), text.size() < size ? text.size() : size - 1);
}

int Fail(const std::string& error)
{
    std::fprintf(stderr, "mktemplate: %s\n", error.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return Fail("usage: mktemplate PALETTE OUTPUT SOURCE...");
    CPalette palette;
    std::string error;
    if (!ReadPalette(argv[1], palette, error)) return Fail(error);

    // Every source by the name it gives; each name once.
    std::map<std::string, std::unique_ptr<CSymbol>> byName;
    for (int i = 3; i < argc; ++i) {
        std::unique_ptr<CSymbol> s(ReadSymbolSource(argv[i], error));
        if (!s) return Fail(error);
        BYTE picture[SYMBOL_DETAIL_SIZE];
        DrawSymbolPicture(*s, picture);
        if (!s->SetDetail(picture)) return Fail("no memory");
        std::string name = s->GetName();
        for (const auto& other : byName)
            if (CompareSymbolNames(other.first.c_str(), name.c_str()) == 0)
                return Fail(std::string(argv[i]) + ": the name " + name + " is taken");
        byName[name] = std::move(s);
    }

    std::vector<CSymbolEntry*> slots;
    int result = 0;
    for (const std::string& name : palette.symbols) {
        auto found = byName.find(name);
        if (found == byName.end()) {
            result = Fail(std::string(argv[1]) + ": no source for " + name);
            break;
        }
        CSymbolEntry* e = gSymbolDict.Add(found->second.get());
        if (!e) {
            result = Fail("no memory");
            break;
        }
        slots.push_back(e);
    }
    if (result == 0) {
        CTemplateFile file;
        if (!file.pHeader) {
            for (CSymbolEntry* e : slots) gSymbolDict.Release(e);
            return Fail("no memory");
        }
        CTemplateHeader& h = *file.pHeader;
        CopyText(h.title, sizeof h.title, palette.title);
        CopyText(h.description, sizeof h.description, palette.description);
        CopyText(h.author, sizeof h.author, palette.author);
        h.majorVersion = BYTE(palette.major);
        h.minorVersion = BYTE(palette.minor);
        h.symbolCount = uint16_t(slots.size());
        h.columns = uint16_t(palette.columns);
        h.rows = uint16_t((slots.size() + palette.columns - 1) / palette.columns);
        if (!file.Write(argv[2], slots.data())) result = Fail(std::string(argv[2]) + ": cannot be written");
    }
    for (CSymbolEntry* e : slots) gSymbolDict.Release(e);
    return result;
}
