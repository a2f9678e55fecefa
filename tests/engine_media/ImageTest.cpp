/*
 * Checks reading, decoding and saving of images on small PNG and JPEG files that the fixture
 * writes into its scratch folder. Header parsing is tested apart from decoding, because a file can
 * have a sound header and a broken body. The damaged inputs are made in memory: a good file is
 * read back as bytes, then cut short or patched at fixed offsets of its format. Pixel checks rely
 * on the fixture's gradient, where the colour of a pixel follows from its position.
 */
#include <gtest/gtest.h>

#include "engine/texture/Image.h"
#include "tests/engine_media/MediaTest.h"

using engine::Image;

namespace td::test
{
namespace
{

class ImageTest : public MediaTest
{
};

TEST_F(ImageTest, HeaderGivesKindSizeAndAlpha)
{
    writePng("rgba.png", 3, 5, 4);
    writePng("rgb.png", 6, 2, 3);
    writeJpeg("photo.jpg", 7, 4);
    struct Case
    {
        const char* file;
        Image::Format format;
        int w, h;
        bool alpha;
    } cases[] = {
        {"rgba.png", Image::Format::PNG, 3, 5, true},
        {"rgb.png", Image::Format::PNG, 6, 2, false},
        {"photo.jpg", Image::Format::JPEG, 7, 4, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> data = readBytes(c.file);
        // A new Image for each case, so that isDecoded() tells what the header call alone has
        // done.
        Image image;
        ASSERT_TRUE(image.initWithHeader(data.data(), data.size()));
        EXPECT_EQ(image.getFormat(), c.format);
        EXPECT_EQ(image.getWidth(), c.w);
        EXPECT_EQ(image.getHeight(), c.h);
        EXPECT_EQ(image.hasAlpha(), c.alpha);
        EXPECT_FALSE(image.isDecoded());
    }
}

TEST_F(ImageTest, HeaderRefusesWhatIsNoImage)
{
    writePng("ok.png", 4, 4);
    writeJpeg("ok.jpg", 4, 4);
    std::vector<uint8_t> png = readBytes("ok.png");
    std::vector<uint8_t> jpeg = readBytes("ok.jpg");
    std::vector<uint8_t> zeroWidth = png;
    // In a PNG the width is a big-endian number in bytes 16 to 19, after the 8-byte signature and
    // the length and type of the IHDR chunk.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    std::vector<uint8_t> hugeWidth = png;
    // This sets the highest byte of the width, so 4 becomes 0x7f000004, over two thousand million
    // pixels.
    hugeWidth[16] = 0x7f;
    // The cuts fall at chosen places: 8 bytes end right after the PNG signature, 20 bytes hold the
    // width but not the height, and 2 bytes are just the JPEG start marker.
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"png signature only", std::vector<uint8_t>(png.begin(), png.begin() + 8)},
        {"png cut inside IHDR", std::vector<uint8_t>(png.begin(), png.begin() + 20)},
        {"png of zero width", zeroWidth},
        {"png too wide", hugeWidth},
        {"jpeg start marker only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 2)},
        {"jpeg cut before its frame header", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 30)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Image image;
        EXPECT_FALSE(image.initWithHeader(c.bytes.data(), c.bytes.size()));
        // A refused header must leave nothing behind: no format and no size, even where the
        // signature was recognised.
        EXPECT_EQ(image.getFormat(), Image::Format::UNKNOWN);
        EXPECT_EQ(image.getWidth(), 0);
    }
}

TEST_F(ImageTest, DecodeGivesRgbaRowsTopFirst)
{
    // An alpha of 200 rather than 255 makes premultiplying change the colours.
    writePng("grad.png", 3, 2, 4, 200);
    Image image;
    ASSERT_TRUE(image.initWithFile(path("grad.png")));
    ASSERT_TRUE(image.isDecoded());
    const std::vector<uint8_t>& px = image.getPixels();
    ASSERT_EQ(px.size(), 3u * 2u * 4u);
    // pixel (2, 1): x * 10, y * 10, 100, alpha
    const uint8_t* p = &px[(1 * 3 + 2) * 4];
    EXPECT_EQ(p[0], 20);
    // The second row from the top has green 1 * 10. With the rows stored bottom first, this place
    // would hold row 0 and green would be 0.
    EXPECT_EQ(p[1], 10);
    EXPECT_EQ(p[2], 100);
    EXPECT_EQ(p[3], 200);
    image.premultiplyAlpha();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    // The division gives 78.4, stored as 78. The pixels are changed in place, so they are fetched
    // from the image again.
    EXPECT_EQ(image.getPixels()[(1 * 3 + 2) * 4 + 2], 78);  // 100 * 200 / 255
}

TEST_F(ImageTest, JpegDecodesOpaque)
{
    writeJpeg("photo.jpg", 8, 8);
    Image image;
    ASSERT_TRUE(image.initWithFile(path("photo.jpg")));
    // JPEG has no alpha channel, yet decoding yields four bytes per pixel with the alpha filled in
    // as 255.
    EXPECT_EQ(image.getPixels().size(), 8u * 8u * 4u);
    EXPECT_EQ(image.getPixels()[3], 255);
}

// The position of the first marker `second` (after 0xFF) in a JPEG.
size_t jpegMarker(const std::vector<uint8_t>& jpeg, uint8_t second)
{
    // The search begins after the two bytes of the start marker. A found position is therefore at
    // least 2, which leaves 0 free to mean that the marker is absent.
    for (size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == second)
            return i;
    return 0;
}

TEST_F(ImageTest, GoodHeaderWithBrokenBodyDoesNotDecode)
{
    writePng("cut.png", 16, 16);
    writeJpeg("ok.jpg", 16, 16);
    std::vector<uint8_t> png = readBytes("cut.png");
    std::vector<uint8_t> jpeg = readBytes("ok.jpg");
    std::vector<uint8_t> badHuffman = jpeg;
    size_t table = jpegMarker(jpeg, 0xC4);
    ASSERT_NE(table, 0u);
    // After the two marker bytes come two bytes of length and one of table class and id, so the 16
    // code counts lie at offsets 5 to 20.
    for (size_t i = table + 5; i < table + 21 && i < badHuffman.size(); ++i)
        badHuffman[i] = 0xFF;  // code counts far beyond what the table holds
    std::vector<uint8_t> hugeFrame = jpeg;
    size_t frame = jpegMarker(jpeg, 0xC0);
    ASSERT_NE(frame, 0u);
    // In the frame header the height starts at offset 5 and the width at offset 7, after marker,
    // length and precision. The high byte of both is replaced.
    hugeFrame[frame + 5] = hugeFrame[frame + 7] = 0x3F;  // 16128 x 16128 claimed by a few hundred bytes
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"png cut in half", std::vector<uint8_t>(png.begin(), png.begin() + long(png.size() / 2))},
        {"jpeg cut in half", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2))},
        {"jpeg with a broken Huffman table", badHuffman},
        {"jpeg claiming a huge frame", hugeFrame},
    };
    // Two images per case: the first shows that the damage lies beyond what the header check
    // reads, the second that decoding notices it and ends without pixels.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Image header;
        EXPECT_TRUE(header.initWithHeader(c.bytes.data(), c.bytes.size()));
        Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
        EXPECT_FALSE(image.isDecoded());
    }
    Image missing;
    EXPECT_FALSE(missing.initWithFile(path("missing.png")));
}

TEST_F(ImageTest, RawImagesRoundTripThroughAFile)
{
    // Two pixels, opaque red and half-transparent green. PNG is lossless, so the bytes must come
    // back unchanged, the alpha of 128 included.
    const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 128};
    Image image;
    ASSERT_TRUE(image.initWithRawData(rgba, 2, 1, false));
    EXPECT_EQ(image.getFormat(), Image::Format::RAW);
    ASSERT_TRUE(image.saveToFile(path("out.png")));
    Image back;
    ASSERT_TRUE(back.initWithFile(path("out.png")));
    EXPECT_EQ(back.getPixels(), std::vector<uint8_t>(rgba, rgba + 8));
    // A width of zero is refused even though the pixel pointer is valid.
    EXPECT_FALSE(Image().initWithRawData(rgba, 0, 1, false));
}

}  // namespace
}  // namespace td::test
