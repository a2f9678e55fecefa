/*
 * Finds, reads and writes files on disk. A relative name is tried against the search paths in
 * order, and the full path found is cached; the functions that read by name start from that
 * lookup, while writes, removals and renames take the path as given. One mutex guards the cache,
 * the paths, the app name and the change records. Two counters, readable without the lock, let
 * callers notice stale results: one moves when cached lookups are dropped, the other when a write,
 * removal or rename is noted.
 */
#include "engine/files/FileUtils.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/director/Shutdown.h"
#include "engine/files/PropertyList.h"

namespace fs = std::filesystem;

namespace engine
{

std::unique_ptr<FileUtils> FileUtils::s_instance;

static std::atomic<uint64_t> s_lookupGeneration{1};
// Shared by all files and kept across resetInstance(), so a change number is not handed out twice.
// The first change gets 1, which leaves 0 in changeOf() for a file with no noted change.
static std::atomic<uint64_t> s_changeGeneration{0};

// One spelling per file ("a//b/./c" is "a/b/c").
static std::string normalised(const std::string& fullPath)
{
    // Works on the text alone: symbolic links are not followed and the file need not exist.
    return fs::path(fullPath).lexically_normal().string();
}

static std::string withSlash(std::string path)
{
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

// Relative to the current directory now, so that a later change of it moves nothing.
static std::string absoluteFolder(const std::string& path)
{
    // The error_code overloads report through ec instead of throwing; here a failure falls back to
    // the path as given.
    std::error_code ec;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), ec);
    if (ec)
        return withSlash(path);
    return withSlash(absolute.lexically_normal().string());
}

static bool isRegularFile(const std::string& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

static bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

FileUtils::FileUtils() : _root(absoluteFolder("")) {}

FileUtils* FileUtils::getInstance()
{
    // Gives null once Shutdown is closed and the instance is gone, so a late call does not create
    // a new one.
    if (!s_instance && !Shutdown::isClosed())
    {
        s_instance.reset(new FileUtils());
        Shutdown::add(&s_instance, resetInstance);
    }
    return s_instance.get();
}

void FileUtils::resetInstance()
{
    s_instance.reset();
    ++s_lookupGeneration;
}

uint64_t FileUtils::lookupGeneration()
{
    return s_lookupGeneration.load();
}

uint64_t FileUtils::changeGeneration()
{
    return s_changeGeneration.load();
}

uint64_t FileUtils::changeOf(const std::string& fullPath) const
{
    const std::string key = normalised(fullPath);
    std::lock_guard lock(_mutex);
    auto it = _changes.find(key);
    return it == _changes.end() ? 0 : it->second;
}

void FileUtils::noteChange(const std::string& fullPath) const
{
    std::string key = normalised(fullPath);
    std::lock_guard lock(_mutex);
    _changes[std::move(key)] = ++s_changeGeneration;
}

void FileUtils::forgetLookups() const
{
    // The caller must hold _mutex; this method does not take it.
    _cache.clear();
    ++s_lookupGeneration;
}

void FileUtils::forgetLookupsOf(const std::string& fullPath) const
{
    std::lock_guard lock(_mutex);
    // Unlike forgetLookups(), this method takes the lock itself. The generation moves only when an
    // entry was dropped, so a file with no cached lookup leaves remembered results valid.
    if (std::erase_if(_cache, [&fullPath](const auto& entry) { return entry.second == fullPath; }) > 0)
        ++s_lookupGeneration;
}

void FileUtils::setDefaultResourceRootPath(const std::string& path)
{
    std::string root = absoluteFolder(path);
    std::lock_guard lock(_mutex);
    _root = root;
    forgetLookups();
}

std::string FileUtils::getDefaultResourceRootPath() const
{
    std::lock_guard lock(_mutex);
    return _root;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    std::lock_guard lock(_mutex);
    _searchPaths = paths;
    forgetLookups();
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::lock_guard lock(_mutex);
    // Taking out an equal entry first makes this a move, not a duplicate: {a, b} with b added to
    // the front becomes {b, a}.
    std::erase(_searchPaths, path);
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), path);
    forgetLookups();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

void FileUtils::purgeCachedEntries()
{
    std::lock_guard lock(_mutex);
    forgetLookups();
}

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path.front() == '/';
}

