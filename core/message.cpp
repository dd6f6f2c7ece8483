/*
 * Turns a message record into a caption and text, shows them through a replaceable presenter and
 * returns the button chosen. The ordinary calls meet in Present, which formats the strings with
 * FormatArgs and sets gHelpContext while the box is up; FatalError builds its own box and ends in
 * AssertFailed. Without an installed presenter, Present uses the console one, which logs each box
 * and takes its answers from a script queue.
 */
#include "core/message.h"

#include "core/tassert.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/resstr.h"
#include "resources/strids.h"

#include <cstdio>
#include <cstring>

CMessageService gMessages;
SHORT gHelpContext = -1;

namespace {

const char kLowMemoryText[] =
    "Windows has reported low memory conditions.  Close other applications before continuing.";
const char kNoMemoryText[] = "Not enough memory to complete the operation.";
const char kLowMemoryCaption[] = "Tandril 4";
const char kThisFile[] = "core/message.cpp";

enum { kLogSize = 16, kScriptSize = 8 };
CShownMessage sLog[kLogSize];
// Counts every box since the last clear and may pass kLogSize; only the slot index wraps.
int sLogQty = 0;
int sScript[kScriptSize];
int sScriptQty = 0;
TMessagePresenter sPresenter = nullptr;
THelpPresenter sHelpPresenter = nullptr;
int sLastHelp = -1;


int DefaultButton(WORD kind)
{
    return (kind == mbYESNO || kind == mbYESNOCANCEL) ? idYES : idOK;
}

// Writes the box to standard error, records it and answers for the user.
int ConsolePresenter(const CPromptInfo& info)
{
    std::fprintf(stderr, "[%s] %s\n", info.caption, info.text);
    CShownMessage& m = sLog[sLogQty % kLogSize];
    m.messageId = info.messageId;
    m.kind = info.kind;
    m.helpContext = info.helpContext;
    lstrcpyn(m.caption, info.caption, sizeof m.caption);
    lstrcpyn(m.text, info.text, sizeof m.text);
    ++sLogQty;
    if (sScriptQty > 0) {
        int answer = sScript[0];
        // Answers are used in the order they were scripted, so the rest move down one place.
        std::memmove(sScript, sScript + 1, sizeof(int) * size_t(--sScriptQty));
        return answer;
    }
    return DefaultButton(info.kind);
}

// Appends to a bounded buffer; the text stays NUL-terminated and is cut at the end.
struct TOut {
    char* p;
    int size;
    int len = 0;
    void Put(char c)
    {
        // The last byte stays free for the NUL, which FormatArgs writes at the end.
        if (len < size - 1) p[len++] = c;
    }
    void Pad(int n, char c)
    {
        while (n-- > 0) Put(c);
    }
};

} // namespace

// A null presenter brings the console one back. The log and the scripted answers are used by the
// console presenter alone.
void SetMessagePresenter(TMessagePresenter presenter) { sPresenter = presenter; }

void ClearShownMessages()
{
    sLogQty = 0;
    sScriptQty = 0;
}

int ShownMessageQty() { return sLogQty; }

const CShownMessage* GetShownMessage(int i)
{
    // Only the last 16 boxes are still held: after 20, indexes 4 to 19 are valid, and 17 is found
    // in slot 1.
    if (i < 0 || i >= sLogQty || i < sLogQty - kLogSize) return nullptr;
    return &sLog[i % kLogSize];
}

void ScriptMessageAnswer(int button)
{
    if (sScriptQty < kScriptSize) sScript[sScriptQty++] = button;
}

void SetHelpPresenter(THelpPresenter presenter) { sHelpPresenter = presenter; }
int LastShownHelp() { return sLastHelp; }

