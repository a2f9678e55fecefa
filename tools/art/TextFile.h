#pragma once
#include <string>

namespace art
{

// Replaces the file with the text; false when it cannot be written.
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace art
