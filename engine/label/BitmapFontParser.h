#pragma once
// Reads the text form of a bitmap font description: lines of a tag ("info", "common", "page", "chars",
// "char", "kerning") followed by key=value pairs, values possibly quoted. Unknown tags and keys are
// ignored; a broken "char", "page" or "kerning" line is logged with its line number and skipped.
#include <string>

#include "engine/label/BitmapFontData.h"

namespace engine
{

class BitmapFontParser
{
public:
    // `name` names the file in log lines. False, logged, when the text is no usable font: not the text
    // format, no "common" line with a positive lineHeight, or no page.
    static bool parse(const std::string& text, const std::string& name, BitmapFontData& out);
};

}  // namespace engine