// A small printf: flags - and 0, width, precision, an ignored l, and the conversions s, d, i, u,
// x, X and c. Returns the length written without the NUL, after any cut. A missing argument, or
// one of the wrong kind, prints as empty text or as zero.
int FormatArgs(char* out, int size, const char* format, const CMsgArg* args, int argQty)
{
    if (size <= 0) return 0;
    TOut o{out, size};
    int next = 0;
    for (const char* f = format ? format : ""; *f; ++f) {
        if (*f != '%') { o.Put(*f); continue; }
        const char* start = f++;
        if (*f == '%') { o.Put('%'); continue; }
        bool left = false, zero = false;
        for (; *f == '-' || *f == '0'; ++f) (*f == '-' ? left : zero) = true;
        int width = 0, precision = -1;
        // Stops growing at 1000 or more but still skips the digits: 12345 gives 1234.
        for (; *f >= '0' && *f <= '9'; ++f) width = width < 1000 ? width * 10 + (*f - '0') : width;
        if (*f == '.') {
            precision = 0;
            for (++f; *f >= '0' && *f <= '9'; ++f)
                precision = precision < 1000 ? precision * 10 + (*f - '0') : precision;
        }
        if (*f == 'l') ++f;
        char conv = *f;
        // Only looked up here; next advances inside the known conversions, so an unknown one uses
        // up no argument.
        const CMsgArg* a = next < argQty ? &args[next] : nullptr;
        char digits[24];
        const char* body = digits;
        int bodyLen;
        switch (conv) {
        case 's': {
            ++next;
            body = (a && a->kind == CMsgArg::maTEXT && a->pText) ? a->pText : "";
            bodyLen = int(std::strlen(body));
            if (precision >= 0 && bodyLen > precision) bodyLen = precision;
            zero = false;
            break;
        }
        case 'd': case 'i': case 'u': case 'x': case 'X': case 'c': {
            ++next;
            long v = (a && a->kind == CMsgArg::maNUMBER) ? a->value : 0;
            if (conv == 'c') {
                digits[0] = char(v);
                bodyLen = 1;
                zero = false;
            } else if (conv == 'd' || conv == 'i') {
                bodyLen = std::snprintf(digits, sizeof digits, "%ld", v);
            } else {
                // Keeps 32 bits, so -1 in %x prints ffffffff even where long is wider.
                unsigned long u = static_cast<unsigned long>(v) & 0xFFFFFFFFul;
                bodyLen = std::snprintf(digits, sizeof digits, conv == 'u' ? "%lu" : conv == 'x' ? "%lx" : "%lX", u);
            }
            break;
        }
        default:
            // Not a conversion: copied as it stands.
            for (const char* c = start; c < f; ++c) o.Put(*c);
            // Steps back so that the loop's increment lands on the NUL again instead of passing
            // it; a format ending in a lone % prints that %.
            if (!*f) --f;   // the format ended inside the conversion
            else o.Put(*f);
            continue;
        }
        // Negative when the body is wider than the field; Pad then writes nothing.
        int pad = width - bodyLen;
        // The sign goes before the zeros: -5 in %05d has a pad of 3 and prints -0005. The pad was
        // computed with the sign counted, so the width still holds.
        if (!left && zero && body == digits && digits[0] == '-' && conv != 'c') {
            o.Put('-');
            ++body;
            --bodyLen;
        }
        if (!left) o.Pad(pad, zero ? '0' : ' ');
        for (int k = 0; k < bodyLen; ++k) o.Put(body[k]);
        if (left) o.Pad(pad, ' ');
    }
    out[o.len] = 0;
    return o.len;
}


int CMessageService::ShowMessage(MessageRecord* pRecord, WORD hOwner)
{
    if (!pRecord) return 0;
    return Present(pRecord, SHORT(HelpContextOf(pRecord->messageId)), hOwner);
}

int CMessageService::ShowPlainBox(MessageRecord* pRecord, SHORT helpContext, WORD hOwner)
{
    if (!pRecord) return 0;
    return Present(pRecord, helpContext, hOwner);
}

namespace {
// Counts boxes that pass through Present only; ClearShownMessages leaves it alone.
DWORD sNoMemoryShown = 0;
}  // namespace

DWORD NoMemoryShownQty() { return sNoMemoryShown; }

