/*
 * Packs a buffer greedily, taking at each position the longest match found among the nearest
 * earlier places with the same hash. CStream puts a window of blanks before the input, so matches
 * can reach into it without a special case. head holds the newest position for each hash and prev
 * links it to older ones, so positions must be inserted in rising order.
 */
#include "tools/szddpack.h"

#include <cstdint>
#include <cstring>

namespace {
const size_t kWindow = 4096;
const size_t kMaxDistance = kWindow - 1;
// 18 is the 4-bit maximum 15 plus 3.
const size_t kMinMatch = 3, kMaxMatch = 18;
const int kChainSteps = 64;
const size_t kHashSize = 1 << 14;

// The input behind a full window of blanks, as the expander sees it: position p of this stream
// stands in the window at (p - 16) mod 4096.
class CStream {
public:
    CStream(const unsigned char* in, size_t size) : pIn(in), inSize(size) {}
    size_t Size() const { return kWindow + inSize; }
    unsigned char At(size_t p) const { return p < kWindow ? ' ' : pIn[p - kWindow]; }

private:
    const unsigned char* pIn;
    size_t inSize;
};

size_t Hash(const CStream& s, size_t p)
{
    // Reads three bytes, so p + 2 must lie inside the stream. Collisions do no harm, as candidates
    // are compared byte by byte.
    return ((size_t(s.At(p)) << 10) ^ (size_t(s.At(p + 1)) << 5) ^ s.At(p + 2)) & (kHashSize - 1);
}
} // namespace

bool SzddCompress(const unsigned char* in, size_t size, char missingChar, std::vector<unsigned char>* out)
{
    if (uint64_t(size) > 0xFFFFFFFFull) return false;
    static const unsigned char kMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
    out->assign(kMagic, kMagic + 8);
    out->push_back('A');
    out->push_back(static_cast<unsigned char>(missingChar));
    for (int i = 0; i < 4; ++i) out->push_back(static_cast<unsigned char>(size >> (8 * i)));

    CStream s(in, size);
    std::vector<int64_t> head(kHashSize, -1), prev(kWindow, -1);
    auto insert = [&](size_t p) {
        if (p + 2 >= s.Size()) return;
        size_t h = Hash(s, p);
        prev[p % kWindow] = head[h];
        head[h] = int64_t(p);
    };
    // Enters the blanks first, so that input beginning with spaces finds a match at once.
    for (size_t p = kWindow - kMaxDistance; p < kWindow; ++p) insert(p);

    size_t flagAt = 0;
    // Starts full, so the first item opens a flag byte and empty input gives the header alone.
    int items = 8;
    for (size_t p = kWindow; p < s.Size();) {
        if (items == 8) {
            flagAt = out->size();
            out->push_back(0);
            items = 0;
        }
        size_t best = 0, bestFrom = 0;
        size_t limit = s.Size() - p < kMaxMatch ? s.Size() - p : kMaxMatch;
        if (limit >= kMinMatch) {
            int64_t c = head[Hash(s, p)];
            for (int step = 0; step < kChainSteps && c >= 0 && size_t(c) < p && p - size_t(c) <= kMaxDistance; ++step) {
                size_t n = 0;
                while (n < limit && s.At(size_t(c) + n) == s.At(p + n)) ++n;
                // The chain runs from new to old, so among equal lengths the nearest stays.
                if (n > best) {
                    best = n;
                    bestFrom = size_t(c);
                    if (n == limit) break;
                }
                int64_t next = prev[size_t(c) % kWindow];
                if (next >= c) break;   // the slot was taken by a newer position
                c = next;
            }
        }
        if (best >= kMinMatch) {
            // For "aaaaa" the first byte is a literal and the other four match from 4096: pos is
            // 4080, written as F0 F1.
            size_t pos = (bestFrom - 16) % kWindow;
            out->push_back(static_cast<unsigned char>(pos & 0xFF));
            out->push_back(static_cast<unsigned char>(((pos >> 4) & 0xF0) | (best - kMinMatch)));
            // Positions inside the match are entered too, so that later matches can begin there.
            for (size_t k = 0; k < best; ++k) insert(p + k);
            p += best;
        } else {
            (*out)[flagAt] |= static_cast<unsigned char>(1 << items);
            out->push_back(s.At(p));
            insert(p);
            ++p;
        }
        ++items;
    }
    return true;
}
