/*
 * Turns a sheet's value dictionary into a list of Frame descriptions. parse resets the object,
 * reads the metadata first because the format decides which keys a frame has, then sends each
 * frame through parseFrame to the reader for that format. Those readers fetch geometry strings
 * with readGeometry, which hands them to the static text parsers built on GeometryReader. Errors
 * go through fail, which empties the results and returns false, so callers just pass the false
 * upwards and the first bad frame rejects the whole sheet.
 */
#include "engine/sprite/SpriteSheetParser.h"

#include <cmath>
#include <cstdlib>

namespace engine
{

namespace
{

// A cursor over geometry text like "{{1,2},{3,4}}" (blanks allowed anywhere).
class GeometryReader
{
public:
    // Blanks are dropped once here, so the reading methods need not skip them: "{ 1, 2 }" is read
    // as "{1,2}".
    explicit GeometryReader(const std::string& text)
    {
        for (char c : text)
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                _text += c;
    }

    // Moves on only when the character matches; a mismatch or the end of the text leaves the
    // cursor where it was.
    bool expect(char c)
    {
        if (_pos >= _text.size() || _text[_pos] != c)
            return false;
        ++_pos;
        return true;
    }

    bool number(float& value)
    {
        if (_pos >= _text.size())
            return false;
        const char* start = _text.c_str() + _pos;
        char* end = nullptr;
        value = std::strtof(start, &end);
        // No progress means there was no number. The finite check rejects "inf" and "nan", and
        // also values too large for a float, which strtof returns as infinity.
        if (end == start || !std::isfinite(value))
            return false;
        _pos += size_t(end - start);
        return true;
    }