int CMessageService::Present(MessageRecord* pRecord, SHORT helpContext, WORD hOwner)
{
    pRecord->helpContext = helpContext;
    char caption[91];
    char text[256];
    WORD id = pRecord->messageId;
    if (id == msgNO_MEMORY) ++sNoMemoryShown;
    // The two memory messages use the fixed texts above, so they need no string resource, and the
    // record's own caption and format are ignored.
    if (id == msgLOW_MEMORY || id == msgNO_MEMORY) {
        lstrcpyn(caption, kLowMemoryCaption, sizeof caption);
        lstrcpyn(text, id == msgLOW_MEMORY ? kLowMemoryText : kNoMemoryText, sizeof text);
    } else {
        // The caption comes from the record's text, else its string id, else the error or warning
        // word with the number: id 3105 takes the error word followed by ": 3105".
        if (pRecord->captionText) {
            lstrcpyn(caption, pRecord->captionText, sizeof caption);
        } else if (pRecord->captionId) {
            LoadString(pRecord->captionId, caption, sizeof caption);
        } else {
            char name[91];
            LoadString(id >= 3000 ? strERROR_CAPTION : strWARNING_CAPTION, name, sizeof name);
            CMsgArg a[2];
            a[0].kind = CMsgArg::maTEXT;
            a[0].pText = name;
            a[1].kind = CMsgArg::maNUMBER;
            a[1].value = id;
            FormatArgs(caption, sizeof caption, "%s: %d", a, 2);
        }
        char format[256];
        if (pRecord->formatText)
            lstrcpyn(format, pRecord->formatText, sizeof format);
        else
            LoadString(id, format, sizeof format);
        FormatArgs(text, sizeof text, format, pRecord->args, 4);
    }

    // While the box is up, F1 gives help on the message.
    SHORT savedHelp = gHelpContext;
    gHelpContext = pRecord->helpContext;
    // The info points at the local buffers, so a presenter that keeps the strings must copy them,
    // as ConsolePresenter does.
    CPromptInfo info{hOwner, id, caption, text, pRecord->kind, pRecord->helpContext};
    int answer = sPresenter ? sPresenter(info) : ConsolePresenter(info);
    // Puts back the earlier value rather than -1, so a box raised while another is up leaves the
    // outer one's help in place.
    gHelpContext = savedHelp;
    return answer;
}

int CMessageService::Message(WORD messageId, WORD kind, WORD hOwner)
{
    MessageRecord r;
    r.messageId = messageId;
    r.kind = kind;
    return ShowMessage(&r, hOwner);
}

int CMessageService::MessageArg(WORD messageId, const char* text, WORD kind, WORD hOwner)
{
    MessageRecord r;
    r.messageId = messageId;
    r.kind = kind;
    r.SetTextArg(0, text);
    return ShowMessage(&r, hOwner);
}

// The id reaches only the presenter, as message number and help context; the text shown is an
// assertion line. The box skips Present, so it does not change gHelpContext or the no-memory
// count.
int CMessageService::FatalError(WORD messageId)
{
    // Reported like a failed assertion: in a box when windows exist, always on standard error.
    const int line = __LINE__;
    if (sPresenter) {
        char caption[91], text[256];
        LoadString(strPROGRAM_CAPTION, caption, sizeof caption);
        CMsgArg a[3];
        a[0].kind = a[1].kind = CMsgArg::maTEXT;
        a[0].pText = "0";
        a[1].pText = kThisFile;
        a[2].kind = CMsgArg::maNUMBER;
        a[2].value = line;
        FormatArgs(text, sizeof text, "Assertion failed: %s, file %s, line %d", a, 3);
        sPresenter(CPromptInfo{0, messageId, caption, text, mbOK, SHORT(HelpContextOf(messageId))});
    }
    AssertFailed("0", kThisFile, line);
}

// Message 3105 has help context 13105; id 0 gives the general context 1000.
int HelpContextOf(int id) { return id ? id + 10000 : 1000; }

void ShowHelp(int context)
{
    if (context == -1) context = 1000;
    // Recorded after -1 has become 1000, and even when no help presenter is installed.
    sLastHelp = context;
    if (sHelpPresenter) sHelpPresenter(context);
}

void ShowCurrentHelp() { ShowHelp(gHelpContext); }
