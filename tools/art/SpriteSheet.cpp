#include "tools/art/SpriteSheet.h"

#include <algorithm>
#include <cstdio>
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

void keyString(std::string& out, const char* indent, const std::string& key, const std::string& value)
{
    out += indent + ("<key>" + key + "</key>\n");
    out += indent + ("<string>" + value + "</string>\n");
}

// The 1x rectangle that holds every visible pixel of the double-size image.
PixelRect halved(const PixelRect& r)
{
    int left = r.x / 2, top = r.y / 2;
    return PixelRect{left, top, (r.x + r.width + 1) / 2 - left, (r.y + r.height + 1) / 2 - top};
}

PixelRect unite(const PixelRect& a, const PixelRect& b)
{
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
    _doubles.push_back(doubled);
    return true;
}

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
    if (withDoubles && _doubles.size() != _frames.size())
    {
        error = "some frames have a double-size rendering and some have none";
        return false;
    }
    std::vector<Frame> frames;
    std::vector<RgbaImage> images, doubles;
    std::vector<RectPacker::Box> boxes;
    for (size_t i : order)
    {
        frames.push_back(_frames[i]);
        images.push_back(std::move(_images[i]));
        if (withDoubles)
            doubles.push_back(std::move(_doubles[i]));
        boxes.push_back({_frames[i].trimmed.width, _frames[i].trimmed.height});
    }
    _frames = std::move(frames);
    _images = std::move(images);
    _doubles = std::move(doubles);
    RectPacker packer;
    if (!packer.pack(boxes, padding, maxSide))
    {
        error = "frames do not fit " + std::to_string(maxSide) + "x" + std::to_string(maxSide) + " pixels";
        return false;
    }
    _texture = RgbaImage(packer.sheetWidth(), packer.sheetHeight());
    for (size_t i = 0; i < _frames.size(); ++i)
    {
        _frames[i].x = packer.places()[i].x;
        _frames[i].y = packer.places()[i].y;
        _texture.blit(_images[i], _frames[i].trimmed, _frames[i].x, _frames[i].y);
    }
    if (withDoubles)
    {
        _doubleTexture = RgbaImage(_texture.width() * 2, _texture.height() * 2);
        for (size_t i = 0; i < _frames.size(); ++i)
            _doubleTexture.blit(_doubles[i], doubledRect(_frames[i].trimmed), _frames[i].x * 2, _frames[i].y * 2);
    }
    return true;
}

std::string SpriteSheet::plistText(const std::string& textureFile) const
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    out += "    <key>frames</key>\n    <dict>\n";
    for (const Frame& f : _frames)
    {
        const PixelRect& t = f.trimmed;
        // How far the visible part's centre lies from the source centre, y up.
        double offsetX = t.x + t.width / 2.0 - f.sourceWidth / 2.0;
        double offsetY = f.sourceHeight / 2.0 - (t.y + t.height / 2.0);
        out += "        <key>" + f.name + "</key>\n        <dict>\n";
        const char* indent = "            ";
        keyString(out, indent, "frame", rect(f.x, f.y, t.width, t.height));
        keyString(out, indent, "offset", pair(offsetX, offsetY));
        out += std::string(indent) + "<key>rotated</key>\n" + indent + "<false/>\n";
        keyString(out, indent, "sourceColorRect", rect(t.x, t.y, t.width, t.height));
        keyString(out, indent, "sourceSize", pair(f.sourceWidth, f.sourceHeight));
        out += "        </dict>\n";
    }
    out += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    const char* indent = "        ";
    out += std::string(indent) + "<key>format</key>\n" + indent + "<integer>2</integer>\n";
    keyString(out, indent, "realTextureFileName", textureFile);
    keyString(out, indent, "size", pair(_texture.width(), _texture.height()));
    keyString(out, indent, "textureFileName", textureFile);
    out += "    </dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace art
