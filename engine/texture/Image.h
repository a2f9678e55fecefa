#pragma once
// An image file in memory: its kind and size read from the header, and on request the pixels decoded to
// RGBA8888 (rows top to bottom). Headless code only needs the header; backends and tests decode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

class Image
{
public:
    enum class Format
    {
        UNKNOWN,
        PNG,
        JPEG,
        RAW,
    };

    // Larger images are refused from their header, before any pixel is allocated.
    static constexpr int kMaxDimension = 16384;

    // Reads kind, size and alpha from the header only. False (nothing kept) when the data is neither a
    // PNG nor a JPEG, the header is cut short or a side is over kMaxDimension.
    bool initWithHeader(const uint8_t* data, size_t size);
    // Reads the header and decodes the pixels. False when either fails.
    bool initWithImageData(const uint8_t* data, size_t size);
    // Takes width * height * 4 bytes of RGBA pixels.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultipliedAlpha);
    // Reads a whole file by full path and decodes it (`decode` false: header only).
    bool initWithFile(const std::string& fullPath, bool decode = true);

    Format getFormat() const { return _format; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // From the header: a PNG with an alpha channel or a transparency chunk. JPEG never has alpha.
    bool hasAlpha() const { return _hasAlpha; }
    bool isDecoded() const { return !_pixels.empty(); }
    // RGBA8888 rows, top row first; empty before decoding.
    const std::vector<uint8_t>& getPixels() const { return _pixels; }
    std::vector<uint8_t> takePixels() { return std::move(_pixels); }
    bool hasPremultipliedAlpha() const { return _premultipliedAlpha; }
    // Multiplies colour by alpha in place (once).
    void premultiplyAlpha();

    // Writes the decoded pixels as PNG, or JPEG when the path ends in ".jpg"/".jpeg".
    bool saveToFile(const std::string& fullPath) const;
    // Writes RGBA pixels (PNG, or JPEG by extension); `keepAlpha` false writes an RGB PNG. JPEG has no alpha.
    static bool writeImageFile(const std::string& fullPath, const uint8_t* rgba, int width, int height,
                               bool keepAlpha = true);

    // Reads a whole file by full path; empty when missing or unreadable (safe from any thread).
    static std::vector<uint8_t> readFile(const std::string& fullPath);

private:
    bool readPngHeader(const uint8_t* data, size_t size);
    bool readJpegHeader(const uint8_t* data, size_t size);

    Format _format = Format::UNKNOWN;
    int _width = 0;
    int _height = 0;
    bool _hasAlpha = false;
    bool _premultipliedAlpha = false;
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
