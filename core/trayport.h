// What the chart core asks of the tool trays: keeping the shape tray's name list in step with the
// symbol dictionary, the current symbol, refilling the text tray's font list, and the pitch and
// family the system reported for a face. The trays install their own port once they exist;
// until then the default one adds and removes nothing and knows no face.
#pragma once
#include "platform/kernel/wintypes.h"

class CSymbol;

class CTrayPort {
public:
    virtual ~CTrayPort() = default;
    // The shape tray's name list.
    virtual void AddShape(CSymbol* /*pSymbol*/) {}
    virtual void RemoveShape(CSymbol* /*pSymbol*/) {}
    // The shape tray's current symbol.
    virtual void SetCurrentSymbol(CSymbol* /*pSymbol*/) {}
    // The text tray's font list, filled again from the font manager's families.
    virtual void RefillFontList() {}
    // The enumerated pitch-and-family byte of a face; 38 for a face that is not installed.
    virtual BYTE GetPitchAndFamily(const char* /*face*/) { return 38; }
};

inline CTrayPort gDefaultTrayPort;
inline CTrayPort* gpTrayPort = &gDefaultTrayPort;

inline CTrayPort* GetTrayPort() { return gpTrayPort; }
// Installs a port; null goes back to the default one.
inline void SetTrayPort(CTrayPort* pPort) { gpTrayPort = pPort ? pPort : &gDefaultTrayPort; }
