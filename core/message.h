// The message service every layer calls: message boxes of the string table's texts with typed
// arguments, the help context while a box is up, and help on a context number. The window layer
// installs its presenters; until then boxes go to standard error and are recorded for the tests.
#pragma once
#include "platform/kernel/wintypes.h"

// Dialog kinds of the message service and the buttons it answers.
enum {
    mbOK = 2002,            // OK
    mbOKCANCEL = 2003,      // OK and Cancel
    mbYESNO = 2005,         // Yes and No
    mbYESNOCANCEL = 2006,   // Yes, No and Cancel
};
enum { idOK = 1, idCANCEL = 2, idYES = 6, idNO = 7 };

// One argument of a message format: a text for %s, a number for the numeric conversions.
struct CMsgArg {
    enum { maNONE, maTEXT, maNUMBER };
    int kind = maNONE;
    const char* pText = nullptr;
    long value = 0;
};

// What the message service shows. Arguments are only ever arguments: a text handed in is
// copied into the result, never read as a format.
struct MessageRecord {
    WORD captionId = 0;                // string number of a caption; 0 = none
    const char* captionText = nullptr; // wins over captionId
    WORD messageId = 0;                // string number; decides the default caption and help
    const char* formatText = nullptr;  // null: string messageId
    CMsgArg args[4];
    WORD kind = mbOK;
    SHORT helpContext = 0;             // filled by ShowMessage

    void SetTextArg(int i, const char* text)
    {
        if (i >= 0 && i < 4) { args[i].kind = CMsgArg::maTEXT; args[i].pText = text; }
    }
    void SetNumberArg(int i, long value)
    {
        if (i >= 0 && i < 4) { args[i].kind = CMsgArg::maNUMBER; args[i].value = value; }
    }
};

// A message box as it is to be presented.
struct CPromptInfo {
    WORD hOwner;          // owner window, 0 for the frame
    WORD messageId;
    const char* caption;
    const char* text;
    WORD kind;
    SHORT helpContext;
};

// Shows a box and answers the button pressed. The window layer installs its own; until then the
// console presenter writes caption and text to standard error, records them and answers the
// scripted button, or the default one (OK, Yes).
typedef int (*TMessagePresenter)(const CPromptInfo& info);
void SetMessagePresenter(TMessagePresenter presenter);   // null: the console presenter

// Messages the console presenter has shown (the last 16 of them are kept).
struct CShownMessage {
    WORD messageId;
    WORD kind;
    SHORT helpContext;
    char caption[91];
    char text[256];
};
void ClearShownMessages();
int  ShownMessageQty();                       // shown since the last clear
const CShownMessage* GetShownMessage(int i);  // 0 = the first since the clear; null when gone
void ScriptMessageAnswer(int button);         // the next box answers this (queued, up to 8)

// Opens help on a context; the window layer installs the help viewer.
typedef void (*THelpPresenter)(int context);
void SetHelpPresenter(THelpPresenter presenter);   // null: remember the context only
int  LastShownHelp();                              // -1 until help was shown

// wsprintf-like formatting into a bounded buffer: %s takes a text argument, %d %i %u %x %X %c
// (with an optional 'l', flags '-' and '0', width and, for texts, precision) take numbers, %%
// gives '%'. A missing or mismatched argument formats as nothing or 0. Answers the length.
int FormatArgs(char* out, int size, const char* format, const CMsgArg* args, int argQty);

// How often the out-of-memory box (3499) has been shown in this process: a long task that tells
// of its losses at its end says so only when nothing has told it yet.
DWORD NoMemoryShownQty();

class CMessageService {
public:
    int ShowMessage(MessageRecord* pRecord, WORD hOwner = 0);
    // A plain system box, as the printing messages are shown: like ShowMessage, but with the
    // given help context current while it is up.
    int ShowPlainBox(MessageRecord* pRecord, SHORT helpContext, WORD hOwner = 0);
    int Message(WORD messageId, WORD kind = mbOK, WORD hOwner = 0);
    int MessageArg(WORD messageId, const char* text, WORD kind = mbOK, WORD hOwner = 0);
    // Ends the program at once with the assertion report; nothing is saved.
    [[noreturn]] int FatalError(WORD messageId);

private:
    int Present(MessageRecord* pRecord, SHORT helpContext, WORD hOwner);
};

// The service as the chart core calls it. It keeps no state of its own (presenters, help
// context and record are the program's), so the application state gApp, which offers the same
// operations, is the same service.
extern CMessageService gMessages;
extern SHORT gHelpContext;   // -1: none

int  HelpContextOf(int id);       // id + 10000; 1000 for 0
void ShowHelp(int context);       // -1 shows 1000
void ShowCurrentHelp();           // ShowHelp on gHelpContext
