/*
 * Resolves a font name in up to three steps, each later one tried only while the path is still
 * empty. The table lookup ignores case, but the first step uses the name exactly as it was given.
 */
#include "engine/label/SystemFonts.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/files/FileUtils.h"

namespace engine
{

namespace
{

// Lower-case names; sans-serif faces all map to the default face.
constexpr std::pair<const char*, const char*> kKnownNames[] = {
    {"arial", SystemFonts::kDefaultFile},
    {"tahoma", SystemFonts::kDefaultFile},
    {"helvetica", SystemFonts::kDefaultFile},
    {"sans-serif", SystemFonts::kDefaultFile},
};

std::string lowerCase(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

}  // namespace

std::string SystemFonts::fileNameFor(const std::string& name)
{
    std::string key = lowerCase(name);
    for (const auto& [known, file] : kKnownNames)
        if (key == known)
            return file;
    return kDefaultFile;
}

std::string SystemFonts::fullPathFor(const std::string& name)
{
    FileUtils* files = FileUtils::getInstance();
    std::string path;
    // Names with a slash are paths; they never name a file under "fonts/".
    if (!name.empty() && name.find('/') == std::string::npos)
        path = files->fullPathForFilename("fonts/" + name + ".ttf");
    // An empty name skips the step above and gets the default file here.
    std::string file = fileNameFor(name);
    if (path.empty())
        path = files->fullPathForFilename("fonts/" + file);
    if (path.empty() && files->isFileExist(kSystemFolder + file))
        path = kSystemFolder + file;
    return path;
}

}  // namespace engine