// Called with the lock held.
std::string FileUtils::findInSearchPaths(const std::string& name, bool directory) const
{
    // The first match wins, so earlier paths override later ones. With _root "/app/" and the
    // search path "res", the name "a.png" is tried as "/app/res/a.png"; an empty search path
    // stands for _root itself.
    for (const std::string& searchPath : _searchPaths)
    {
        std::string base = isAbsolutePath(searchPath) ? withSlash(searchPath) : _root + withSlash(searchPath);
        std::string candidate = base + name;
        if (directory ? isDirectory(candidate) : isRegularFile(candidate))
            return candidate;
    }
    return std::string();
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty())
        return std::string();
    if (isAbsolutePath(name))
        return isRegularFile(name) ? name : std::string();
    std::lock_guard lock(_mutex);
    // A hit is returned without looking at the disk: after files change outside this class,
    // purgeCachedEntries() is needed.
    auto cached = _cache.find(name);
    if (cached != _cache.end())
        return cached->second;
    std::string found = findInSearchPaths(name, false);
    // Misses are not cached, so a file created later is found by the next call.
    if (!found.empty())
        _cache.emplace(name, found);
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& name) const
{
    if (name.empty())
        return false;
    if (isAbsolutePath(name))
        return isDirectory(name);
    std::lock_guard lock(_mutex);
    return !findInSearchPaths(name, true).empty();
}

