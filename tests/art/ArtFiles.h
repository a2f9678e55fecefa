#pragma once
// Looks at the committed art under resources/: image sizes from their headers, whole files.
#include <optional>
#include <string>

#include "engine/base/Types.h"

namespace td::test
{

// Width and height read from a PNG or JPEG header; nothing when the file is missing or neither.
std::optional<engine::Size> imageSize(const std::string& fullPath);
// The folder part of a path, with its trailing "/" ("" for a bare name).
std::string folderOf(const std::string& path);

}  // namespace td::test
