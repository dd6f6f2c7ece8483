/*
 * Turns program group commands into freedesktop menu files. GroupCreate writes the submenu's two
 * files and then records its id in sGroupId; adding and removing items use that id and fail while
 * it is empty. An item belongs to a group only through its category line, which GroupAddItem
 * writes and RemoveItem looks for. Captions are converted to UTF-8 and escaped on the way, and
 * files are put in place by WriteAside.
 */
#include "platform/install/group.h"

#include "platform/install/folders.h"
#include "platform/install/instfs.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
std::string sGroupId;   // the current group's part of file names and its menu category

std::string XdgDir(const char* var, const char* fallback)
{
    const char* v = std::getenv(var);
    if (v && v[0] == '/') return v;
    return std::string(InstHomeDir()) + "/" + fallback;
}

// A name made only of [A-Za-z0-9_-]; every other byte becomes '_'.
std::string FileId(const std::string& s)
{
    std::string id;
    // "My App 2.0" becomes "My_App_2_0". The result is used in file names and in menu XML without
    // further escaping, so the allowed set must stay this narrow. Different names can give the
    // same id, as "A B" and "A_B" do.
    for (unsigned char c : s)
        id += (std::isalnum(c) && c < 0x80) || c == '_' || c == '-' ? char(c) : '_';
    return id;
}

// Entry files hold one key per line, so a line break inside a value would start a new key.
bool HasControl(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// `in` converted from the code set `from` to UTF-8; false for a byte sequence it does not hold.
bool ToUtf8(const char* from, const std::string& in, std::string* out)
{
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == iconv_t(-1)) return false;
    // Three bytes for each input byte are enough: a CP1252 character such as the euro sign takes
    // three in UTF-8, and UTF-8 input keeps its length.
    std::string buf(in.size() * 3 + 1, '\0');
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size(), dstLeft = buf.size();
    char* dst = buf.data();
    bool ok = iconv(cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1) && srcLeft == 0;
    iconv_close(cd);
    if (ok) *out = buf.substr(0, buf.size() - dstLeft);
    return ok;
}

// A value of type string or localestring: '\' escaped, a leading blank kept as "\s".
std::string EscapeValue(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\') out += "\\\\";
        else if (i == 0 && s[i] == ' ') out += "\\s";
        else out += s[i];
    }
    return out;
}

// A program path as the one quoted argument of Exec.
std::string QuoteExec(const std::string& path)
{
    // Two layers of escaping apply, the quoting of Exec first and the string value's second: '$'
    // becomes "\$" and then "\\$", and one backslash ends up as four. '%' is doubled because a
    // single one would start a field code.
    std::string q = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') q += '\\';
        if (c == '%') q += '%';
        q += c;
    }
    return EscapeValue(q + "\"");
}

// A caption in the entry's Name, or false when it cannot be one.
bool NameValue(const char* text, std::string* out)
{
    std::string s = text ? text : "";
    std::string utf8;
    if (s.empty() || HasControl(s) || !ToUtf8("CP1252", s, &utf8)) return false;
    *out = EscapeValue(utf8);
    return true;
}

// Writes `text` to `path` aside and renames it into place, making the folder when it is missing.
bool WriteAside(const std::string& dir, const std::string& name, const std::string& text)
{
    int dfd = InstOpenDir(dir.c_str(), true);
    if (dfd < 0) return false;
    // The temporary file lies in the target folder, so the rename stays within one file system and
    // replaces the old file in one step.
    std::string tmp = "." + name + ".XXXXXX";
    std::string full = dir + "/" + tmp;
    bool ok = false;
    int fd = InstFaultHit(iopCREATE) ? -1 : mkostemp(full.data(), O_CLOEXEC);
    if (fd >= 0) {
        // mkostemp has replaced the X's in `full`, so the real name is taken back from there for
        // the calls relative to dfd.
        tmp = full.substr(dir.size() + 1);
        // mkostemp creates the file with mode 0600, hence the fchmod. The fsync must come before
        // the rename, or a crash could leave the final name with incomplete contents.
        ok = InstWriteAll(fd, text.data(), text.size()) && fchmod(fd, 0644) == 0 && !InstFaultHit(iopFLUSH) &&
             fsync(fd) == 0;
        // close stands first so that it runs even after an earlier failure.
        ok = close(fd) == 0 && ok;
        ok = ok && !InstFaultHit(iopRENAME) && renameat(dfd, tmp.c_str(), dfd, name.c_str()) == 0;
        // On success the folder is synced too, so that the rename itself reaches the disk; the
        // result of that sync does not change the answer.
        if (!ok) unlinkat(dfd, tmp.c_str(), 0);
        else fsync(dfd);
    }
    close(dfd);
    return ok;
}

