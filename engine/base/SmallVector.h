/*
 * Stores items in an inline buffer until the N+1st arrives, then moves them all to a heap array
 * that doubles when full. _data points at whichever storage is in use, so element access needs no
 * branch. Growing or moving the vector can relocate items, which invalidates pointers and
 * iterators to them. Once on the heap, the items stay there until the vector is destroyed or
 * moved.
 */
#pragma once
// A vector that keeps up to N items inside itself and moves to the heap only beyond that: the few
// actions of a node, the parts of a sequence are then read without following one more pointer.
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <utility>

namespace engine
{

template <class T, size_t N>
class SmallVector
{
public:
    SmallVector() = default;
    SmallVector(const SmallVector&) = delete;
    SmallVector& operator=(const SmallVector&) = delete;
    SmallVector(SmallVector&& other) noexcept { takeFrom(other); }
    SmallVector& operator=(SmallVector&& other) noexcept
    {
        if (this != &other)
        {
            destroyAll();
            takeFrom(other);
        }
        return *this;
    }
    ~SmallVector() { destroyAll(); }

    size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    T* data() { return _data; }
    const T* data() const { return _data; }
    T* begin() { return _data; }
    T* end() { return _data + _size; }
    const T* begin() const { return _data; }
    const T* end() const { return _data + _size; }
    T& operator[](size_t i) { return _data[i]; }
    const T& operator[](size_t i) const { return _data[i]; }
    T& back() { return _data[_size - 1]; }
    operator std::span<const T>() const { return {_data, _size}; }

    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        if (_size == _capacity)
            grow();
        T* item = new (_data + _size) T(std::forward<Args>(args)...);
        ++_size;
        return *item;
    }
    // The item arrives by value, so passing an element of this same vector is fine even if it has
    // to grow.
    void push_back(T item) { emplace_back(std::move(item)); }

    // Removes the items for which pred holds, keeping the order of the others.
    template <class Pred>
    void eraseIf(Pred pred)
    {
        // Survivors slide down over the gaps, then the leftover tail is destroyed. Erasing the
        // even items of 1 2 3 4 moves 3 to index 1, leaves kept at 2 and destroys the last two
        // slots.
        size_t kept = 0;
        for (size_t i = 0; i < _size; ++i)
            if (!pred(_data[i]))
            {
                if (kept != i)
                    _data[kept] = std::move(_data[i]);
                ++kept;
            }
        while (_size > kept)
            _data[--_size].~T();
    }

private:
    bool onHeap() const { return _data != reinterpret_cast<const T*>(_inline); }

    // N must be at least 1, since doubling 0 would give no room. With N = 4 the capacity goes 4,
    // 8, 16.
    void grow()
    {
        size_t capacity = _capacity * 2;
        T* bigger = static_cast<T*>(::operator new(capacity * sizeof(T), std::align_val_t(alignof(T))));
        for (size_t i = 0; i < _size; ++i)
        {
            new (bigger + i) T(std::move(_data[i]));
            _data[i].~T();
        }
        freeHeap();
        _data = bigger;
        _capacity = static_cast<uint32_t>(capacity);
    }

    // Leaves _data dangling after a heap free, so callers must set it again at once.
    void freeHeap()
    {
        if (onHeap())
            ::operator delete(_data, std::align_val_t(alignof(T)));
    }

    void destroyAll()
    {
        while (_size > 0)
            _data[--_size].~T();
        freeHeap();
        _data = reinterpret_cast<T*>(_inline);
        _capacity = N;
    }

    // Expects this vector to be empty and inline: the heap branch overwrites _data without freeing
    // it. A heap array changes hands as a whole; inline items must be moved singly, and as there
    // are at most N of them, emplace_back does not grow here.
    void takeFrom(SmallVector& other)
    {
        if (other.onHeap())
        {
            _data = std::exchange(other._data, reinterpret_cast<T*>(other._inline));
            _size = std::exchange(other._size, 0);
            _capacity = std::exchange(other._capacity, static_cast<uint32_t>(N));
            return;
        }
        for (size_t i = 0; i < other._size; ++i)
            emplace_back(std::move(other._data[i]));
        other.destroyAll();
    }

    // Points into this very object while inline, so a plain member copy would refer to the other
    // vector's buffer; hence the written-out moves.
    T* _data = reinterpret_cast<T*>(_inline);
    uint32_t _size = 0;
    uint32_t _capacity = N;
    alignas(T) unsigned char _inline[N * sizeof(T)];
};

}  // namespace engine
