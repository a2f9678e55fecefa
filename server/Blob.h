#pragma once
// A compact byte form for state kept outside the process (Redis): numbers as 8 little-endian bytes,
// texts with their length first. Reading never runs past the end: a short or damaged blob reads as failed.
#include <cstdint>
#include <string>
#include <string_view>

namespace duel
{
class BlobWriter
{
public:
    BlobWriter& number(int64_t value);
    BlobWriter& text(std::string_view value);
    const std::string& bytes() const { return _bytes; }

private:
    std::string _bytes;
};

class BlobReader
{
public:
    explicit BlobReader(std::string_view bytes) : _bytes(bytes) {}

    int64_t number();
    std::string text();
    // True while nothing was missing; a reader that failed reads zeros and empty texts.
    bool ok() const { return _ok; }
    bool atEnd() const { return _at == _bytes.size(); }

private:
    std::string_view _bytes;
    size_t _at = 0;
    bool _ok = true;
};
}  // namespace duel
