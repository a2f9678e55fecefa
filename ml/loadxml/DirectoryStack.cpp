/*
 * Keeps a process-wide stack of node extensions and searches it from the top for callbacks.
 * Loading code pairs bookDirectory with unbookDirectory, and lookups in between see the entries
 * booked so far.
 */
#include "ml/loadxml/DirectoryStack.h"

#include <vector>

#include "engine/node/Node.h"
#include "ml/IntrusivePtr.h"

namespace xmlLoader
{

namespace
{
struct Entry
{
    NodeExt* extension;
    IntrusivePtr<engine::Node> node;
};

std::vector<Entry>& stack()
{
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void bookDirectory(NodeExt* extension)
{
    TD_ASSERT(extension != nullptr);
    stack().push_back(Entry{extension, extension->as_node_pointer()});
}

void unbookDirectory(NodeExt* extension)
{
    auto& entries = stack();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        if (it->extension == extension)
        {
            // The node is released only after the stack is consistent again.
            Entry removed = std::move(*it);
            // A reverse iterator's base() lies one past its element, so the next one's base() is
            // the element itself: for index 2, it.base() is index 3 and std::next(it).base() is
            // index 2.
            entries.erase(std::next(it).base());
            return;
        }
    }
}

NodeExt::Callback callbackByDescription(const std::string& description)
{
    const auto& entries = stack();
    // The test comes before the decrement, so three entries are visited as 2, 1, 0 and an empty
    // stack ends at once without wrapping the unsigned index.
    for (size_t i = entries.size(); i-- > 0;)
    {
        NodeExt::Callback callback = entries[i].extension->get_callback_by_description(description);
        if (callback)
            return callback;
    }
    return nullptr;
}

size_t directoryDepth()
{
    return stack().size();
}

}  // namespace xmlLoader
