// The program's growable array: items by value in one contiguous array from the memory manager,
// growing by a fixed delta. CPtrVector holds pointers and can own (delete) what they point to;
// CVectorIter walks a vector by index.
#pragma once
#include "platform/kernel/memory.h"
#include "platform/kernel/wintypes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// Reports a broken invariant with its expression, file and line, then ends the program.
[[noreturn]] inline void AssertFailed(const char* expr, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expr, file, line);
    std::fflush(stderr);
    std::_Exit(3);
}

#define VECTOR_ASSERT(cond, text) \
    ((cond) ? (void)0 : AssertFailed(text, "core/vector.h", __LINE__))

template <class T>
class CVector : public CMemObject {
    // Items move bytewise inside the array and are never destroyed one by one.
    static_assert(std::is_trivially_copyable_v<T>, "vector items are moved bytewise");

public:
    CVector(WORD capacity, SHORT delta)
        : numItems(0), initCapacity(capacity & 0x7FFF), fOwnsItems(1), delta(delta),
          capacity(0), pItems(nullptr)
    {
        pItems = NewArray(capacity);
        if (pItems) this->capacity = capacity;
    }

    CVector(const CVector& src)
        : numItems(0), initCapacity(0), fOwnsItems(0), delta(0), capacity(0), pItems(nullptr)
    {
        *this = src;
    }

    // A copy of a pointer vector never owns the objects, so they are deleted once at most.
    CVector& operator=(const CVector& src)
    {
        if (this == &src) return *this;
        BCFreeMem(pItems);
        pItems = NewArray(src.capacity);
        fOwnsItems = std::is_pointer_v<T> ? 0 : src.fOwnsItems;
        if (pItems) {
            numItems = src.numItems;
            initCapacity = src.initCapacity;
            delta = src.delta;
            capacity = src.capacity;
            for (WORD i = 0; i < numItems; ++i) pItems[i] = src.pItems[i];
        } else {
            numItems = capacity = 0;
            delta = 0;
            initCapacity = 0;
        }
        return *this;
    }

    // Releases the array only; owners flush a pointer vector first.
    ~CVector() { BCFreeMem(pItems); }

    WORD ItemQty() const { return numItems; }
    WORD Capacity() const { return capacity; }
    BOOL OwnsItems() const { return fOwnsItems; }
    void SetOwnsItems(BOOL fOwns) { fOwnsItems = fOwns ? 1 : 0; }

    T& operator[](int index)
    {
        VECTOR_ASSERT(unsigned(index) < unsigned(numItems), "index < numItems");
        return pItems[index];
    }
    const T& operator[](int index) const
    {
        VECTOR_ASSERT(unsigned(index) < unsigned(numItems), "index < numItems");
        return pItems[index];
    }

    BOOL Add(const T& item)
    {
        if (numItems + 1 > capacity && !Grow(delta)) return 0;
        pItems[numItems++] = item;
        return 1;
    }

    BOOL InsertAt(int index, const T& item)
    {
        VECTOR_ASSERT(index >= 0 && index <= numItems, "index <= numItems");
        return Insert(WORD(index), item);
    }

    BOOL AddAtHead(const T& item) { return Insert(0, item); }

    // Out-of-range indexes, -1 (a failed Find) among them, change nothing.
    BOOL RemoveAt(int index)
    {
        if (index < 0 || index >= numItems) return 0;
        std::memmove(static_cast<void*>(pItems + index), pItems + index + 1,
                     (numItems - index - 1) * sizeof(T));
        --numItems;
        return 1;
    }

    int Find(const T& item) const
    {
        for (WORD i = 0; i < numItems; ++i)
            if (Equal(pItems[i], item)) return i;
        return -1;
    }

    // Changes the capacity by n items (negative shrinks); the items are kept.
    BOOL Grow(int n)
    {
        if (n == 0) return 0;
        long newCapacity = long(capacity) + n;
        if (newCapacity < numItems || newCapacity > 0xFFFF) return 0;
        T* pNew = NewArray(WORD(newCapacity));
        if (!pNew && newCapacity > 0) return 0;
        if (numItems) std::memcpy(static_cast<void*>(pNew), pItems, numItems * sizeof(T));
        BCFreeMem(pItems);
        pItems = pNew;
        capacity = WORD(newCapacity);
        return 1;
    }

    // Empties the vector and gives the array back its initial capacity.
    BOOL Flush()
    {
        numItems = 0;
        if (capacity == initCapacity) return 1;
        return Grow(int(initCapacity) - int(capacity));
    }

protected:
    template <class U> friend class CVectorIter;

    static T* NewArray(WORD count)
    {
        if (!count) return nullptr;
        void* p = BCAllocMem(uint32_t(count) * sizeof(T));
        if (!p) return nullptr;
        T* items = static_cast<T*>(p);
        for (WORD i = 0; i < count; ++i) new (items + i) T();
        return items;
    }

    static bool Equal(const T& a, const T& b)
    {
        if constexpr (requires { a == b; })
            return a == b;
        else
            return std::memcmp(&a, &b, sizeof(T)) == 0;
    }

    BOOL Insert(WORD index, const T& item)
    {
        if (numItems + 1 > capacity && !Grow(delta)) return 0;
        std::memmove(static_cast<void*>(pItems + index + 1), pItems + index,
                     (numItems - index) * sizeof(T));
        pItems[index] = item;
        ++numItems;
        return 1;
    }

    WORD numItems;
    WORD initCapacity : 15;
    WORD fOwnsItems : 1;
    SHORT delta;
    WORD capacity;
    T* pItems;
};

// A vector of pointers; when fOwnsItems is set, removing or flushing deletes the objects.
template <class T>
class CPtrVector : public CVector<T*> {
    using Base = CVector<T*>;

public:
    CPtrVector(WORD capacity, SHORT delta) : Base(capacity, delta) { this->fOwnsItems = 0; }
    CPtrVector(const CPtrVector& src) : Base(src) {}
    CPtrVector& operator=(const CPtrVector& src)
    {
        Base::operator=(src);
        return *this;
    }

    BOOL RemoveAt(int index)
    {
        if (index < 0 || index >= this->numItems) return 0;
        if (this->fOwnsItems && this->pItems[index]) delete this->pItems[index];
        return Base::RemoveAt(index);
    }

    BOOL Flush()
    {
        if (this->fOwnsItems) {
            while (this->numItems) {
                T* p = this->pItems[this->numItems - 1];
                --this->numItems;
                if (p) delete p;
            }
        }
        return Base::Flush();
    }
};

// Walks a vector from an index to its end. Not valid across an insertion, removal or growth.
template <class T>
class CVectorIter {
public:
    explicit CVectorIter(CVector<T>& vector, int index = 0)
        : pVector(&vector), remaining(0), startCount(vector.numItems), pCurrent(nullptr)
    {
        if (index >= 0 && index < vector.numItems) {
            remaining = WORD(vector.numItems - index);
            pCurrent = vector.pItems + index;
        }
    }

    void Restart()
    {
        remaining = startCount = pVector->numItems;
        pCurrent = pVector->pItems;
    }

    BOOL IsValid() const { return remaining != 0 && remaining <= startCount; }
    T Current() const { return IsValid() ? *pCurrent : T(); }
    void Advance()
    {
        if (remaining) {
            --remaining;
            ++pCurrent;
        }
    }

private:
    CVector<T>* pVector;
    WORD remaining;
    WORD startCount;
    T* pCurrent;
};
