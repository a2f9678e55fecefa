/*
 * Turns a screen density into a scale of 1 or 2, then uses that one shared value to choose between
 * a file and its double-size sibling by name.
 */
#include "engine/texture/ContentScale.h"

#include "engine/files/FileUtils.h"

namespace engine::ContentScale
{

namespace
{
const char* const kDoubleMark = "@2x";
float g_scale = 1.f;

// Where "@2x" goes: before the extension of the file name, or at its end when it has none.
size_t markPosition(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path.size();
    return dot;
}
}  // namespace

void set(float pixelsPerUnit)
{
    // 1.49 gives 1, while 1.5 and 3 both give 2.
    g_scale = pixelsPerUnit >= 1.5f ? 2.f : 1.f;
}

float get()
{
    return g_scale;
}

std::string pick(const std::string& file)
{
    // A name that already carries the mark is kept, so it is not inserted twice.
    if (g_scale < 2.f || file.empty() || ofFile(file) > 1.f)
        return file;
    std::string doubled = file;
    doubled.insert(markPosition(file), kDoubleMark);
    return FileUtils::getInstance()->isFileExist(doubled) ? doubled : file;
}

float ofFile(const std::string& path)
{
    size_t at = markPosition(path);
    size_t mark = std::char_traits<char>::length(kDoubleMark);
    // The length test comes first because `at - mark` would wrap round for short names.
    return at >= mark && path.compare(at - mark, mark, kDoubleMark) == 0 ? 2.f : 1.f;
}

}  // namespace engine::ContentScale
