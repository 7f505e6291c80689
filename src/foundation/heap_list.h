// A doubly linked list on the process heap. Applications walk one (SurveillanceResultList), so its layout is fixed.
#pragma once

#include "foundation/exception.h"
#include "platform/heap.h"

#include <iterator>
#include <memory>

namespace ZRV
{

/// A ring through a sentinel. Running out of memory throws exception_bad_alloc. One thread at a time.
template <class T>
class CHeapList
{
public:
    struct Node
    {
        Node* next;
        Node* prev;
        alignas(T) std::byte storage[sizeof(T)]; ///< Stays zero in the sentinel.

        T* Value() { return reinterpret_cast<T*>(storage); }
    };

    struct Iterator
    {
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const T& operator*() const { return *node->Value(); }
        const T* operator->() const { return node->Value(); }
        Iterator& operator++() { return *this = {node->next, list}; }
        Iterator operator++(int) { return {(++*this).node->prev, list}; }
        bool operator==(const Iterator&) const = default;

        Node* node = nullptr;
        const CHeapList* list = nullptr;
    };

    CHeapList() : sentinel(NewNode().release()) { sentinel->next = sentinel->prev = sentinel; }
    CHeapList(const CHeapList& other) : CHeapList() { InsertRange(end(), other.begin(), other.end()); }
    CHeapList& operator=(const CHeapList&) = delete;

    ~CHeapList()
    {
        Clear();
        Platform::Deallocate(sentinel);
    }

    Iterator begin() const { return {sentinel->next, this}; }
    Iterator end() const { return {sentinel, this}; }
    uint32_t GetCount() const { return count; }

    void PushFront(T value) { InsertBefore(sentinel->next, std::move(value)); }
    void PushBack(T value) { InsertBefore(sentinel, std::move(value)); }

    /// Copies values of another list. Throws exception_outofrange for a position that is not in this one.
    void InsertRange(Iterator position, Iterator first, Iterator last)
    {
        if (position.list != this)
            throw exception_outofrange();
        for (; first != last; ++first)
            InsertBefore(position.node, *first);
    }

    void Clear()
    {
        for (; count > 0; --count)
        {
            Node* const last = sentinel->prev;
            sentinel->prev = last->prev;
            last->prev->next = sentinel;
            std::destroy_at(last->Value());
            Platform::Deallocate(last);
        }
    }

private:
    using NodePointer = std::unique_ptr<Node, void (*)(void*)>;

    static NodePointer NewNode()
    {
        NodePointer node(static_cast<Node*>(Platform::AllocateZeroed(sizeof(Node))), Platform::Deallocate);
        if (!node)
            throw exception_bad_alloc();
        return node;
    }

    void InsertBefore(Node* next, T value)
    {
        NodePointer node = NewNode();
        std::construct_at(node->Value(), std::move(value));
        node->next = next;
        node->prev = next->prev;
        next->prev->next = node.get();
        next->prev = node.release();
        ++count;
    }

    Node* sentinel;
    uint32_t count = 0;
};

} // namespace ZRV
