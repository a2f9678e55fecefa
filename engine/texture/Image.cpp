/*
 * Reads PNG and JPEG data into one image object and writes RGBA pixels back to either kind.
 * Loading goes in two stages: the header parsers here find kind, size and alpha without a library,
 * then libpng or TurboJPEG decodes into a buffer of exactly that size. Each init method starts
 * from a fresh object, and a failed one leaves it empty, so a caller never sees half-filled state.
 * Writing picks the encoder from the file extension.
 */
#include "engine/texture/Image.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <turbojpeg.h>

namespace engine
{

static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

static uint32_t readBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

static uint32_t readBigEndian16(const uint8_t* p)
{
    return (uint32_t(p[0]) << 8) | uint32_t(p[1]);
}

// Negative sizes cast by callers are refused too: -1 becomes 4294967295, far over the limit.
static bool validDimensions(uint32_t width, uint32_t height)
{
    return width > 0 && height > 0 && width <= uint32_t(Image::kMaxDimension) &&
           height <= uint32_t(Image::kMaxDimension);
}

// Members are set only after the checks have passed, so a false result leaves the object as it was
// for the JPEG attempt. The 33 bytes are the 8 of the signature plus a whole IHDR chunk: 4 length,
// 4 type, 13 data and 4 checksum. The checks before the chunk walk rely on this minimum for their
// fixed offsets.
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
    // Colour type 4 is grey with alpha and 6 is RGB with alpha; the others can only gain it from a
    // tRNS chunk.
    bool alpha = colourType == 4 || colourType == 6;
    // A transparency chunk gives palette and grey images alpha; it comes before the first IDAT.
    size_t pos = 8 + 12 + readBigEndian32(data + 8);
    // Each step needs the 8 bytes of length and type to be present. Data that ends early just
    // stops the search and still counts as a valid header; damage shows up when the pixels are
    // decoded.
    while (!alpha && pos + 8 <= size)
    {
        uint32_t length = readBigEndian32(data + pos);
        const uint8_t* type = data + pos + 4;
        if (std::memcmp(type, "IDAT", 4) == 0 || std::memcmp(type, "IEND", 4) == 0)
            break;
        if (std::memcmp(type, "tRNS", 4) == 0)
            alpha = true;
        // A chunk cannot be longer than all the data, so there is nothing to follow; stopping here
        // also keeps `pos` from overflowing.
        if (length > size)
            break;
        // The length counts the data alone, so 12 is added for the length, type and checksum
        // fields. An IHDR of 13 bytes at offset 8 puts the next chunk at 33.
        pos += 12 + size_t(length);
    }
    _format = Format::PNG;
    _width = int(width);
    _height = int(height);
    _hasAlpha = alpha;
    return true;
}

