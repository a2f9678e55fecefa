/*
 * Finds an image's pixel size and the folder part of a path, for tests that look at art on disk.
 */
#include "tests/art/ArtFiles.h"

#include "engine/texture/Image.h"

namespace td::test
{

std::optional<engine::Size> imageSize(const std::string& fullPath)
{
    engine::Image image;
    if (!image.initWithFile(fullPath, false))
        return std::nullopt;
    return engine::Size(float(image.getWidth()), float(image.getHeight()));
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    // The + 1 keeps the slash: "fonts/a.fnt" gives "fonts/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace td::test
