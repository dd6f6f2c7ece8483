// DOS share modes over Linux open-file-description locks. Each open takes shared locks on marker
// bytes far beyond any data: one for "open for reading", one for "open for writing", one for
// "denies reading", one for "denies writing". An open conflicts when another open description
// holds a marker that its own access or share mode rules out. Locks belong to the open file
// description, so two opens in one process conflict too, and duplicated handles keep them.
#pragma once

struct TShareWish {
    bool fRead, fWrite, fDenyRead, fDenyWrite;
};

// The wish of a DOS open: its access (every one includes reading) and share mode (0 is deny
// nothing). False for a share mode that does not exist.
bool ShareWishOf(unsigned flags, unsigned share, TShareWish* wish);

// Takes the markers of `wish` on `fd` (open for reading) and checks the other opens.
// Returns 0, EACCES on a conflict (the caller closes `fd`, which drops the markers), or another
// errno value. A file system without such locks enforces nothing and gives 0; *pEnforced (when
// given) tells whether the locks hold there.
int ShareLockTake(int fd, const TShareWish& wish, bool* pEnforced = nullptr);
