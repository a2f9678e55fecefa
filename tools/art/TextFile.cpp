/*
 * Writes a string to disk byte for byte, in binary mode so that line ends stay as given.
 */
#include "tools/art/TextFile.h"

#include <cstdio>

namespace art
{

bool writeTextFile(const std::string& path, const std::string& text)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing flushes the buffer, so a late write failure can first show here.
    return std::fclose(file) == 0 && ok;
}

}  // namespace art