// Walks the segments from marker to marker until a frame header gives the size. It skips tables
// and metadata by their length and fails if the image data starts first.
bool Image::readJpegHeader(const uint8_t* data, size_t size)
{
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return false;
    size_t pos = 2;
    while (pos + 1 < size)
    {
        if (data[pos] != 0xFF)
            return false;
        // A marker may be preceded by any number of 0xFF fill bytes, so the whole run is skipped.
        while (pos < size && data[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        uint8_t marker = data[pos++];
        // These markers have no length field; reading one would take the next marker for a length.
        bool standalone = marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone)
            continue;
        if (marker == 0xD9 || marker == 0xDA || pos + 2 > size)
            return false;  // image data or end before any frame header
        uint32_t length = readBigEndian16(data + pos);
        // The length includes its own two bytes, so a smaller value is damage.
        if (length < 2)
            return false;
        // C0 to CF are the frame types, baseline and progressive among them, except C4 (Huffman
        // tables), C8 (reserved) and CC (arithmetic coding settings).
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
        // `pos` stands on the length field, which the length includes, so this lands on the next
        // marker. A length past the end simply ends the loop.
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

// Decodes into `out` (RGBA rows) an image whose size the header gave; false when the data is damaged.
static bool decodePng(const uint8_t* data, size_t size, int width, int height, std::vector<uint8_t>& out)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return false;
    // The caller's size came from the header parser above; the library must agree with it before
    // the buffer is made.
    if (image.width != uint32_t(width) || image.height != uint32_t(height))
    {
        png_image_free(&image);
        return false;
    }
    // The format has to be set between the two read calls: PNG_IMAGE_SIZE and the conversion both
    // depend on it. Palette, grey and 16-bit files all come out as four bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    out.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok && !PNG_IMAGE_FAILED(image);
}

static bool decodeJpeg(const uint8_t* data, size_t size, int width, int height, std::vector<uint8_t>& out)
{
    tjhandle decoder = tjInitDecompress();
    if (decoder == nullptr)
        return false;
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    // TurboJPEG takes the size as unsigned long, which has 32 bits on some 64-bit platforms, so a
    // larger size is refused rather than cut off.
    bool ok =
        size <= ULONG_MAX &&
        tjDecompressHeader3(decoder, data, (unsigned long)size, &w, &h, &subsampling, &colourspace) == 0 &&
        w == width && h == height;
    if (ok)
    {
        out.resize(size_t(width) * size_t(height) * 4);
        // Stopping on warnings makes a truncated file fail instead of returning a partly grey
        // picture.
        ok = tjDecompress2(decoder, data, (unsigned long)size, out.data(), width, width * 4, height,
                           TJPF_RGBA, TJFLAG_STOPONWARNING) == 0;
    }
    tjDestroy(decoder);
    return ok;
}

// No PNG or JPEG packs more pixels into a byte (deflate's best ratio on one-bit rows; a JPEG spends bits
// on every 8 x 8 block): a header claiming more is damaged or hostile, refused before the pixels are
// allocated.
static constexpr uint64_t kMaxPixelsPerByte = 16384;

bool Image::initWithImageData(const uint8_t* data, size_t size)
{
    if (!initWithHeader(data, size))
        return false;
    // Both products are 64-bit so that they cannot wrap. For a 4096 x 4096 header, 16777216
    // pixels, at least 1024 bytes of data are needed; 1000 bytes allow only 16384000 pixels and
    // are refused.
    if (uint64_t(_width) * uint64_t(_height) > uint64_t(size) * kMaxPixelsPerByte)
    {
        *this = Image();
        return false;
    }
    bool decoded = _format == Format::PNG ? decodePng(data, size, _width, _height, _pixels)
                                          : decodeJpeg(data, size, _width, _height, _pixels);
    if (!decoded)
        *this = Image();
    return decoded;
}

// The pixels are copied, so the caller keeps its buffer. `rgba` must not point into this image's
// own pixels, since those are dropped before the copy.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha)
{
    *this = Image();
    if (rgba == nullptr || !validDimensions(uint32_t(width), uint32_t(height)))
        return false;
    _format = Format::RAW;
    _width = width;
    _height = height;
    // Raw pixels count as having alpha even when every one is opaque; nothing scans them.
    _hasAlpha = true;
    _premultipliedAlpha = premultipliedAlpha;
    _pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    return true;
}

bool Image::initWithFile(const std::string& fullPath, bool decode)
{
    std::vector<uint8_t> data = readFile(fullPath);
    // An empty file ends up here as well, because readFile() returns the same empty vector for it
    // as for a failure.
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
        // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127) /
        // 255 = 100. Alpha 255 leaves a colour unchanged and alpha 0 makes it 0.
        for (size_t c = 0; c < 3; ++c)
            _pixels[i + c] = uint8_t((_pixels[i + c] * a + 127) / 255);
    }
    // The flag stops a second call from darkening the colours again.
    _premultipliedAlpha = true;
}

// Only `text` is lowered, so `suffix` must be given in lower case.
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

static bool writePng(const std::string& fullPath, const uint8_t* pixels, int width, int height, bool alpha)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    bool ok = png_image_write_to_file(&image, fullPath.c_str(), 0, pixels, 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

static bool writeJpeg(const std::string& fullPath, const uint8_t* rgba, int width, int height)
{
    tjhandle encoder = tjInitCompress();
    if (encoder == nullptr)
        return false;
    // A null buffer lets TurboJPEG allocate the output itself, which is why tjFree() releases it.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    bool ok =
        tjCompress2(encoder, rgba, width, width * 4, height, TJPF_RGBA, &jpeg, &size, TJSAMP_420, 90, 0) == 0;
    tjDestroy(encoder);
    if (ok)
    {
        FILE* file = std::fopen(fullPath.c_str(), "wb");
        ok = file != nullptr && std::fwrite(jpeg, 1, size, file) == size;
        // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
        // write. The close stands first in the expression so that it also happens after a short
        // write.
        if (file != nullptr)
            ok = std::fclose(file) == 0 && ok;
    }
    tjFree(jpeg);
    return ok;
}

bool Image::writeImageFile(const std::string& fullPath, const uint8_t* rgba, int width, int height,
                           bool keepAlpha)
{
    if (rgba == nullptr || !validDimensions(uint32_t(width), uint32_t(height)))
        return false;
    if (endsWith(fullPath, ".jpg") || endsWith(fullPath, ".jpeg"))
        return writeJpeg(fullPath, rgba, width, height);
    if (keepAlpha)
        return writePng(fullPath, rgba, width, height, true);
    // Every fourth byte is dropped, as the RGB format expects three packed bytes per pixel: a 2 x
    // 1 image shrinks from 8 bytes to 6.
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(width) * size_t(height) * 3);
    for (size_t i = 0; i < size_t(width) * size_t(height) * 4; i += 4)
        rgb.insert(rgb.end(), rgba + i, rgba + i + 3);
    return writePng(fullPath, rgb.data(), width, height, false);
}

// Premultiplied pixels are written as they stand, not divided by alpha again.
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
    // fread() returns 0 both at the end and on an error; only ferror() tells them apart, and a
    // partial file is discarded.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        data.clear();
    return data;
}

}  // namespace engine
