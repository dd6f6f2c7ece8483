/*
 * Expands a compressed file from one descriptor to another by giving libmspack a table of
 * callbacks that work on descriptors in place of named files. SzddExpand first sorts the input by
 * its eight signature bytes, then lets the library read through MsRead and write through MsWrite.
 * The output's TMsFile carries the limit in and the outcome back: how much was written, whether
 * more came, and the errno of a failed write.
 */
#include "platform/install/szdd.h"

#include "platform/install/instfs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mspack.h>
#include <unistd.h>

namespace {
const unsigned char kNormal[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
const unsigned char kOther[8] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};

// The library names its files by pointer: each "file name" handed to it is one of these.
struct TMsFile {
    int fd;
    uint64_t cap = 0;       // output: the header's length
    uint64_t written = 0;
    bool fOver = false;     // output: the header's length was reached and more came
    int writeErr = 0;
};

mspack_file* MsOpen(mspack_system*, const char* name, int)
{
    // The pointer passes through unchanged: SzddExpand hands in a TMsFile cast to a name, and the
    // other callbacks cast it back. MsClose does nothing because the caller owns the descriptors.
    return reinterpret_cast<mspack_file*>(const_cast<char*>(name));
}
void MsClose(mspack_file*) {}

int MsRead(mspack_file* f, void* buf, int bytes)
{
    if (bytes < 0) return -1;
    ssize_t n = InstRead(reinterpret_cast<TMsFile*>(f)->fd, buf, size_t(bytes));
    return n < 0 ? -1 : int(n);
}

int MsWrite(mspack_file* f, void* buf, int bytes)
{
    TMsFile* o = reinterpret_cast<TMsFile*>(f);
    if (bytes < 0) return -1;
    // With cap 100, written 90 and 16 bytes offered, room is 10: ten bytes are written, fOver is
    // set and -1 stops the library.
    uint64_t room = o->cap - o->written;
    size_t n = size_t(bytes) > room ? size_t(room) : size_t(bytes);
    if (n < size_t(bytes)) o->fOver = true;
    if (n && !InstWriteAll(o->fd, buf, n)) {
        o->writeErr = errno ? errno : EIO;
        return -1;
    }
    o->written += n;
    // Output past the length is dropped and ends the expansion.
    return o->fOver ? -1 : bytes;
}

int MsSeek(mspack_file* f, off_t offset, int mode)
{
    int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return lseek(reinterpret_cast<TMsFile*>(f)->fd, offset, whence) < 0 ? -1 : 0;
}

off_t MsTell(mspack_file* f)
{
    return lseek(reinterpret_cast<TMsFile*>(f)->fd, 0, SEEK_CUR);
}

void MsMessage(mspack_file*, const char*, ...) {}
void* MsAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void MsFree(void* p) { std::free(p); }
void MsCopy(void* src, void* dst, size_t bytes) { std::memmove(dst, src, bytes); }

mspack_system gMsSystem = {MsOpen, MsClose, MsRead, MsWrite, MsSeek, MsTell, MsMessage, MsAlloc, MsFree, MsCopy,
                           nullptr};
} // namespace

TSzddResult SzddExpand(int srcFd, int dstFd)
{
    unsigned char sig[8];
    if (lseek(srcFd, 0, SEEK_SET) != 0) return szBAD;
    ssize_t got = 0;
    // A read may give fewer bytes than asked, so it repeats until eight are there or the file
    // ends. A file shorter than that, even an empty one, counts as plain.
    while (got < 8) {
        ssize_t n = InstRead(srcFd, sig + got, size_t(8 - got));
        if (n < 0) return szBAD;   // unread, it could be either
        if (n == 0) break;
        got += n;
    }
    if (got < 8 || std::memcmp(sig, kNormal, 8) != 0) {
        // The other compressed form is refused, not copied as it stands.
        return got == 8 && std::memcmp(sig, kOther, 8) == 0 ? szBAD : szPLAIN;
    }
    int selfTest;
    // Checks that the library was built with the same off_t size as this program.
    MSPACK_SYS_SELFTEST(selfTest);
    if (selfTest != MSPACK_ERR_OK) return szBAD;
    msszdd_decompressor* d = mspack_create_szdd_decompressor(&gMsSystem);
    if (!d) return szNOMEMORY;
    TMsFile in{srcFd};
    TSzddResult result = szBAD;
    // The signature check moved the offset, and the library has to see the header from its first
    // byte.
    if (lseek(srcFd, 0, SEEK_SET) == 0) {
        msszddd_header* h = d->open(d, reinterpret_cast<const char*>(&in));
        if (h) {
            if (h->format == MSSZDD_FMT_NORMAL && h->length >= 0) {
                TMsFile out{dstFd};
                out.cap = uint64_t(h->length);
                int err = d->extract(d, h, reinterpret_cast<const char*>(&out));
                if (out.writeErr) {
                    errno = out.writeErr;
                    result = szWRITE;
                } else if (err == MSPACK_ERR_NOMEMORY) {
                    result = szNOMEMORY;
                } else if ((err == MSPACK_ERR_OK || out.fOver) && out.written == out.cap) {
                    result = szOK;
                }
            }
            d->close(d, h);
        } else if (d->last_error(d) == MSPACK_ERR_NOMEMORY) {
            result = szNOMEMORY;
        }
    }
    mspack_destroy_szdd_decompressor(d);
    return result;
}
