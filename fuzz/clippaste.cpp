// Bytes another program put on the clipboard, pasted: as a WMF, an image or text, into the
// clipboard manager's picture paste and text paste. A paste gives one whole picture object or
// nothing, and text no longer than the bytes allow.
#include "cedit/clipmgr.h"
#include "core/message.h"
#include "core/objlist.h"
#include "fuzz/memfile.h"
#include "platform/kernel/memory.h"
#include "platform/user/inject.h"
#include "platform/user/user.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        SetMessagePresenter(SilentPresenter);
        OpenClipboard(0);   // brings up the window system
        CloseClipboard();
        gClipMgr.Init(nullptr);
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    // The first byte picks the desktop type.
    static const char* const kTypes[] = {"image/x-wmf", "image/wmf", "image/png", "image/bmp", "image/jpeg", "text/plain"};
    const char* type = kTypes[data[0] % 6];
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    size_t n = size - 1;
    UserPeerTakesClipboard(&type, &bytes, &n, 1);
    if (CPhysContainer* got = gClipMgr.PasteObjects())
        if (got->ItemQty() != 1) std::abort();
    if (char* text = gClipMgr.GetText()) {
        // Windows-1252 with CR LF: at most two bytes for each byte given.
        if (std::strlen(text) > 2 * n) std::abort();
        BCFreeMem(text);
    }
    // As the program's end does, before the object nodes' zone goes with the other statics.
    gClipMgr.FreeHeld();
    return 0;
}