    // "{a,b}"
    bool pair(float& a, float& b)
    {
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }
    // Needed after the last brace, or text such as "{1,2}x" would pass as a valid pair.
    bool atEnd() const { return _pos == _text.size(); }

private:
    std::string _text;
    size_t _pos = 0;
};

const Value* find(const ValueMap& dict, const char* key)
{
    auto it = dict.find(key);
    return it == dict.end() ? nullptr : &it->second;
}

}  // namespace

// "{{2,4},{30,16}}" gives origin (2,4) and size 30x16. The numbers go into locals first, so text
// that does not match leaves rect unchanged.
bool SpriteSheetParser::parseRect(const std::string& text, Rect& rect)
{
    GeometryReader reader(text);
    float x, y, w, h;
    if (!(reader.expect('{') && reader.pair(x, y) && reader.expect(',') && reader.pair(w, h) &&
          reader.expect('}') && reader.atEnd()))
        return false;
    rect = Rect(x, y, w, h);
    return true;
}

bool SpriteSheetParser::parseVec2(const std::string& text, Vec2& point)
{
    GeometryReader reader(text);
    float x, y;
    if (!(reader.pair(x, y) && reader.atEnd()))
        return false;
    point = Vec2(x, y);
    return true;
}

// Uses the same "{a,b}" syntax as a point and does not check signs; parseFrame deals with negative
// sizes.
bool SpriteSheetParser::parseSize(const std::string& text, Size& size)
{
    Vec2 v;
    if (!parseVec2(text, v))
        return false;
    size = Size(v.x, v.y);
    return true;
}

// Returns false so that a caller can report and leave in one statement.
bool SpriteSheetParser::fail(const std::string& error)
{
    _frames.clear();
    _textureFileName.clear();
    _error = error;
    return false;
}

// The reset lets one parser read several sheets: without it, frames or the format of an earlier
// sheet would carry over.
bool SpriteSheetParser::parse(const ValueMap& root)
{
    *this = SpriteSheetParser();
    const Value* frames = find(root, "frames");
    if (!frames || frames->getType() != Value::Type::MAP)
        return fail("no \"frames\" dictionary");
    if (const Value* metadata = find(root, "metadata"))
    {
        if (metadata->getType() != Value::Type::MAP)
            return fail("\"metadata\" is not a dictionary");
        const ValueMap& meta = metadata->asValueMap();
        if (const Value* format = find(meta, "format"))
            _format = format->asInt();
        const Value* real = find(meta, "realTextureFileName");
        const Value* plain = find(meta, "textureFileName");
        // An empty "realTextureFileName" counts as absent and falls through to "textureFileName".
        if (real && !real->asString().empty())
            _textureFileName = real->asString();
        else if (plain)
            _textureFileName = plain->asString();
    }
    if (_format < 0 || _format > 3)
        return fail("unsupported format " + std::to_string(_format) + " (0 to 3 are known)");
    for (const auto& [name, value] : frames->asValueMap())
    {
        if (value.getType() != Value::Type::MAP)
            return fail("frame '" + name + "' is not a dictionary");
        Frame frame;
        frame.name = name;
        if (!parseFrame(name, value.asValueMap(), frame))
            return false;
        _frames.push_back(std::move(frame));
    }
    return true;
}

bool SpriteSheetParser::parseFrame(const std::string& name, const ValueMap& dict, Frame& frame)
{
    // Formats 1 and 2 share a reader; parse has already rejected anything outside 0 to 3.
    bool ok = _format == 0   ? parseFormat0(name, dict, frame)
              : _format == 3 ? parseFormat3(name, dict, frame)
                             : parseFormat12(name, dict, frame);
    if (!ok)
        return false;
    if (frame.rect.size.width < 0 || frame.rect.size.height < 0 || frame.rect.origin.x < 0 ||
        frame.rect.origin.y < 0)
        return fail("frame '" + name + "' has a negative rectangle");
    // One missing or zero dimension replaces both: a 30x16 rectangle with an original size of 40x0
    // ends up with 30x16.
    if (frame.originalSize.width <= 0 || frame.originalSize.height <= 0)
        frame.originalSize = frame.rect.size;
    return true;
}

bool SpriteSheetParser::parseFormat0(const std::string& name, const ValueMap& dict, Frame& frame)
{
    // Format 0 is also the default when the metadata gives none, so a sheet with format 1 keys and
    // no format is still read.
    if (find(dict, "frame"))
        return parseFormat12(name, dict, frame);
    const Value* x = find(dict, "x");
    const Value* y = find(dict, "y");
    const Value* w = find(dict, "width");
    const Value* h = find(dict, "height");
    if (!x || !y || !w || !h)
        return fail("frame '" + name + "' lacks x, y, width or height");
    auto number = [&](const char* key)
    {
        const Value* v = find(dict, key);
        return v ? v->asFloat() : 0.f;
    };
    frame.rect = Rect(x->asFloat(), y->asFloat(), w->asFloat(), h->asFloat());
    frame.offset = Vec2(number("offsetX"), number("offsetY"));
    // Some writers store the original size negative.
    frame.originalSize = Size(std::fabs(number("originalWidth")), std::fabs(number("originalHeight")));
    return true;
}

// T ties the parser to the type it fills. A missing optional key returns true without calling
// fail; a key that is present but unreadable is an error even when optional.
template <class T>
bool SpriteSheetParser::readGeometry(const std::string& name, const ValueMap& dict, const char* key,
                                     bool required, bool (*parseText)(const std::string&, T&), T& out)
{
    const Value* value = find(dict, key);
    if (!value)
        return !required || fail("frame '" + name + "' lacks \"" + key + "\"");
    if (parseText(value->asString(), out))
        return true;
    return fail("frame '" + name + "' has a bad \"" + key + "\" '" + value->asString() + "'");
}

bool SpriteSheetParser::parseFormat12(const std::string& name, const ValueMap& dict, Frame& frame)
{
    if (!readGeometry(name, dict, "frame", true, parseRect, frame.rect) ||
        !readGeometry(name, dict, "offset", false, parseVec2, frame.offset) ||
        !readGeometry(name, dict, "sourceSize", false, parseSize, frame.originalSize))
        return false;
    if (const Value* rotated = find(dict, "rotated"))
        frame.rotated = rotated->asBool();
    return true;
}

bool SpriteSheetParser::parseFormat3(const std::string& name, const ValueMap& dict, Frame& frame)
{
    // Order matters: "textureRect" fills the whole rectangle, then "spriteSize" overrides its
    // size. {{10,20},{32,48}} with {30,46} gives origin (10,20) and size 30x46; the other way
    // round, "spriteSize" would be lost.
    if (!readGeometry(name, dict, "textureRect", true, parseRect, frame.rect) ||
        !readGeometry(name, dict, "spriteSize", false, parseSize, frame.rect.size) ||
        !readGeometry(name, dict, "spriteOffset", false, parseVec2, frame.offset) ||
        !readGeometry(name, dict, "spriteSourceSize", false, parseSize, frame.originalSize))
        return false;
    if (const Value* rotated = find(dict, "textureRotated"))
        frame.rotated = rotated->asBool();
    if (const Value* aliases = find(dict, "aliases"))
    {
        if (aliases->getType() != Value::Type::VECTOR)
            return fail("frame '" + name + "' has \"aliases\" that are not an array");
        for (const Value& alias : aliases->asValueVector())
            frame.aliases.push_back(alias.asString());
    }
    return true;
}

}  // namespace engine
