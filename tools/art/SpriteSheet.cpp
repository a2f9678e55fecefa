/*
 * Collects named images, trims them to their visible part, packs them on one texture and describes
 * the result as a property list. add() stores each frame with its image, and optionally a
 * rendering at twice the size, in parallel vectors. pack() sorts these, gives frames with
 * identical pixels one shared place, and draws the texture or textures. plistText() then reads the
 * positions and texture size that pack() set, so the calls must come in that order.
 */
#include "tools/art/SpriteSheet.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <numeric>
#include <set>

#include "tools/art/RectPacker.h"

namespace art
{

namespace
{

// Whole numbers without a fraction, halves with one digit.
std::string number(double value)
{
    char text[32];
    // "%g" drops trailing zeros, so 12 gives "12" and 12.5 gives "12.5". It keeps six significant
    // digits, enough for coordinates of a sheet this size.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string pair(double a, double b)
{
    return "{" + number(a) + "," + number(b) + "}";
}

std::string rect(double x, double y, double w, double h)
{
    return "{" + pair(x, y) + "," + pair(w, h) + "}";
}

// Whether the visible parts of two images hold the same pixels.
bool sameVisiblePixels(const RgbaImage& a, const PixelRect& ra, const RgbaImage& b, const PixelRect& rb)
{
    // Sizes must agree first, because the loop reads both images with the width and height of the
    // first.
    if (ra.width != rb.width || ra.height != rb.height)
        return false;
    // Row by row, since each rectangle may sit inside a wider image and its rows need not be
    // adjacent in memory.
    for (int y = 0; y < ra.height; ++y)
        if (std::memcmp(a.pixel(ra.x, ra.y + y), b.pixel(rb.x, rb.y + y), size_t(ra.width) * 4) != 0)
            return false;
    return true;
}

// Hashes the trimmed pixels in the FNV-1a manner. The size goes in first, so the same bytes laid
// out as 2x8 and 4x4 start from different values. Equal hashes only suggest equal pixels;
// sameVisiblePixels decides.
uint64_t visibleHash(const RgbaImage& image, const PixelRect& r)
{
    uint64_t hash = 1469598103934665603ull ^ (uint64_t(r.width) << 32 | uint64_t(r.height));
    for (int y = 0; y < r.height; ++y)
    {
        const uint8_t* row = image.pixel(r.x, r.y + y);
        for (int i = 0; i < r.width * 4; ++i)
            hash = (hash ^ row[i]) * 1099511628211ull;
    }
    return hash;
}

// Key and value are written as they are, so they must not contain XML markup characters.
void keyString(std::string& out, const char* indent, const std::string& key, const std::string& value)
{
    out += indent + ("<key>" + key + "</key>\n");
    out += indent + ("<string>" + value + "</string>\n");
}

// The 1x rectangle that holds every visible pixel of the double-size image.
PixelRect halved(const PixelRect& r)
{
    // The near edges round down and the far edges up. A span from 3 to 7 becomes 1 to 4, three
    // pixels wide, which covers it at 1x.
    int left = r.x / 2, top = r.y / 2;
    return PixelRect{left, top, (r.x + r.width + 1) / 2 - left, (r.y + r.height + 1) / 2 - top};
}

PixelRect unite(const PixelRect& a, const PixelRect& b)
{
    // A width of 0 means nothing is visible. Without these checks an empty rectangle at the origin
    // would stretch the union to the corner.
    if (a.width == 0)
        return b;
    if (b.width == 0)
        return a;
    int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    int right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
    return PixelRect{left, top, right - left, bottom - top};
}

PixelRect doubledRect(const PixelRect& r)
{
    return PixelRect{r.x * 2, r.y * 2, r.width * 2, r.height * 2};
}

}  // namespace

bool SpriteSheet::add(const std::string& name, const RgbaImage& image, const RgbaImage& doubled,
                      std::string& error)
{
    // Checked before anything is stored, so a refused image leaves the sheet unchanged.
    if (doubled.width() != image.width() * 2 || doubled.height() != image.height() * 2)
    {
        error = "the double-size '" + name + "' is " + std::to_string(doubled.width()) + "x" +
                std::to_string(doubled.height()) + ", not twice " + std::to_string(image.width()) + "x" +
                std::to_string(image.height());
        return false;
    }
    add(name, image);
    // Antialiased edges of the double may reach a pixel that is clear at 1x.
    Frame& frame = _frames.back();
    frame.trimmed = unite(image.visibleBounds(), halved(doubled.visibleBounds()));
    if (frame.trimmed.width == 0)
        frame.trimmed = PixelRect{0, 0, 1, 1};
    // Keeps the double at the same index as its frame, provided that every frame is added with
    // one; pack() checks this.
    _doubles.push_back(doubled);
    return true;
}

// Stores the whole image and only records the visible part; cropping happens when pack() draws.
// Repeated names are accepted here and refused by pack().
void SpriteSheet::add(const std::string& name, const RgbaImage& image)
{
    Frame frame;
    frame.name = name;
    frame.sourceWidth = image.width();
    frame.sourceHeight = image.height();
    frame.trimmed = image.visibleBounds();
    // A fully transparent image keeps one pixel so that it still has a place on the sheet.
    if (frame.trimmed.width == 0)
        frame.trimmed = PixelRect{0, 0, 1, 1};
    _frames.push_back(frame);
    _images.push_back(image);
}

bool SpriteSheet::pack(int padding, int maxSide, std::string& error)
{
    if (_frames.empty())
    {
        error = "no frames to pack";
        return false;
    }
    // Sorts indices, not frames, because the images and doubles must follow the same order.
    // Sorting also puts equal names side by side, so comparing neighbours finds duplicates.
    std::vector<size_t> order(_frames.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return _frames[a].name < _frames[b].name; });
    for (size_t i = 1; i < order.size(); ++i)
        if (_frames[order[i]].name == _frames[order[i - 1]].name)
        {
            error = "frame name '" + _frames[order[i]].name + "' given twice";
            return false;
        }
    const bool withDoubles = !_doubles.empty();
    // A frame brings at most one double, so equal counts mean that each frame has its own.
    if (withDoubles && _doubles.size() != _frames.size())
    {
        error = "some frames have a double-size rendering and some have none";
        return false;
    }
    std::vector<Frame> frames;
    std::vector<RgbaImage> images, doubles;
    // From here on index i means the same frame in all three vectors.
    for (size_t i : order)
    {
        frames.push_back(_frames[i]);
        images.push_back(std::move(_images[i]));
        if (withDoubles)
            doubles.push_back(std::move(_doubles[i]));
    }
    _frames = std::move(frames);
    _images = std::move(images);
    _doubles = std::move(doubles);
    // Each frame packs its own box unless an earlier one shows the same pixels (a held pose, a frame that
    // two animations share): then it takes that one's place.
    std::vector<size_t> boxOf(_frames.size());
    // Maps a box to the frame that is drawn in it, while boxOf maps a frame to its box.
    std::vector<size_t> firstOfBox;
    std::multimap<uint64_t, size_t> byHash;
    std::vector<RectPacker::Box> boxes;
    for (size_t i = 0; i < _frames.size(); ++i)
    {
        uint64_t hash = visibleHash(_images[i], _frames[i].trimmed);
        auto [from, to] = byHash.equal_range(hash);
        // The hash covers only the 1x pixels, so candidates are compared in full, and at double
        // size too: frames that look alike at 1x may still differ there.
        auto same = std::find_if(from, to, [&](const auto& entry) {
            size_t j = firstOfBox[entry.second];
            return sameVisiblePixels(_images[i], _frames[i].trimmed, _images[j], _frames[j].trimmed) &&
                   (!withDoubles || sameVisiblePixels(_doubles[i], doubledRect(_frames[i].trimmed), _doubles[j],
                                                      doubledRect(_frames[j].trimmed)));
        });
        if (same != to)
        {
            boxOf[i] = same->second;
            continue;
        }
        // The size before the push is the new box's index, so boxes and firstOfBox must grow
        // together.
        boxOf[i] = boxes.size();
        byHash.emplace(hash, boxes.size());
        firstOfBox.push_back(i);
        boxes.push_back({_frames[i].trimmed.width, _frames[i].trimmed.height});
    }
    RectPacker packer;
    if (!packer.pack(boxes, padding, maxSide))
    {
        error = "frames do not fit " + std::to_string(maxSide) + "x" + std::to_string(maxSide) + " pixels";
        return false;
    }
    _texture = RgbaImage(packer.sheetWidth(), packer.sheetHeight());
    if (withDoubles)
        _doubleTexture = RgbaImage(_texture.width() * 2, _texture.height() * 2);
    for (size_t i = 0; i < _frames.size(); ++i)
    {
        // Frames sharing a box get the same position but keep their own trimmed rectangle, so each
        // still has its own offset.
        _frames[i].x = packer.places()[boxOf[i]].x;
        _frames[i].y = packer.places()[boxOf[i]].y;
        // Only the first frame of a box draws it; the others would repeat the same pixels.
        if (firstOfBox[boxOf[i]] != i)
            continue;
        _texture.blit(_images[i], _frames[i].trimmed, _frames[i].x, _frames[i].y);
        if (withDoubles)
            _doubleTexture.blit(_doubles[i], doubledRect(_frames[i].trimmed), _frames[i].x * 2, _frames[i].y * 2);
    }
    return true;
}

std::string SpriteSheet::plistText(const std::string& textureFile) const
{
    return plistText(textureFile, {""});
}

std::string SpriteSheet::plistText(const std::string& textureFile, const std::vector<std::string>& prefixes) const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    out += "    <key>frames</key>\n    <dict>\n";
    for (const Frame& f : _frames)
    {
        // A frame matching several prefixes is still written once, and an empty prefix list
        // selects no frames.
        if (std::none_of(prefixes.begin(), prefixes.end(),
                         [&f](const std::string& prefix) { return f.name.starts_with(prefix); }))
            continue;
        const PixelRect& t = f.trimmed;
        // How far the visible part's centre lies from the source centre, y up.
        double offsetX = t.x + t.width / 2.0 - f.sourceWidth / 2.0;
        // With a source height of 10 and a visible part from 0 to 4, this gives 5 - 2 = 3,
        // upwards. Odd sizes give halves.
        double offsetY = f.sourceHeight / 2.0 - (t.y + t.height / 2.0);
        out += "        <key>" + f.name + "</key>\n        <dict>\n";
        const char* indent = "            ";
        keyString(out, indent, "frame", rect(f.x, f.y, t.width, t.height));
        keyString(out, indent, "offset", pair(offsetX, offsetY));
        // Frames are drawn upright, so this is the same for each of them.
        out += std::string(indent) + "<key>rotated</key>\n" + indent + "<false/>\n";
        keyString(out, indent, "sourceColorRect", rect(t.x, t.y, t.width, t.height));
        keyString(out, indent, "sourceSize", pair(f.sourceWidth, f.sourceHeight));
        out += "        </dict>\n";
    }
    out += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    const char* indent = "        ";
    out += std::string(indent) + "<key>format</key>\n" + indent + "<integer>2</integer>\n";
    keyString(out, indent, "realTextureFileName", textureFile);
    // The 1x size, even when a double texture exists.
    keyString(out, indent, "size", pair(_texture.width(), _texture.height()));
    keyString(out, indent, "textureFileName", textureFile);
    out += "    </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace art
