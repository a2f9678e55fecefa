#include "engine/texture/Image.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

// The decoder and writer are compiled here with internal linkage, so another part of the program can
// embed its own copy without clashing symbols.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine
{

static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Larger images are refused: their RGBA size would not fit the decoder's int arithmetic.
static constexpr uint32_t kMaxDimension = 16384;

static uint32_t readBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

static uint32_t readBigEndian16(const uint8_t* p)
{
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

static bool validDimensions(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= kMaxDimension && height <= kMaxDimension;
}

bool Image::readPngHeader(const uint8_t* data, size_t size)
{
    // signature, then the IHDR chunk: length, type, width, height, depth, colour type, ...
    if (size < 33 || std::memcmp(data, kPngSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    uint32_t width = readBigEndian32(data + 16);
    uint32_t height = readBigEndian32(data + 20);
    if (!validDimensions(width, height))
        return false;
    uint8_t colourType = data[25];
    bool alpha = colourType == 4 || colourType == 6;
    // A transparency chunk gives palette and grey images alpha; it comes before the first IDAT.
    size_t pos = 8 + 12 + readBigEndian32(data + 8);
    while (!alpha && pos + 8 <= size)
    {
        uint32_t length = readBigEndian32(data + pos);
        const uint8_t* type = data + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "tRNS", 4) == 0)
            alpha = true;
        if (length > size)
            break;
        pos += 12 + size_t(length);
    }
    _format = Format::PNG;
    _width = int(width);
    _height = int(height);
    _hasAlpha = alpha;
    return true;
}

bool Image::readJpegHeader(const uint8_t* data, size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t pos = 2;
    while (pos + 1 < size)
    {
        if (data[pos] != 0xFF)
            return false;
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        uint8_t marker = data[pos++];
        bool standalone = marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone)
            continue;
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size)
            return false;  // image data or end before any frame header
        uint32_t length = readBigEndian16(data + pos);
        if (length < 2)
            return false;
        bool frameHeader =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frameHeader)
        {
            // length, precision, height, width
            if (length < 7 || pos + 7 > size)
                return false;
            uint32_t height = readBigEndian16(data + pos + 3);
            uint32_t width = readBigEndian16(data + pos + 5);
            if (!validDimensions(width, height))
                return false;
            _format = Format::JPEG;
            _width = int(width);
            _height = int(height);
            _hasAlpha = false;
            return true;
        }
        pos += length;
    }
    return false;
}

bool Image::initWithHeader(const uint8_t* data, size_t size)
{
    *this = Image();
    if (data == nullptr)
        return false;
    if (readPngHeader(data, size) || readJpegHeader(data, size))
        return true;
    *this = Image();
    return false;
}

bool Image::initWithImageData(const uint8_t* data, size_t size)
{
    if (!initWithHeader(data, size) || size > size_t(INT_MAX))
        return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    if (pixels == nullptr || width != _width || height != _height)
    {
        stbi_image_free(pixels);
        *this = Image();
        return false;
    }
    _pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha)
{
    *this = Image();
    if (rgba == nullptr || !validDimensions(uint32_t(width), uint32_t(height)))
        return false;
    _format = Format::RAW;
    _width = width;
    _height = height;
    _hasAlpha = true;
    _premultipliedAlpha = premultipliedAlpha;
    _pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

bool Image::initWithFile(const std::string& fullPath, bool decode)
{
    std::vector<uint8_t> data = readFile(fullPath);
    if (data.empty())
    {
        *this = Image();
        return false;
    }
    return decode ? initWithImageData(data.data(), data.size()) : initWithHeader(data.data(), data.size());
}

void Image::premultiplyAlpha()
{
    if (_premultipliedAlpha || !_hasAlpha)
        return;
    for (size_t i = 0; i + 3 < _pixels.size(); i += 4)
    {
        unsigned a = _pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            _pixels[i + c] = uint8_t((_pixels[i + c] * a + 127) / 255);
    }
    _premultipliedAlpha = true;
}

static bool endsWith(const std::string& text, const char* suffix)
{
    size_t n = std::strlen(suffix);
    if (text.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - n + i])) != suffix[i])
            return false;
    return true;
}

bool Image::writeImageFile(const std::string& fullPath, const uint8_t* rgba, int width, int height,
                           bool keepAlpha)
{
    if (rgba == nullptr || !validDimensions(uint32_t(width), uint32_t(height)))
        return false;
    bool jpeg = endsWith(fullPath, ".jpg") || endsWith(fullPath, ".jpeg");
    if (keepAlpha && !jpeg)
        return stbi_write_png(fullPath.c_str(), width, height, 4, rgba, width * 4) != 0;
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height) * 4; i += 4)
        rgb.insert(rgb.end(), rgba + i, rgba + i + 3);
    if (jpeg)
        return stbi_write_jpg(fullPath.c_str(), width, height, 3, rgb.data(), 90) != 0;
    return stbi_write_png(fullPath.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

bool Image::saveToFile(const std::string& fullPath) const
{
    return isDecoded() && writeImageFile(fullPath, _pixels.data(), _width, _height);
}

std::vector<uint8_t> Image::readFile(const std::string& fullPath)
{
    std::vector<uint8_t> data;
    FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (file == nullptr)
        return data;
    uint8_t buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        data.clear();
    return data;
}

}  // namespace engine
