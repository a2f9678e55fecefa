#include "ml/loadxml/DescriptionCache.h"

#include <mutex>
#include <unordered_map>

#include "engine/files/FileUtils.h"
#include "ml/loadxml/XmlDocument.h"

namespace xmlLoader
{

namespace
{

struct Cache
{
    std::mutex mutex;
    std::unordered_map<std::string, SharedDocument> byFullPath;
    uint64_t generation = 0;
    size_t parses = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

}  // namespace

SharedDocument cachedDocument(const std::string& path)
{
    auto* files = engine::FileUtils::getInstance();
    const std::string full = path.empty() ? std::string() : files->fullPathForFilename(path);
    Cache& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (c.generation != engine::FileUtils::lookupGeneration())
        {
            c.byFullPath.clear();
            c.generation = engine::FileUtils::lookupGeneration();
        }
        auto found = full.empty() ? c.byFullPath.end() : c.byFullPath.find(full);
        if (found != c.byFullPath.end())
            return found->second;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    if (!loadDocument(*doc, path))
        return nullptr;
    std::lock_guard lock(c.mutex);
    ++c.parses;
    c.byFullPath[full] = doc;
    return doc;
}

void clearDocumentCache()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    c.byFullPath.clear();
}

size_t documentCacheParses()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.parses;
}

}  // namespace xmlLoader
