#pragma once
// The fonts of all labels: bitmap fonts by file, TrueType faces by file and TrueType fonts by file and
// size. Problems are logged once per font: a name not found along the search paths is looked up again
// quietly on later requests (search paths change), a file that was found but cannot be used is not read
// again. One per process; tests reset it.
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/base/RefPtr.h"
#include "engine/label/BitmapFont.h"
#include "engine/label/TrueTypeFace.h"
#include "engine/label/TrueTypeFont.h"

namespace engine
{

class FontCache
{
public:
    // Larger TrueType sizes are refused: one glyph's bitmap would take megabytes.
    static constexpr float kMaxPixelSize = 1024.f;

    static FontCache* getInstance();
    // Forgets every font; labels keep the fonts they hold.
    static void resetInstance();

    // Through the search paths (or absolute); null when missing or unusable.
    BitmapFont* getBitmapFont(const std::string& file);
    // Null when the file is missing or no TrueType font, or the size is not in (0, kMaxPixelSize].
    TrueTypeFont* getTrueTypeFont(const std::string& file, float pixelSize);
    // The TrueType font standing for a system font name (SystemFonts); null when there is none.
    TrueTypeFont* getSystemFont(const std::string& name, float pixelSize);

    size_t getBitmapFontCount() const { return _bitmapFonts.size(); }
    size_t getTrueTypeFontCount() const { return _trueTypeFonts.size(); }
    // Drops fonts that only the cache holds.
    void removeUnusedFonts();

private:
    FontCache() = default;
    TrueTypeFace* faceForFullPath(const std::string& fullPath);
    TrueTypeFont* trueTypeFontForFullPath(const std::string& fullPath, float pixelSize);
    // True the first time a problem of this key is reported.
    bool firstFailure(const std::string& key) { return _reported.insert(key).second; }

    std::map<std::string, RefPtr<BitmapFont>> _bitmapFonts;
    std::map<std::string, RefPtr<TrueTypeFace>> _faces;
    std::map<std::pair<std::string, float>, RefPtr<TrueTypeFont>> _trueTypeFonts;
    std::set<std::string> _reported;
    // Full paths of files that were read and refused.
    std::set<std::string> _broken;
};

}  // namespace engine
