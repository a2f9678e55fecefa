/*
 * Logs a font's first missing glyph; the flag is per object, so two sizes of one file each report.
 */
#include "engine/label/Font.h"

#include "engine/base/Log.h"

namespace engine
{

void Font::reportMissingGlyph(char32_t codePoint)
{
    if (_missingReported)
        return;
    _missingReported = true;
    log("Label: font [%s] has no glyph for U+%04X (further missing glyphs of this font are not reported)",
        _path.c_str(), unsigned(codePoint));
}

}  // namespace engine
