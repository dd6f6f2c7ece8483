/*
 * Computes one number from the time of day and the user name on the first call and returns that
 * same number afterwards.
 */
#include "core/sessionstamp.h"

#include "core/message.h"
#include "core/prefs.h"
#include "platform/kernel/lstring.h"
#include "platform/kernel/system.h"

CSessionStamp gSessionStamp;

LONG CSessionStamp::Get()
{
    if (fStampMade) return sessionStamp;
    TDosTime t;
    DosGetTime(&t);
    CMsgArg a[4];
    const int parts[4] = {t.hour, t.minute, t.second, t.hundredths};
    for (int i = 0; i < 4; ++i) {
        a[i].kind = CMsgArg::maNUMBER;
        a[i].value = parts[i];
    }
    char text[96];
    int n = FormatArgs(text, sizeof text, "%02d:%02d:%02d:%02d", a, 4);
    const char* user = pPreferences ? pPreferences->UserName : nullptr;
    if (user) lstrcpyn(text + n, user, int(sizeof text) - n);
    LONG sum = 0;
    // At most 40 characters count, the time first: "00:00:01:00" alone adds up to 7 * 48 + 49 + 3
    // * 58 = 559.
    for (int i = 0; i < 40 && text[i]; ++i) sum += static_cast<signed char>(text[i]);
    sessionStamp = sum;
    fStampMade = 1;
    return sessionStamp;
}
