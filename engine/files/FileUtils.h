#pragma once
// File access of the engine: resource lookup along search paths, whole-file reads, the writable
// directory, and property lists. Lookups may come from a loader thread; the search state is locked.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine
{

class FileUtils
{
public:
    static FileUtils* getInstance();
    // Destroys the instance (search paths, cache, writable path); the next getInstance() makes a fresh one.
    static void resetInstance();

    // The folder that relative search paths start from (default: the current directory). A relative
    // folder is made absolute at once, against the current directory.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // Looked up in list order; each path is relative to the resource root unless absolute, "" is the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    // Adds a path at the end (or the front); a path already listed moves there.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The first existing file for `name` along the search paths, or "" (no log: callers report).
    // An absolute name is returned as it is when the file exists. A relative name once found is
    // remembered and answered without touching the disk until the lookups are forgotten.
    std::string fullPathForFilename(const std::string& name) const;
    // Forgets the remembered lookups (done by every change of the search paths or the root, and for the
    // file that removeFile or renameFile takes away).
    void purgeCachedEntries();
    // Changes whenever remembered lookups are forgotten (also by a new instance): what callers keep per
    // full path (parsed files) is stale once it differs.
    static uint64_t lookupGeneration();
    // Changes whenever a file is written, removed or renamed through FileUtils.
    static uint64_t changeGeneration();
    // The changeGeneration() that the last such change of the file at `fullPath` made; 0 for none.
    uint64_t changeOf(const std::string& fullPath) const;

    static bool isAbsolutePath(const std::string& path);
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& name) const;
    // The whole file, empty when it is missing or cannot be read.
    std::string getStringFromFile(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    // Size in bytes, -1 when the file is missing.
    int64_t getFileSize(const std::string& name) const;

    // The persistent per-user directory, ending with "/" and created on demand. Default:
    // $XDG_DATA_HOME/<app name>/, else ~/.local/share/<app name>/. A relative path set is made absolute
    // at once; "" restores the default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    void setAppName(const std::string& name);

    // The writers take full paths and report success; failures are logged.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool removeFile(const std::string& fullPath) const;
    // Atomically replaces newFullPath (when it exists) with oldFullPath.
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    // Creates the directory and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& fullPath) const;

    // Property lists (XML form). A missing or malformed file gives an empty result and a log line.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueMap getValueMapFromData(const std::vector<uint8_t>& bytes) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& vector, const std::string& fullPath) const;

private:
    FileUtils();
    std::string findInSearchPaths(const std::string& name, bool directory) const;
    // Resolves and reads a property-list file; false, logged, when it is missing or unreadable.
    bool readPropertyListFile(const std::string& name, std::string& fullPath, std::string& text) const;
    bool writeBytes(const void* data, size_t size, const std::string& fullPath) const;
    // With the lock held.
    void forgetLookups() const;
    // Takes the lock.
    void forgetLookupsOf(const std::string& fullPath) const;
    // Takes the lock.
    void noteChange(const std::string& fullPath) const;

    mutable std::mutex _mutex;
    std::string _root;
    std::vector<std::string> _searchPaths{""};
    mutable std::unordered_map<std::string, std::string> _cache;
    // changeOf() by normalised full path.
    mutable std::unordered_map<std::string, uint64_t> _changes;
    mutable std::string _writablePath;
    std::string _appName = "towerdefence";

    static std::unique_ptr<FileUtils> s_instance;
};

}  // namespace engine