std::string ApplicationsDir()
{
    return XdgDir("XDG_DATA_HOME", ".local/share") + "/applications";
}

std::string ItemFile(const char* caption)
{
    return "tandril4-" + FileId(caption) + ".desktop";
}

// Removes the current group's entry of that caption; an entry of that name in another group stays.
bool RemoveItem(const char* caption)
{
    if (sGroupId.empty() || !caption || !*caption) return FALSE;
    std::string path = ApplicationsDir() + "/" + ItemFile(caption);
    // O_NOFOLLOW refuses a link under the item's name, and O_NONBLOCK keeps the open from hanging
    // on a FIFO.
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT;
    char buf[4096];
    std::string text;
    ssize_t n;
    while (text.size() < 65536 && (n = read(fd, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(fd);
    // The whole line is matched, so group "Tools" does not claim an entry of "Tools2". Another
    // group's entry is left alone and counts as success.
    if (text.find("\nCategories=X-Tandril4-" + sGroupId + ";\n") == std::string::npos) return TRUE;
    return unlink(path.c_str()) == 0 || errno == ENOENT;
}
} // namespace

BOOL GroupCreate(const char* name, const char* file)
{
    std::string nameValue;
    if (!NameValue(name, &nameValue)) return FALSE;
    // "TOOLS.GRP" gives "TOOLS"; without a file the group's name serves. `name` cannot be null
    // here, as NameValue has refused that.
    std::string base = file && *file ? std::string(file).substr(0, std::string(file).find('.')) : std::string(name);
    std::string id = FileId(base);
    if (id.empty()) return FALSE;
    std::string entry = "[Desktop Entry]\nType=Directory\nName=" + nameValue + "\n";
    std::string menu =
        "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
        "<Menu>\n"
        "  <Name>Applications</Name>\n"
        "  <Menu>\n"
        "    <Name>tandril4-" + id + "</Name>\n"
        "    <Directory>tandril4-" + id + ".directory</Directory>\n"
        "    <Include>\n"
        "      <Category>X-Tandril4-" + id + "</Category>\n"
        "    </Include>\n"
        "  </Menu>\n"
        "</Menu>\n";
    if (!WriteAside(XdgDir("XDG_DATA_HOME", ".local/share") + "/desktop-directories", "tandril4-" + id + ".directory",
                    entry) ||
        !WriteAside(XdgDir("XDG_CONFIG_HOME", ".config") + "/menus/applications-merged", "tandril4-" + id + ".menu", menu))
        return FALSE;
    // Set only once both files are in place, so a failed call leaves the former group current.
    sGroupId = id;
    return TRUE;
}

BOOL GroupAddItem(const char* path, const char* caption, int icon)
{
    std::string nameValue;
    if (sGroupId.empty() || !path || path[0] != '/' || !NameValue(caption, &nameValue)) return FALSE;
    std::string p = path;
    std::string utf8;
    // The conversion from UTF-8 to UTF-8 serves as a check only; the entry is built from the bytes
    // in `p`.
    if (HasControl(p) || !ToUtf8("UTF-8", p, &utf8) || FileId(caption).empty()) return FALSE;
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + nameValue + "\nExec=" + QuoteExec(p) + "\n";
    // "/opt/app/prog" with icon 2 looks for "/opt/app/prog-2.png", and a negative icon counts as
    // 0. Without the picture the item is still made, just with no Icon line.
    std::string png = p + "-" + std::to_string(icon < 0 ? 0 : icon) + ".png";
    struct stat st;
    if (stat(png.c_str(), &st) == 0 && S_ISREG(st.st_mode)) entry += "Icon=" + EscapeValue(png) + "\n";
    // RemoveItem searches for exactly this line, with the line breaks around it, so both must
    // change together.
    entry += "Categories=X-Tandril4-" + sGroupId + ";\n";
    return WriteAside(ApplicationsDir(), ItemFile(caption), entry);
}

// Only removes the old entry; a new one takes a GroupAddItem call.
BOOL GroupReplaceItem(const char* caption)
{
    return RemoveItem(caption);
}

BOOL GroupDeleteItem(const char* caption)
{
    return RemoveItem(caption);
}
