#pragma once
// Reads the property-list sprite sheet format into frame descriptions, without touching any cache.
//
// The root dictionary holds "frames" (frame name → frame dictionary) and optionally "metadata" with
// "format" (0–3, default 0) and "textureFileName" / "realTextureFileName". Frame keys by format:
//   0:   "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"
//        (or the format 1 keys);
//   1/2: "frame" "{{x,y},{w,h}}", "offset" "{x,y}", "sourceSize" "{w,h}", "rotated" (format 2),
//        "sourceColorRect" (not needed: it follows from the others);
//   3:   "textureRect", "spriteSize", "spriteOffset", "spriteSourceSize", "textureRotated",
//        "aliases" (array of further names).
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine
{

class SpriteSheetParser
{
public:
    struct Frame
    {
        std::string name;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
        std::vector<std::string> aliases;
    };

    // False, with `error` saying what is wrong, when the sheet is malformed; nothing is kept then.
    bool parse(const ValueMap& root);
    const std::vector<Frame>& getFrames() const { return _frames; }
    // From the metadata ("realTextureFileName" first); empty when the sheet names none.
    const std::string& getTextureFileName() const { return _textureFileName; }
    int getFormat() const { return _format; }
    const std::string& getError() const { return _error; }

    // "{{x,y},{w,h}}" / "{x,y}" / "{w,h}"; false for anything else.
    static bool parseRect(const std::string& text, Rect& rect);
    static bool parseVec2(const std::string& text, Vec2& point);
    static bool parseSize(const std::string& text, Size& size);

private:
    bool fail(const std::string& error);
    bool parseFrame(const std::string& name, const ValueMap& dict, Frame& frame);
    bool parseFormat0(const std::string& name, const ValueMap& dict, Frame& frame);
    bool parseFormat12(const std::string& name, const ValueMap& dict, Frame& frame);
    bool parseFormat3(const std::string& name, const ValueMap& dict, Frame& frame);
    // Reads dict[key] with parseText into out; a missing optional key leaves out as it is.
    template <class T>
    bool readGeometry(const std::string& name, const ValueMap& dict, const char* key, bool required,
                      bool (*parseText)(const std::string&, T&), T& out);

    std::vector<Frame> _frames;
    std::string _textureFileName;
    int _format = 0;
    std::string _error;
};

}  // namespace engine
