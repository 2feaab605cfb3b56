// The class library's linked lists. POSITION is an opaque cursor into the list.
#pragma once

#include "platform/afxcore/AfxObject.h"
#include "platform/afxcore/CString.h"

#include <list>

// Never instantiated here; it only gives POSITION a pointer type of its own, distinct from void*.
struct __POSITION {};
using POSITION = __POSITION*;

// Stores copies of the values in a std::list, whose nodes stay put while others are added. A
// position therefore remains usable until its own item is removed, which here happens through
// RemoveAll or the list's destruction.
template <class T>
class CTypedListBase : public CObject {
public:
    explicit CTypedListBase(int blockSize = 10) : m_blockSize(blockSize) {}

    int GetCount() const { return static_cast<int>(m_items.size()); }
    BOOL IsEmpty() const { return m_items.empty(); }

    POSITION AddTail(const T& value)
    {
        m_items.push_back(value);
        return ToPosition(std::prev(m_items.end()));
    }
    void RemoveAll() { m_items.clear(); }
    // The list must not be empty; test IsEmpty first.
    T& GetHead() { return m_items.front(); }
    POSITION GetHeadPosition() const { return m_items.empty() ? nullptr : ToPosition(m_items.begin()); }

    // Returns the item at pos and moves pos to the next one (null at the end).
    T& GetNext(POSITION& pos) const
    {
        // pos must be a live position of this list, not null. With items A and B, the position of
        // A returns A and leaves pos at B; the next call returns B and leaves pos null, which ends
        // the caller's loop.
        auto it = FromPosition(pos);
        T& value = const_cast<T&>(*it);
        ++it;
        pos = it == m_items.end() ? nullptr : ToPosition(it);
        return value;
    }
    T& GetAt(POSITION pos) const { return const_cast<T&>(*FromPosition(pos)); }
    // Counts from 0: with three items, index 2 gives the last one and index 3 gives null.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= GetCount())
            return nullptr;
        auto it = m_items.begin();
        std::advance(it, index);
        return ToPosition(it);
    }
    POSITION Find(const T& value) const
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (*it == value)
                return ToPosition(it);
        return nullptr;
    }

private:
    using Iterator = typename std::list<T>::const_iterator;
    // A position holds the address of the list node's value; list nodes never move.
    static POSITION ToPosition(Iterator it) { return reinterpret_cast<POSITION>(const_cast<T*>(&*it)); }
    // Finds the node by comparing addresses from the head on, because a value's address cannot be
    // turned back into a list iterator. The cost of a lookup grows with the item's distance from
    // the head.
    Iterator FromPosition(POSITION pos) const
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (&*it == reinterpret_cast<const T*>(pos))
                return it;
        return m_items.end();
    }

    std::list<T> m_items;
    int m_blockSize;
};

class CPtrList : public CTypedListBase<void*> {
public:
    explicit CPtrList(int blockSize = 10) : CTypedListBase<void*>(blockSize) {}
};

class CStringList : public CTypedListBase<CString> {
public:
    explicit CStringList(int blockSize = 10) : CTypedListBase<CString>(blockSize) {}
};
