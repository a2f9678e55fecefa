/*
 * Keeps parsed documents and the recipes made from them in one table guarded by a mutex. Both
 * lookups go through description, which drops outdated entries and parses with the lock released;
 * cachedRecipe then adds the recipe to the entry on first need.
 */
#include "ml/loadxml/DescriptionCache.h"

#include <mutex>
#include <unordered_map>

#include "engine/files/FileUtils.h"
#include "ml/loadxml/ElementRecipe.h"
#include "ml/loadxml/PropertyHandlers.h"
#include "ml/loadxml/XmlDocument.h"

namespace xmlLoader
{

namespace
{

struct Description
{
    SharedDocument doc;
    SharedRecipe recipe;
    uint64_t recipeVersion = 0;
    // FileUtils::changeOf() the file when it was read, and the changeGeneration() it was last checked at.
    uint64_t change = 0;
    uint64_t checked = 0;
};

// A recipe and the document its elements belong to.
struct RecipeHolder
{
    // Must stay declared before root: members are initialized in this order, and root reads
    // *this->doc. The parameter of the same name has been moved from by then, hence the explicit
    // this.
    SharedDocument doc;
    ElementRecipe root;
    RecipeHolder(SharedDocument doc) : doc(std::move(doc)), root(rootElement(*this->doc)) {}
};

struct Cache
{
    std::mutex mutex;
    std::unordered_map<std::string, Description> byFullPath;
    uint64_t generation = 0;
    size_t parses = 0;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

// The description of the file, parsed now when it is not kept; null when missing or malformed.
// Called with the lock held.
Description* description(Cache& c, std::unique_lock<std::mutex>& lock, const std::string& path)
{
    auto* files = engine::FileUtils::getInstance();
    const std::string full = path.empty() ? std::string() : files->fullPathForFilename(path);
    // A changed lookup generation can make the same path lead to another file, so the whole table
    // is dropped.
    if (c.generation != engine::FileUtils::lookupGeneration())
    {
        c.byFullPath.clear();
        c.generation = engine::FileUtils::lookupGeneration();
    }
    auto found = full.empty() ? c.byFullPath.end() : c.byFullPath.find(full);
    const uint64_t changes = engine::FileUtils::changeGeneration();
    if (found != c.byFullPath.end())
    {
        Description& kept = found->second;
        // With checked 5 and changes 5 the entry is reused without asking about the file. With
        // changes 6 the file's own stamp is compared, and if it is equal, checked moves up to 6 to
        // spare the next comparison.
        if (kept.checked == changes || files->changeOf(full) == kept.change)
        {
            kept.checked = changes;
            return &kept;
        }
        // Written anew through FileUtils since it was read.
        c.byFullPath.erase(found);
    }
    // Taken before parsing: if the file is written during the parse, the stored stamp is already
    // old and the next request reads the file again.
    const uint64_t change = full.empty() ? 0 : files->changeOf(full);
    // Other threads can use the cache during the parse. Two may parse the same file at once; the
    // later one replaces the entry.
    lock.unlock();
    auto doc = std::make_shared<pugi::xml_document>();
    const bool parsed = loadDocument(*doc, path);
    lock.lock();
    // A failure stores nothing, so the next request tries again.
    if (!parsed)
        return nullptr;
    ++c.parses;
    Description& entry = c.byFullPath[full];
    // Clears a recipe another thread may have attached meanwhile, which would belong to a
    // different document.
    entry = Description();
    entry.doc = doc;
    entry.change = change;
    entry.checked = changes;
    return &entry;
}

}  // namespace

SharedDocument cachedDocument(const std::string& path)
{
    Cache& c = cache();
    std::unique_lock lock(c.mutex);
    Description* found = description(c, lock, path);
    return found ? found->doc : nullptr;
}

SharedRecipe cachedRecipe(const std::string& path)
{
    Cache& c = cache();
    std::unique_lock lock(c.mutex);
    Description* found = description(c, lock, path);
    if (!found)
        return nullptr;
    if (!found->recipe || found->recipeVersion != propertyTableVersion())
    {
        auto holder = std::make_shared<const RecipeHolder>(found->doc);
        // The aliasing constructor points at root but shares ownership of the holder, so the
        // document lives as long as the recipe is held.
        found->recipe = SharedRecipe(holder, &holder->root);
        found->recipeVersion = propertyTableVersion();
    }
    return found->recipe;
}

void clearDocumentCache()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    // Documents and recipes still held by callers survive this through their shared pointers.
    c.byFullPath.clear();
}

size_t documentCacheParses()
{
    Cache& c = cache();
    std::lock_guard lock(c.mutex);
    return c.parses;
}

}  // namespace xmlLoader
