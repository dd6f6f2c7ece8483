// The help window: a text browser per help file, showing one topic and following its links.
#include "platform/user/winhelp.h"
#include "platform/user/impl/wnd.h"
#include "platform/user/dialog.h"

#include <QTextBrowser>
#include <QUrl>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

// Reads a help file into topics and shows them in one text browser per file. After the magic line,
// a topic is a header line of @, context number, space and byte count, then that many bytes of
// text: "@10 7" followed by "# Intro" gives context 10 with the title Intro. WinHelp parses a file
// on first use, keeps its window under the file name until HELP_QUIT, and leaves the choice of
// topic to Show, which link clicks also call.
bool HelpParse(const char* data, size_t size, std::vector<THelpTopic>* topics)
{
    static const char kMagic[] = "TANDHELP 1\n";
    const size_t m = sizeof kMagic - 1;
    if (!data || !topics || size < m || std::memcmp(data, kMagic, m) != 0) return false;
    std::vector<THelpTopic> out;
    size_t at = m;
    while (at < size) {
        if (data[at] != '@') return false;
        size_t nl = at;
        while (nl < size && data[nl] != '\n' && nl - at < 32) ++nl;
        if (nl >= size || data[nl] != '\n') return false;
        std::string head(data + at + 1, nl - at - 1);
        char* end = nullptr;
        long ctx = std::strtol(head.c_str(), &end, 10);
        if (!end || *end != ' ' || ctx < 0 || ctx > 65535) return false;
        char* end2 = nullptr;
        long len = std::strtol(end + 1, &end2, 10);
        // nl is below size here, so the subtraction can't wrap; a length past the end of the data
        // fails the whole file.
        if (!end2 || *end2 || len < 0 || size_t(len) > size - nl - 1) return false;
        std::string text(data + nl + 1, size_t(len));
        size_t tl = text.find('\n');
        std::string title = text.substr(0, tl);
        while (!title.empty() && (title[0] == '#' || title[0] == ' ')) title.erase(0, 1);
        out.push_back(THelpTopic {int(ctx), title, text});
        at = nl + 1 + size_t(len);
    }
    // Swapped in only after the last topic has parsed, so a failed call leaves the caller's vector
    // as it was.
    topics->swap(out);
    return true;
}

namespace {
struct THelpWindow {
    std::unique_ptr<QTextBrowser> browser;
    std::map<int, THelpTopic> topics;
    int shown = -1;
};
// Kept to the end of the program: the windows never outlive the application's toolkit.
std::map<std::string, THelpWindow>& Windows()
{
    static auto* w = new std::map<std::string, THelpWindow>();
    return *w;
}

void Show(THelpWindow& w, int context)
{
    // An unknown context falls back to the index, then to the lowest-numbered topic; with no
    // topics nothing changes.
    auto it = w.topics.find(context);
    if (it == w.topics.end()) it = w.topics.find(kHelpIndex);
    if (it == w.topics.end()) it = w.topics.begin();
    if (it == w.topics.end()) return;
    w.shown = it->first;
    w.browser->setMarkdown(QString::fromUtf8(it->second.text.c_str()));
    w.browser->setWindowTitle(QString::fromUtf8(it->second.title.c_str()) + " - Help");
    w.browser->show();
    w.browser->raise();
}
} // namespace

BOOL WinHelp(HWND owner, const char* file, UINT command, DWORD data)
{
    if (!file || !*file) return FALSE;
    std::string key = file;
    if (command == HELP_QUIT) {
        Windows().erase(key);
        return TRUE;
    }
    if (!UserEnsureApp()) return FALSE;
    auto found = Windows().find(key);
    if (found == Windows().end()) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string bytes = ss.str();
        std::vector<THelpTopic> topics;
        if (!in || !HelpParse(bytes.data(), bytes.size(), &topics) || topics.empty()) {
            std::string msg = "Cannot open the help file " + key + ".";
            MessageBox(owner, msg.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        THelpWindow& w = Windows()[key];
        for (THelpTopic& t : topics) w.topics[t.context] = t;
        w.browser = std::make_unique<QTextBrowser>();
        w.browser->setOpenLinks(false);
        w.browser->resize(520, 420);
        // The address stays valid because a std::map doesn't move its elements, and HELP_QUIT
        // destroys the browser, and with it this connection, together with the entry.
        THelpWindow* pw = &w;
        QObject::connect(w.browser.get(), &QTextBrowser::anchorClicked, [pw](const QUrl& url) {
            // The link topic:12 has the path 12 and shows context 12; a path that isn't a number
            // gives 0.
            if (url.scheme() == "topic") Show(*pw, url.path().toInt());
        });
        found = Windows().find(key);
    }
    int context = command == HELP_CONTEXT ? int(data) : kHelpIndex;
    Show(found->second, context);
    // FALSE can come with a help window on the screen: it says the wanted topic is missing and
    // Show fell back to another.
    return found->second.topics.count(context) ? TRUE : FALSE;
}

int HelpShownContext(const char* file)
{
    auto it = Windows().find(file ? file : "");
    return it == Windows().end() || !it->second.browser->isVisible() ? -1 : it->second.shown;
}
