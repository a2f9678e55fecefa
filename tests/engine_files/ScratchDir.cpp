/*
 * Gives a test a uniquely named folder, writes and reads files in it with plain streams, and
 * deletes the whole tree on destruction.
 */
#include "tests/engine_files/ScratchDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

namespace td::test
{

ScratchDir::ScratchDir()
{
    std::string pattern = ::testing::TempDir() + "engine_files_XXXXXX";
    // mkdtemp replaces the X characters in place, so it needs a writable buffer ending in a zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr) << "mkdtemp " << pattern;
    _path = std::string(made ? made : pattern.c_str()) + "/";
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    // The error_code overload reports failure without throwing, which matters in a destructor.
    std::filesystem::remove_all(_path, ec);
}

std::string ScratchDir::write(const std::string& relative, const std::string& content) const
{
    std::string full = _path + relative;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ec);
    // Binary mode keeps line ends as given.
    std::ofstream out(full, std::ios::binary);
    out << content;
    EXPECT_TRUE(out.good()) << "cannot write " << full;
    return full;
}

std::string ScratchDir::read(const std::string& fullPath)
{
    std::ifstream in(fullPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace td::test