template <class Buffer>
static bool readWholeFile(const std::string& fullPath, Buffer& out)
{
    out.clear();
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file)
    {
        log("FileUtils: cannot read [%s]: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    std::error_code ec;
    auto size = fs::file_size(fullPath, ec);
    if (!ec)
        out.reserve(size);
    // The size above is only a hint for the allocation. Reading goes on until fread returns 0, so
    // a file that grew is still read to its end; 20000 bytes arrive as 16384, then 3616, then 0.
    char chunk[16384];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(file);
    if (!ok)
        log("FileUtils: cannot read [%s]: %s", fullPath.c_str(), std::strerror(errno));
    std::fclose(file);
    if (!ok)
        out.clear();
    return ok;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    // Missing, unreadable and empty files all give an empty string.
    std::string text;
    std::string fullPath = fullPathForFilename(name);
    if (!fullPath.empty())
        readWholeFile(fullPath, text);
    return text;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const
{
    std::vector<uint8_t> data;
    std::string fullPath = fullPathForFilename(name);
    if (!fullPath.empty())
        readWholeFile(fullPath, data);
    return data;
}

int64_t FileUtils::getFileSize(const std::string& name) const
{
    std::string fullPath = fullPathForFilename(name);
    if (fullPath.empty())
        return -1;
    std::error_code ec;
    auto size = fs::file_size(fullPath, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

static std::string defaultWritablePath(const std::string& appName)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    if (dataHome && FileUtils::isAbsolutePath(dataHome))
        return withSlash(dataHome) + appName + "/";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return withSlash(home) + ".local/share/" + appName + "/";
    std::error_code ec;
    std::string path = withSlash(fs::temp_directory_path(ec).string()) + appName + "/";
    log("FileUtils: neither XDG_DATA_HOME nor HOME is set, the writable path is [%s]", path.c_str());
    return path;
}

std::string FileUtils::getWritablePath() const
{
    std::lock_guard lock(_mutex);
    // The default is chosen at the first call and kept, so setAppName() has to come earlier;
    // afterwards the name matters only once setWritablePath("") has cleared the path.
    if (_writablePath.empty())
        _writablePath = defaultWritablePath(_appName);
    // Checked at every call, so a deleted directory is made again. When that fails the path is
    // still returned, and the caller learns of it only from its own write.
    if (!isDirectory(_writablePath))
    {
        std::error_code ec;
        fs::create_directories(_writablePath, ec);
        if (ec)
            log("FileUtils: cannot create the writable directory [%s]: %s", _writablePath.c_str(),
                ec.message().c_str());
    }
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path)
{
    std::string writable = path.empty() ? std::string() : absoluteFolder(path);
    std::lock_guard lock(_mutex);
    _writablePath = writable;
}

void FileUtils::setAppName(const std::string& name)
{
    std::lock_guard lock(_mutex);
    _appName = name;
}

bool FileUtils::writeBytes(const void* data, size_t size, const std::string& fullPath) const
{
    // Mode "wb" empties an existing file at once. To keep the old content until the new one is
    // complete, write under another name and then call renameFile().
    std::FILE* file = std::fopen(fullPath.c_str(), "wb");
    if (!file)
    {
        log("FileUtils: cannot write [%s]: %s", fullPath.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = true;
    int error = 0;
    // Keeps the errno of the first failed step; later steps still run, so the file is closed in
    // every case.
    auto check = [&](bool step)
    {
        if (ok && !step)
        {
            ok = false;
            error = errno;
        }
    };
    // An empty vector may hand in a null pointer, so fwrite is skipped for size 0.
    check(size == 0 || std::fwrite(data, 1, size, file) == size);
    // fflush hands stdio's buffer to the system first, because fsync covers only what has arrived
    // there. EINVAL from fsync is accepted: it means the file is of a kind that cannot be
    // synchronised.
    check(std::fflush(file) == 0);
    // The bytes reach the disk before a following rename makes them the current version of a file.
    check(::fsync(::fileno(file)) == 0 || errno == EINVAL);
    check(std::fclose(file) == 0);
    // Noted after a failed step too, since the content may already be cut or partly written.
    noteChange(fullPath);
    if (!ok)
        log("FileUtils: cannot write [%s]: %s", fullPath.c_str(), std::strerror(error));
    return ok;
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const
{
    return writeBytes(text.data(), text.size(), fullPath);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const
{
    return writeBytes(data.data(), data.size(), fullPath);
}

bool FileUtils::removeFile(const std::string& fullPath) const
{
    // A copy further down the search paths must not stay hidden behind the removed file.
    forgetLookupsOf(fullPath);
    std::error_code ec;
    bool removed = fs::remove(fullPath, ec);
    noteChange(fullPath);
    if (ec)
        log("FileUtils: cannot remove [%s]: %s", fullPath.c_str(), ec.message().c_str());
    return removed;
}

bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const
{
    forgetLookupsOf(oldFullPath);
    forgetLookupsOf(newFullPath);
    // On POSIX an existing file at the new path is replaced in one step.
    const bool renamed = std::rename(oldFullPath.c_str(), newFullPath.c_str()) == 0;
    // Saved before noteChange(), whose calls may overwrite errno.
    const int error = errno;
    noteChange(oldFullPath);
    noteChange(newFullPath);
    if (renamed)
        return true;
    log("FileUtils: cannot rename [%s] to [%s]: %s", oldFullPath.c_str(), newFullPath.c_str(),
        std::strerror(error));
    return false;
}

bool FileUtils::createDirectory(const std::string& fullPath) const
{
    std::error_code ec;
    // Makes missing parents too; a directory that already exists is no error and returns true.
    fs::create_directories(fullPath, ec);
    if (ec)
    {
        log("FileUtils: cannot create the directory [%s]: %s", fullPath.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::readPropertyListFile(const std::string& name, std::string& fullPath, std::string& text) const
{
    fullPath = fullPathForFilename(name);
    if (fullPath.empty())
    {
        log("FileUtils: property list not found [%s]", name.c_str());
        return false;
    }
    return readWholeFile(fullPath, text);
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const
{
    std::string fullPath, text;
    if (!readPropertyListFile(name, fullPath, text))
        return {};
    return PropertyList::parseMap(text.data(), text.size(), fullPath);
}

ValueMap FileUtils::getValueMapFromData(const std::vector<uint8_t>& bytes) const
{
    return PropertyList::parseMap(bytes.data(), bytes.size(), "(data)");
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const
{
    std::string fullPath, text;
    if (!readPropertyListFile(name, fullPath, text))
        return {};
    return PropertyList::parseVector(text.data(), text.size(), fullPath);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const
{
    // The text goes straight to fullPath: a relative one is taken from the current directory, not
    // from the search paths.
    return writeStringToFile(PropertyList::write(Value(map)), fullPath);
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const
{
    return writeStringToFile(PropertyList::write(Value(vector)), fullPath);
}

}  // namespace engine
