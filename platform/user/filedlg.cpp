// The Open and Save As dialogs on the real folders: files by pattern (case ignored, hidden ones
// left out), the folders from the root down to the current one and its subfolders, and as
// drives the root, the home folder and mounted media.
#include "platform/user/impl/dlgimpl.h"
#include "platform/user/impl/text.h"
#include "platform/user/commdlg.h"
#include "platform/kernel/lstring.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

// Run clears this first, so a dialog that ran and was cancelled leaves 0, while one that could not
// start leaves a code.
DWORD gCommDlgError = 0;
DWORD CommDlgExtendedError() { return gCommDlgError; }
bool UserCommDlgHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, LPOFNHOOKPROC hook, LRESULT* result);

namespace {
// The code finds its controls by these ids, so a template supplied by the caller has to use them
// too.
enum { kName = 1152, kFiles = 1120, kDirLabel = 1088, kDirs = 1121, kDrives = 1137, kTypeLabel = 1089, kTypes = 1136 };

// `index` is the value for nFilterIndex: 0 for the custom filter, and from 1 up for the pairs of
// lpstrFilter.
struct TFilter { std::string desc, pattern; DWORD index; };
// The state of one running dialog. It sits on Run's stack, and the window keeps a pointer to it in
// DWL_USER, so it must outlive the window.
struct TFileDlg {
    // The caller's structure, read by Init and written by Accept and Finish.
    OPENFILENAME* ofn = nullptr;
    bool fSave = false;
    std::string dir;
    std::vector<TFilter> filters;
    // What the file list shows now. It may be a pattern the user typed and so match none of the
    // filters.
    std::string pattern;
    // Both run parallel to rows on screen: row i of the folder list is dirPaths[i], and row i of
    // the drive box is drives[i].
    std::vector<std::string> dirPaths, drives;
};

// True when the two bytes are equal with A to Z taken as a to z. Other bytes, such as those of
// accented letters, must be the same.
bool Lower(unsigned char a, unsigned char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == (b >= 'A' && b <= 'Z' ? b + 32 : b); }

// A DOS pattern without regard to case: '*' any run, '?' one character; "*.*" is everything.
bool Match(const char* p, const char* s)
{
    // Needed because a name without a dot, such as "Makefile", would fail the plain comparison.
    if (std::strcmp(p, "*.*") == 0) return true;
    for (; *p; ++p, ++s) {
        if (*p == '*') {
            // The rest of the pattern is tried on each tail of the name, the empty one included.
            // "*.txt" on "a.b.txt" fails at "a.b.txt", ".b.txt" and "b.txt", then matches at
            // ".txt".
            for (const char* t = s;; ++t) {
                if (Match(p + 1, t)) return true;
                if (!*t) return false;
            }
        }
        if (!*s || (*p != '?' && !Lower((unsigned char)*p, (unsigned char)*s))) return false;
    }
    // The pattern is used up, so the name must be too.
    return *s == 0;
}

bool MatchAny(const std::string& patterns, const std::string& name)
{
    // "*.c; *.h" is tried as "*.c" and then "*.h". Empty parts match nothing, so an empty pattern
    // lists no files.
    size_t start = 0;
    for (;;) {
        size_t semi = patterns.find(';', start);
        std::string one = patterns.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
        while (!one.empty() && one[0] == ' ') one.erase(0, 1);
        if (!one.empty() && Match(one.c_str(), name.c_str())) return true;
        if (semi == std::string::npos) return false;
        start = semi + 1;
    }
}

bool IsDir(const std::string& p)
{
    struct stat st;
    // stat follows links, so a link to a folder counts as a folder.
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool Exists(const std::string& p)
{
    struct stat st;
    // Anything there that is not a folder counts; a link whose target is gone does not.
    return stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool HasWild(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// The root already ends in a slash, so it gets no second one.
std::string Join(const std::string& dir, const std::string& name) { return dir == "/" ? "/" + name : dir + "/" + name; }

std::string Normal(const std::string& path)
{
    // Works on the text alone: "/usr/lib/../bin/" becomes "/usr/bin", without the closing slash
    // that the splitting code would trip over.
    QString c = QDir::cleanPath(QString::fromUtf8(path.c_str()));
    QByteArray b = c.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// What was typed, as the file system's bytes: UTF-8 stays, Windows-1252 becomes UTF-8.
std::string Typed(HWND dlg)
{
    QByteArray b = UserShown(GetDlgItemText(dlg, kName)).toUtf8();
    std::string s(b.constData(), size_t(b.size()));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

// A name found in the folder without regard to case, when the exact one is not there.
std::string FindNoCase(const std::string& dir, const std::string& name)
{
    if (Exists(Join(dir, name))) return name;
    DIR* d = opendir(dir.c_str());
    // A folder that can't be read leaves the name as given.
    if (!d) return name;
    // With no match the typed name stands, which is how Save As names a new file.
    std::string found = name;
    while (dirent* e = readdir(d))
        if (lstrcmpi(e->d_name, name.c_str()) == 0) { found = e->d_name; break; }
    closedir(d);
    return found;
}

// Rebuilds both lists from `dir` and `pattern`, and picks the matching drive. A change to either
// field has to be followed by this call, or the screen and dirPaths no longer agree with the
// state.
void FillFiles(HWND dlg, TFileDlg* s)
{
    HWND list = GetDlgItem(dlg, kFiles);
    HWND dirs = GetDlgItem(dlg, kDirs);
    // Redrawing is off while the list is filled and must be turned on again below.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    SendMessage(dirs, LB_RESETCONTENT, 0, 0);
    s->dirPaths.clear();
    std::vector<std::string> files, subdirs;
    if (DIR* d = opendir(s->dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            if (n.empty() || n[0] == '.') continue;   // hidden, and . and ..
            std::string full = Join(s->dir, n);
            // Folders are listed whatever the pattern says.
            if (IsDir(full)) subdirs.push_back(n);
            else if (MatchAny(s->pattern, n)) files.push_back(n);
        }
        closedir(d);
    }
    for (const std::string& f : files) SendMessage(list, LB_ADDSTRING, 0, LPARAM(f.c_str()));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
    // The folders: each level from the root, indented, then the subfolders.
    std::vector<std::string> levels;
    // Goes up from the folder and puts each parent in front: "/usr/lib" gives "/", "/usr",
    // "/usr/lib".
    for (std::string p = s->dir; !p.empty();) {
        levels.insert(levels.begin(), p);
        if (p == "/") break;
        size_t slash = p.rfind('/');
        // For "/usr" the slash is at 0 and the cut would be empty, losing the root, so "/" is
        // named outright.
        p = slash == 0 ? "/" : p.substr(0, slash);
    }
    int depth = 0, current = 0;
    for (const std::string& l : levels) {
        std::string name = l == "/" ? "/" : l.substr(l.rfind('/') + 1);
        SendMessage(dirs, LB_ADDSTRING, 0, LPARAM((std::string(size_t(depth) * 2, ' ') + name).c_str()));
        s->dirPaths.push_back(l);
        // Ends as the row of the folder itself. For "/usr/lib" that is row 2, with depth 3, so its
        // subfolders are indented by six blanks.
        current = depth++;
    }
    // Sorted before they are added, because dirPaths is filled in the same order. The list box has
    // to keep its rows as they come.
    std::sort(subdirs.begin(), subdirs.end(), [](const std::string& a, const std::string& b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; });
    for (const std::string& sd : subdirs) {
        SendMessage(dirs, LB_ADDSTRING, 0, LPARAM((std::string(size_t(depth) * 2, ' ') + sd).c_str()));
        s->dirPaths.push_back(Join(s->dir, sd));
    }
    SendMessage(dirs, LB_SETCURSEL, WPARAM(current), 0);
    SetDlgItemText(dlg, kDirLabel, s->dir.c_str());
    // The drive that holds the folder: the longest one that is a prefix of it.
    int best = 0;
    size_t bestLen = 0;
    for (size_t i = 0; i < s->drives.size(); ++i) {
        const std::string& dv = s->drives[i];
        // The prefix must end at a slash or at the end of the path, so "/mnt/disk" does not claim
        // "/mnt/disk2".
        bool prefix = s->dir.compare(0, dv.size(), dv) == 0 && (dv == "/" || s->dir.size() == dv.size() || s->dir[dv.size()] == '/');
        if (prefix && dv.size() >= bestLen) { best = int(i); bestLen = dv.size(); }
    }
    SendDlgItemMessage(dlg, kDrives, CB_SETCURSEL, WPARAM(best), 0);
}

void FillDrives(HWND dlg, TFileDlg* s)
{
    // The root comes first: it holds every absolute path, and FillFiles falls back to row 0.
    s->drives = {"/"};
    QByteArray home = QDir::homePath().toUtf8();
    if (!home.isEmpty() && IsDir(home.constData())) s->drives.push_back(home.constData());
    std::string user = getenv("USER") ? getenv("USER") : "";
    for (std::string base : {std::string("/media"), "/media/" + user, "/run/media/" + user, std::string("/mnt")}) {
        if (DIR* d = opendir(base.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                std::string full = Join(base, n);
                // The user's own folder under /media is no medium but holds some; the next base
                // lists its contents.
                if (n.empty() || n[0] == '.' || n == user || !IsDir(full)) continue;
                // The home folder or an earlier base may have given the same path already.
                if (std::find(s->drives.begin(), s->drives.end(), full) == s->drives.end()) s->drives.push_back(full);
            }
            closedir(d);
        }
    }
    HWND c = GetDlgItem(dlg, kDrives);
    for (const std::string& d : s->drives) SendMessage(c, CB_ADDSTRING, 0, LPARAM(d.c_str()));
}

void SetDir(HWND dlg, TFileDlg* s, const std::string& dir)
{
    std::string d = Normal(dir);
    // A folder that can't be opened as one beeps and leaves the old folder and lists in place.
    if (!IsDir(d)) { MessageBeep(0); return; }
    s->dir = d;
    FillFiles(dlg, s);
}

void SelectFilter(HWND dlg, TFileDlg* s, int item)
{
    // Also covers the negative answer of a box with no row chosen.
    if (item < 0 || item >= int(s->filters.size())) return;
    s->pattern = s->filters[size_t(item)].pattern;
    SendDlgItemMessage(dlg, kTypes, CB_SETCURSEL, WPARAM(item), 0);
    FillFiles(dlg, s);
}

void Init(HWND dlg, TFileDlg* s)
{
    OPENFILENAME* o = s->ofn;
    if (!o->lpstrTitle.empty()) SetWindowText(dlg, o->lpstrTitle.c_str());
    // The Help button stays only when the caller asked for it or brought a template.
    if (!(o->Flags & OFN_ENABLETEMPLATE) && !(o->Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(dlg, 999), SW_HIDE);
    // The filter pairs: the custom one first when there is one.
    auto pairs = [](const std::string& f, std::vector<std::pair<std::string, std::string>>* out) {
        // The text is description, NUL, pattern, NUL, and so on: "Text\0*.txt\0All\0*.*\0" gives
        // two pairs. The last pattern may lack its NUL, but a description with none after it is
        // dropped.
        size_t p = 0;
        while (p < f.size()) {
            size_t a = f.find('\0', p);
            if (a == std::string::npos) break;
            size_t b = f.find('\0', a + 1);
            std::string desc = f.substr(p, a - p), pat = f.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
            // An empty pair is the double NUL that closes the list.
            if (desc.empty() && pat.empty()) break;
            out->emplace_back(desc, pat);
            if (b == std::string::npos) break;
            p = b + 1;
        }
    };
    std::vector<std::pair<std::string, std::string>> custom, list;
    pairs(o->lpstrCustomFilter, &custom);
    pairs(o->lpstrFilter, &list);
    // Only the first custom pair is used, under index 0, so the list's own numbers stay as the
    // caller counts them.
    if (!custom.empty()) s->filters.push_back(TFilter {custom[0].first, custom[0].second, 0});
    for (size_t i = 0; i < list.size(); ++i) s->filters.push_back(TFilter {list[i].first, list[i].second, DWORD(i + 1)});
    HWND types = GetDlgItem(dlg, kTypes);
    for (const TFilter& f : s->filters) SendMessage(types, CB_ADDSTRING, 0, LPARAM(f.desc.c_str()));
    // An nFilterIndex that no filter has selects the first row.
    int item = 0;
    for (size_t i = 0; i < s->filters.size(); ++i)
        if (s->filters[i].index == o->nFilterIndex) item = int(i);
    s->pattern = s->filters.empty() ? "*.*" : s->filters[size_t(item)].pattern;
    SendMessage(types, CB_SETCURSEL, WPARAM(item), 0);
    // The folder: the one the name gives, the initial one, or the current one.
    char cwd[4096];
    std::string dir = o->lpstrInitialDir;
    if (dir.empty() && getcwd(cwd, sizeof cwd)) dir = cwd;
    std::string name = o->lpstrFile;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        // A relative path is taken from the initial folder. For "/a.txt" the slash is at 0, and
        // one character is kept so that the folder is "/".
        std::string d = name[0] == '/' ? name.substr(0, slash ? slash : 1) : Join(dir, name.substr(0, slash));
        // The name is cut only when its folder exists; otherwise it is shown whole in the name
        // field.
        if (IsDir(d)) { dir = d; name = name.substr(slash + 1); }
    }
    // An initial folder that does not exist gives way to the current one, and failing that to the
    // root.
    if (!IsDir(dir)) dir = getcwd(cwd, sizeof cwd) ? cwd : "/";
    s->dir = Normal(dir);
    if (HasWild(name)) { s->pattern = name; name.clear(); }   // a pattern given as the name lists by it
    // The drives come first, because FillFiles picks one of them.
    FillDrives(dlg, s);
    FillFiles(dlg, s);
    SetDlgItemText(dlg, kName, name.empty() ? s->pattern.c_str() : name.c_str());
    SendDlgItemMessage(dlg, kName, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// OK: a pattern lists, a folder opens, a name ends the dialog when it passes the checks.
bool Accept(HWND dlg, TFileDlg* s)
{
    OPENFILENAME* o = s->ofn;
    std::string t = Typed(dlg);
    // OK on an empty name does nothing.
    if (t.empty()) return false;
    if (HasWild(t) && t.find('/') == std::string::npos) {
        s->pattern = t;
        FillFiles(dlg, s);
        return false;
    }
    // A relative name starts from the folder shown, and cleaning resolves "..", so "../x" reaches
    // the parent.
    std::string full = Normal(t[0] == '/' ? t : Join(s->dir, t));
    if (IsDir(full)) {
        SetDir(dlg, s, full);
        SetDlgItemText(dlg, kName, s->pattern.c_str());
        return false;
    }
    size_t slash = full.rfind('/');
    // "/usr/lib/a.c" splits into "/usr/lib" and "a.c"; a file right under the root keeps "/" as
    // its folder.
    std::string dir = slash == 0 ? "/" : full.substr(0, slash), name = full.substr(slash + 1);
    if (HasWild(name) && IsDir(dir)) {   // a folder and a pattern: list that folder by it
        s->pattern = name;
        // The pattern is set before this call because SetDir lists by it.
        SetDir(dlg, s, dir);
        SetDlgItemText(dlg, kName, s->pattern.c_str());
        return false;
    }
    // Without OFN_PATHMUSTEXIST a missing folder is accepted and left to the caller.
    if (!IsDir(dir)) {
        if (o->Flags & OFN_PATHMUSTEXIST) {
            std::string msg = t + "\nPath does not exist.\nPlease verify the correct path was given.";
            MessageBox(dlg, msg.c_str(), GetWindowText(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
    }
    // "notes" with the default "txt" is looked up as "notes.txt". A name that has a dot anywhere
    // is not extended.
    if (name.find('.') == std::string::npos && !o->lpstrDefExt.empty()) {
        std::string withExt = name + "." + o->lpstrDefExt;
        std::string found = FindNoCase(dir, withExt);
        name = found;
    } else {
        name = FindNoCase(dir, name);
    }
    full = Join(dir, name);
    // Tested after the extension and the search without case, so it applies to the name that will
    // be returned.
    if ((o->Flags & OFN_FILEMUSTEXIST) && !Exists(full)) {
        std::string msg = name + "\nFile not found.\nPlease verify the correct filename was given.";
        MessageBox(dlg, msg.c_str(), GetWindowText(dlg).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (s->fSave && (o->Flags & OFN_OVERWRITEPROMPT) && Exists(full)) {
        std::string msg = full + " already exists.\nDo you want to replace it?";
        // Any answer but Yes returns to the dialog with the typed name still there.
        if (MessageBox(dlg, msg.c_str(), GetWindowText(dlg).c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return false;
    }
    // The caller's structure is written only from here on, so a refused name leaves it as it was.
    o->lpstrFile = full;
    // The offsets are 16 bits: a path longer than that keeps them 0 (the strings are whole).
    bool fits = full.size() < 0xFFFF;
    // For "/tmp/a.txt" this is 10 - 5 = 5, the "a". The dot is at 1 in the name, so the extension
    // is at 5 + 1 + 1 = 7.
    o->nFileOffset = fits ? WORD(full.size() - name.size()) : 0;
    size_t dot = name.rfind('.');
    o->nFileExtension = dot == std::string::npos || !fits ? 0 : WORD(o->nFileOffset + dot + 1);
    o->lpstrFileTitle = name;
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // Case does not count: "TXT" against "txt" clears the flag. So does no extension against an
    // empty default.
    if (lstrcmpi(ext.c_str(), o->lpstrDefExt.c_str()) != 0) o->Flags |= OFN_EXTENSIONDIFFERENT;
    else o->Flags &= ~OFN_EXTENSIONDIFFERENT;
    return true;
}

void Finish(HWND dlg, TFileDlg* s)
{
    int item = int(SendDlgItemMessage(dlg, kTypes, CB_GETCURSEL, 0, 0));
    // With no row chosen the caller's index stays. This runs on Cancel as well as OK.
    if (item >= 0 && item < int(s->filters.size())) s->ofn->nFilterIndex = s->filters[size_t(item)].index;
}

LRESULT FileProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    TFileDlg* s = msg == WM_INITDIALOG ? reinterpret_cast<TFileDlg*>(lParam)
                                       : reinterpret_cast<TFileDlg*>(GetWindowLongPtr(dlg, DWL_USER));
    // Messages that come before WM_INITDIALOG find no state yet.
    if (!s) return FALSE;
    LPOFNHOOKPROC hook = (s->ofn->Flags & OFN_ENABLEHOOK) ? s->ofn->lpfnHook : nullptr;
    if (msg == WM_INITDIALOG) {
        // Stored before Init, so that commands its controls send back while being filled find the
        // state.
        SetWindowLongPtr(dlg, DWL_USER, reinterpret_cast<LONG_PTR>(s));
        Init(dlg, s);
        // The hook gets the caller's OPENFILENAME, not the internal state, and its answer replaces
        // TRUE.
        if (hook) return hook(dlg, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(s->ofn));
        return TRUE;
    }
    LRESULT r;
    if (UserCommDlgHook(dlg, msg, wParam, lParam, hook, &r)) return r;
    // The id is in wParam and the notification code in the high word of lParam, as MAKELPARAM
    // packs them in PressId.
    WORD id = WORD(wParam), code = HIWORD(DWORD(lParam));
    switch (id) {
    case IDOK: {
        HWND f = GetFocus();
        if (f == GetDlgItem(dlg, kDirs)) {   // Enter in the folders opens the one chosen
            int i = int(SendMessage(f, LB_GETCURSEL, 0, 0));
            if (i >= 0 && i < int(s->dirPaths.size())) SetDir(dlg, s, s->dirPaths[size_t(i)]);
            return TRUE;
        }
        // Finish reads the type box, so it has to run before the dialog is ended.
        if (Accept(dlg, s)) { Finish(dlg, s); EndDialog(dlg, IDOK); }
        return TRUE;
    }
    case IDCANCEL: Finish(dlg, s); EndDialog(dlg, IDCANCEL); return TRUE;
    case kFiles: {
        int i = int(SendDlgItemMessage(dlg, kFiles, LB_GETCURSEL, 0, 0));
        if (i < 0) return TRUE;
        LRESULT n = SendDlgItemMessage(dlg, kFiles, LB_GETTEXTLEN, WPARAM(i), 0);
        // One byte more than the length, for the NUL that LB_GETTEXT writes; the resize below
        // takes it off. An error answer is negative and counts as length 0.
        std::string t(size_t(std::max<LRESULT>(n, 0)) + 1, '\0');
        SendDlgItemMessage(dlg, kFiles, LB_GETTEXT, WPARAM(i), LPARAM(&t[0]));
        t.resize(size_t(std::max<LRESULT>(n, 0)));
        if (code == LBN_SELCHANGE) SetDlgItemText(dlg, kName, t.c_str());
        // Acts as a click on OK, which reads the name field that the selection filled.
        if (code == LBN_DBLCLK) SendMessage(dlg, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dlg, IDOK), BN_CLICKED));
        return TRUE;
    }
    case kDirs:
        if (code == LBN_DBLCLK) {
            int i = int(SendDlgItemMessage(dlg, kDirs, LB_GETCURSEL, 0, 0));
            if (i >= 0 && i < int(s->dirPaths.size())) SetDir(dlg, s, s->dirPaths[size_t(i)]);
        }
        return TRUE;
    case kDrives:
        if (code == CBN_SELCHANGE) {
            int i = int(SendDlgItemMessage(dlg, kDrives, CB_GETCURSEL, 0, 0));
            if (i >= 0 && i < int(s->drives.size())) SetDir(dlg, s, s->drives[size_t(i)]);
        }
        return TRUE;
    case kTypes:
        if (code == CBN_SELCHANGE) {
            SelectFilter(dlg, s, int(SendDlgItemMessage(dlg, kTypes, CB_GETCURSEL, 0, 0)));
            // Puts the new pattern in the name field, so OK lists by it again.
            SetDlgItemText(dlg, kName, s->pattern.c_str());
        }
        return TRUE;
    }
    return FALSE;
}

BOOL Run(OPENFILENAME* ofn, bool save)
{
    gCommDlgError = 0;
    if (!ofn || !UserEnsureApp()) { gCommDlgError = CDERR_INITIALIZATION; return FALSE; }
    // The caller's template needs both the flag and a name; otherwise a built-in name is used.
    const char* name = (ofn->Flags & OFN_ENABLETEMPLATE) && ofn->lpTemplateName ? ofn->lpTemplateName : save ? "FILESAVE" : "FILEOPEN";
    const TResDialog* res = UserFindDialog(name);
    if (!res) { gCommDlgError = CDERR_FINDRESFAILURE; return FALSE; }
    TFileDlg s;
    s.ofn = ofn;
    s.fSave = save;
    // An owner that is a child window is replaced by its top-level window.
    TWnd* top = UserTop(UserWnd(ofn->hwndOwner));
    HWND owner = top ? top->h : 0;
    HWND dlg = UserCreateDialog(res, owner, FileProc, reinterpret_cast<LPARAM>(&s), true);
    if (!dlg) { gCommDlgError = CDERR_DIALOGFAILURE; return FALSE; }
    // The modal loop must be over before this returns, since `s` goes with it.
    return UserRunModal(dlg, owner, MSGF_DIALOGBOX) == IDOK;
}
} // namespace

// The hook's turn at a message of a common dialog after WM_INITDIALOG: it answers everything but
// WM_COMMAND, and a command it takes is done with; a Help button no hook takes is F1 to the
// message filter. TRUE when the message is done with, the answer in `result`.
bool UserCommDlgHook(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam, LPOFNHOOKPROC hook, LRESULT* result)
{
    *result = TRUE;
    // Ends all but commands here, hook or no hook, so FileProc's switch sees nothing but
    // WM_COMMAND.
    if (msg != WM_COMMAND) {
        *result = hook ? LRESULT(hook(dlg, msg, wParam, lParam)) : FALSE;
        return true;
    }
    if (hook && hook(dlg, msg, wParam, lParam)) return true;
    if (WORD(wParam) != 999) return false;
    MSG m {GetFocus() ? GetFocus() : dlg, WM_KEYDOWN, VK_F1, 0, GetTickCount(), {0, 0}};
    CallMsgFilter(&m, MSGF_DIALOGBOX);
    return true;
}

BOOL GetOpenFileName(OPENFILENAME* ofn) { return Run(ofn, false); }
BOOL GetSaveFileName(OPENFILENAME* ofn) { return Run(ofn, true); }

short GetFileTitle(const char* path, std::string* title)
{
    if (!path || !title) return -1;
    const char* slash = std::strrchr(path, '/');
    *title = slash ? slash + 1 : path;
    // A path that ends in a slash, such as "/tmp/", has an empty title and answers -1.
    return title->empty() ? -1 : 0;
}
