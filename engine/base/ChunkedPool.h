#pragma once
// Items addressed by a 32-bit index, stored in fixed chunks: an item keeps its address while others
// are added (callbacks may add items while one runs), and items made one after another lie next to
// each other, so a frame loop over them streams through memory. Released indexes are reused.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

template <class T, unsigned ChunkBits = 8>
class ChunkedPool
{
public:
    static constexpr uint32_t kChunk = 1u << ChunkBits;

    T& operator[](uint32_t index) { return _chunks[index >> ChunkBits][index & (kChunk - 1)]; }
    const T& operator[](uint32_t index) const { return _chunks[index >> ChunkBits][index & (kChunk - 1)]; }
    // Indexes handed out so far, released ones included.
    uint32_t size() const { return _size; }

    // A fresh item: a released one (reset when it was released), or a new one.
    uint32_t acquire()
    {
        if (!_free.empty())
        {
            uint32_t index = _free.back();
            _free.pop_back();
            return index;
        }
        if ((_size & (kChunk - 1)) == 0)
            _chunks.push_back(std::make_unique<T[]>(kChunk));
        return _size++;
    }
    // The item is reset at once (so what it holds is let go); its index is reused later.
    void release(uint32_t index)
    {
        (*this)[index] = T();
        _free.push_back(index);
    }

private:
    std::vector<std::unique_ptr<T[]>> _chunks;
    std::vector<uint32_t> _free;
    uint32_t _size = 0;
};

}  // namespace engine
