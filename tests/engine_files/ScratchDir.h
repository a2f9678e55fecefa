#pragma once
// A fresh directory under the test temporary folder, removed with its contents at the end.
#include <string>

namespace td::test
{

class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Full path, ending with "/".
    const std::string& path() const { return _path; }
    // Creates the file (and its folders) below the directory; returns its full path.
    std::string write(const std::string& relative, const std::string& content = "x") const;
    // The whole file at a full path, "" when missing.
    static std::string read(const std::string& fullPath);

private:
    std::string _path;
};

}  // namespace td::test
