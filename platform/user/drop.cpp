// Dropped files: text/uri-list from the window system becomes an HDROP of local file names.
#include "platform/user/impl/wnd.h"

#include <map>

void UserReleaseHandle(int kind, WORD h);

namespace {
struct TDrop { std::vector<std::string> files; POINT pt; };
// An entry lives from UserSendDrop until DragFinish, and the handle is valid just as long.
std::map<HDROP, TDrop> gDrops;

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}

std::vector<std::string> ReadUriList(const char* data, size_t size)
{
    std::vector<std::string> out;
    if (!data) return out;
    size_t i = 0;
    while (i < size) {
        size_t e = i;
        while (e < size && data[e] != '\n' && data[e] != '\r') ++e;
        // Runs of CR and LF count as one break, so CR LF line ends leave no empty lines between
        // names.
        std::string line(data + i, e - i);
        i = e;
        while (i < size && (data[i] == '\n' || data[i] == '\r')) ++i;
        if (line.empty() || line[0] == '#') continue;
        // file:///path or file://localhost/path; every other scheme and host is left out.
        std::string rest;
        if (line.compare(0, 8, "file:///") == 0) rest = line.substr(7);
        else if (line.compare(0, 17, "file://localhost/") == 0) rest = line.substr(16);
        else continue;
        std::string path;
        bool bad = false;
        for (size_t k = 0; k < rest.size(); ++k) {
            if (rest[k] == '%') {
                // Both digits must lie within the line, or the name is left out. "%20" gives 2 *
                // 16 + 0 = 32, a space.
                int a = k + 2 < rest.size() ? Hex(rest[k + 1]) : -1, b = k + 2 < rest.size() ? Hex(rest[k + 2]) : -1;
                if (a < 0 || b < 0) { bad = true; break; }
                char c = char(a * 16 + b);
                if (c == 0) { bad = true; break; }
                path += c;
                k += 2;
            } else if (rest[k] == 0) {
                bad = true;   // a name is never cut: one with a NUL is left out whole
                break;
            } else {
                path += rest[k];
            }
        }
        // A bare "/" is left out too.
        if (!bad && path.size() > 1) out.push_back(path);
    }
    return out;
}

void DragAcceptFiles(HWND hwnd, BOOL accept)
{
    if (TWnd* w = UserWnd(hwnd)) {
        // The flag and the style bit are changed together so that they agree.
        w->fAcceptFiles = accept != 0;
        if (accept) w->exStyle |= WS_EX_ACCEPTFILES;
        else w->exStyle &= ~WS_EX_ACCEPTFILES;
    }
}

void UserSendDrop(TWnd* w, const std::vector<std::string>& files, QPoint client)
{
    HDROP h = UserNewHandle(hkDROP);
    // Without a handle the drop is lost and no message goes out.
    if (!h) return;
    gDrops[h] = TDrop {files, POINT {SHORT(client.x()), SHORT(client.y())}};
    // Posted, so the window handles it later from its message loop. The names must be in gDrops by
    // then, and the receiver frees them with DragFinish.
    PostMessage(w->h, WM_DROPFILES, h, 0);
}

UINT DragQueryFile(HDROP drop, UINT index, std::string* name)
{
    auto it = gDrops.find(drop);
    if (it == gDrops.end()) return 0;
    // The count is asked for with -1, in its 16-bit or its 32-bit form.
    if (index == 0xFFFF || index == 0xFFFFFFFF) return UINT(it->second.files.size());
    if (index >= it->second.files.size()) return 0;
    if (name) *name = it->second.files[index];
    // The length leaves out any closing NUL; a null `name` asks for the length alone.
    return UINT(it->second.files[index].size());
}

BOOL DragQueryPoint(HDROP drop, POINT* pt)
{
    auto it = gDrops.find(drop);
    if (it == gDrops.end() || !pt) return FALSE;
    *pt = it->second.pt;
    return TRUE;
}

void DragFinish(HDROP drop)
{
    // The handle is released only when an entry was there, so a second DragFinish on it does
    // nothing.
    if (gDrops.erase(drop)) UserReleaseHandle(hkDROP, drop);
}
