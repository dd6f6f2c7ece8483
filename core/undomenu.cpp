/*
 * Tracks whether a chart's last operation can be undone or redone and turns that into the Undo
 * item's text and grey state. SetOperation refreshes the menu at once, while Clear and Toggle
 * change only the state, so UpdateMenu must follow them.
 */
#include "core/undomenu.h"

#include "core/message.h"
#include "platform/kernel/resstr.h"
#include "resources/strids.h"

#include <cstring>

namespace {
CMenuItemEditor* gpUndoMenu = nullptr;
const char kCantUndo[] = "Can't Undo\tCtrl-Z";
}

void SetUndoMenu(CMenuItemEditor* pMenu) { gpUndoMenu = pMenu; }

CUndoMenuState::CUndoMenuState() : state(usNONE), opId(-1), fGrayed(1), menuText{} {}

void CUndoMenuState::Clear() { state = usNONE; }

void CUndoMenuState::SetOperation(SHORT id)
{
    opId = id;
    state = usUNDO;
    UpdateMenu();
}

// With usNONE nothing changes and usNONE is returned.
SHORT CUndoMenuState::Toggle()
{
    SHORT old = state;
    if (state == usUNDO) state = usREDO;
    else if (state == usREDO) state = usUNDO;
    return old;
}

void CUndoMenuState::UpdateMenu()
{
    if (state == usUNDO || state == usREDO) {
        char format[kTextSize], name[kTextSize];
        LoadString(state == usUNDO ? strUNDO_ITEM : strREDO_ITEM, format, sizeof format);
        // A missing operation name becomes empty text, so the item is still written and enabled.
        if (opId < 0 || !LoadString(unsigned(opId), name, sizeof name)) name[0] = 0;
        CMsgArg arg;
        arg.kind = CMsgArg::maTEXT;
        arg.pText = name;
        FormatArgs(menuText, sizeof menuText, format, &arg, 1);
        fGrayed = 0;
    } else {
        std::strcpy(menuText, kCantUndo);
        fGrayed = 1;
    }
    if (gpUndoMenu) gpUndoMenu->ModifyItem(kUndoItem, menuText, fGrayed);
}
