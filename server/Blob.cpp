/*
 * Values carry no type or name, so they must be read in the order they were written. A failed read
 * makes the later ones fail too, so one ok() check at the end is enough.
 */
#include "server/Blob.h"

namespace duel
{
BlobWriter& BlobWriter::number(int64_t value)
{
    auto bits = static_cast<uint64_t>(value);
    // Lowest byte first: 258 becomes 2, 1 and six zeros.
    for (int i = 0; i < 8; ++i)
        _bytes += static_cast<char>((bits >> (8 * i)) & 0xFF);
    return *this;
}

BlobWriter& BlobWriter::text(std::string_view value)
{
    number(static_cast<int64_t>(value.size()));
    _bytes.append(value);
    return *this;
}

int64_t BlobReader::number()
{
    if (!_ok || _bytes.size() - _at < 8)
    {
        _ok = false;
        return 0;
    }
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits |= static_cast<uint64_t>(static_cast<uint8_t>(_bytes[_at + i])) << (8 * i);
    _at += 8;
    return static_cast<int64_t>(bits);
}

std::string BlobReader::text()
{
    int64_t size = number();
    // Compared with what is left, because `_at + size` could wrap.
    if (!_ok || size < 0 || static_cast<uint64_t>(size) > _bytes.size() - _at)
    {
        _ok = false;
        return {};
    }
    std::string value(_bytes.substr(_at, static_cast<size_t>(size)));
    _at += static_cast<size_t>(size);
    return value;
}
}  // namespace duel
