#include "ml/loadxml/xmlLoader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/node/Node.h"
#include "ml/Log.h"
#include "ml/MenuItem.h"
#include "ml/NodeExt.h"
#include "ml/NodeHelpers.h"
#include "ml/ObjectFactory.h"
#include "ml/ParamCollection.h"
#include "ml/ScrollMenu.h"
#include "ml/events/EventBase.h"
#include "ml/loadxml/ChildIndex.h"
#include "ml/loadxml/DescriptionCache.h"
#include "ml/loadxml/XmlDocument.h"

namespace xmlLoader
{

namespace
{

// Descriptions are outside data: their nesting and their chains of templates are bounded, so that a
// deep or self-including file is reported instead of overflowing the stack.
const int kMaxNesting = 100;

struct Nesting
{
    std::vector<std::string> files;
    int elements = 0;
};

Nesting& nesting()
{
    static thread_local Nesting current;
    return current;
}

std::string currentFile()
{
    return nesting().files.empty() ? std::string("(no file)") : nesting().files.back();
}

// Holds one file of the chain of templates being loaded; refused (logged) when the file is already
// being loaded further out.
class FileEntry
{
public:
    explicit FileEntry(const std::string& path)
    {
        std::vector<std::string>& files = nesting().files;
        _entered = std::find(files.begin(), files.end(), path) == files.end();
        if (_entered)
            files.push_back(path);
        else
            engine::log("xmlLoader: [%s] uses itself as a template (through [%s]); it is not loaded again",
                        path.c_str(), files.back().c_str());
    }
    ~FileEntry()
    {
        if (_entered)
            nesting().files.pop_back();
    }
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;
    bool entered() const { return _entered; }

private:
    bool _entered;
};

// One level of element nesting; refused (logged) beyond the limit.
class ElementEntry
{
public:
    explicit ElementEntry(const pugi::xml_node& element) : _entered(nesting().elements < kMaxNesting)
    {
        if (_entered)
            ++nesting().elements;
        else
            log_once("xmlLoader: [%s] in [%s] nests deeper than %d descriptions; the deeper ones are skipped",
                     element.path().c_str(), currentFile().c_str(), kMaxNesting);
    }
    ~ElementEntry()
    {
        if (_entered)
            --nesting().elements;
    }
    ElementEntry(const ElementEntry&) = delete;
    ElementEntry& operator=(const ElementEntry&) = delete;
    bool entered() const { return _entered; }

private:
    bool _entered;
};

std::string attribute(const pugi::xml_node& element, const char* name)
{
    return element.attribute(name).as_string();
}

std::string expanded(const pugi::xml_node& element, const char* name)
{
    return macros::parse(attribute(element, name));
}

std::string expanded(const pugi::xml_attribute& value)
{
    return macros::parse(value.as_string());
}

// The attributes that steer the loading (the first of each name), found in one pass over the element.
struct Steering
{
    pugi::xml_attribute type, name, path, templateFile, macroses;

    explicit Steering(const pugi::xml_node& element)
    {
        auto take = [](pugi::xml_attribute& slot, const pugi::xml_attribute& attribute, const char* name)
        {
            if (!slot && std::strcmp(attribute.name(), name) == 0)
                slot = attribute;
        };
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
        {
            switch (a.name()[0])
            {
                case 't':
                    take(type, a, "type");
                    take(templateFile, a, "template");
                    break;
                case 'n':
                    take(name, a, "name");
                    break;
                case 'p':
                    take(path, a, "path");
                    break;
                case 'm':
                    take(macroses, a, "macroses");
                    break;
            }
        }
    }
};

// Descriptions are shared by every load of their file (DescriptionCache), so the loader never changes
// them. What one step has done with an element already, the next one leaves out.
struct Done
{
    bool macros = false;        // the "macroses" attribute is defined
    bool templateFile = false;  // the "template" file is applied (or built the node)
};

// Attributes that steer the loading and are no properties.
bool isLoadingAttribute(const char* name)
{
    return (name[0] == 'm' && std::strcmp(name, "macroses") == 0) ||
           (name[0] == 't' && std::strcmp(name, "template") == 0);
}

// Defines the pairs of a "macroses" attribute.
void defineAttributeMacros(const pugi::xml_attribute& list)
{
    if (!list)
        return;
    ParamCollection pairs(list.as_string());
    for (const auto& [name, value] : pairs)
        macros::set(name, value);
}

// A "macroses" element: each child defines "name" as "value".
void defineElementMacros(const pugi::xml_node& element)
{
    for (pugi::xml_node macro : element.children())
        if (macro.type() == pugi::node_element)
            macros::set(attribute(macro, "name"), attribute(macro, "value"));
}

IntrusivePtr<engine::Node> build(const std::string& type)
{
    IntrusivePtr<engine::Ref> object = Factory::shared().build(type);
    auto* node = dynamic_cast<engine::Node*>(object.ptr());
    if (object && !node)
        engine::log("xmlLoader: type [%s] is not a node", type.c_str());
    return node;
}

void reportMisplaced(const pugi::xml_node& element, const char* kind, const engine::Node* node)
{
    log_once("xmlLoader: element [%s] needs a %s; node [%s] is not one", element.path().c_str(), kind,
             node->getName().c_str());
}

void loadElement(engine::Node* node, NodeExt* extension, const pugi::xml_node& element, int depth)
{
    const std::string tag = element.name();
    if (tag == "children")
        load_children(node, element, depth);
    else if (tag == "items" || tag == "children_nonscissor")
    {
        auto* menu = dynamic_cast<ScrollMenu*>(node);
        if (!menu)
            reportMisplaced(element, "scroll menu", node);
        else if (tag == "items")
            load_scrollmenu_items(menu, element, depth);
        else
            load_nonscissor_children(menu, element, depth);
    }
    else if (tag == "macroses")
        defineElementMacros(element);
    else if (tag == "actions" || tag == "events")
    {
        if (!extension)
            reportMisplaced(element, "node extension", node);
        else if (tag == "actions")
            extension->loadActions(element);
        else
            extension->loadEvents(element);
    }
    else if (!extension || !extension->loadXmlEntity(tag, element))
        log_once("xml node will not reading. path=[%s]", element.path().c_str());
}

void applyElement(engine::Node* node, const pugi::xml_node& element, const Steering& steering, int depth,
                  Done done);
IntrusivePtr<engine::Node> findOrBuild(engine::Node* parent, const Steering& steering, ChildIndex* index,
                                       Done& done);

// Applies every "node" child element to its child of parent; `add` adds the new ones.
template <class Add>
void loadChildren(engine::Node* parent, const pugi::xml_node& element, int depth, Add add)
{
    // A scroll menu's clipped children are not among its own: it answers by name itself.
    std::optional<ChildIndex> index;
    if (!dynamic_cast<ScrollMenu*>(parent))
        index.emplace(parent);
    ChildIndex* children = index ? &*index : nullptr;
    for (pugi::xml_node description : element.children("node"))
    {
        Done done;
        const Steering steering(description);
        IntrusivePtr<engine::Node> child = findOrBuild(parent, steering, children, done);
        if (!child)
            continue;
        const bool known = children && child->getParent() == parent;
        const std::string nameBefore = known ? child->getName() : std::string();
        applyElement(child, description, steering, depth, done);
        if (!child->getParent())
        {
            add(child.ptr());
            if (children)
                children->added(child.ptr());
        }
        else if (known)
            children->applied(child.ptr(), nameBefore);
    }
}

void reportNotFound(const std::string& name, const std::string& type, const std::string& path,
                    const std::string& templatePath)
{
    engine::log("xmlLoader: getorbuild_node");
    engine::log("name: [%s]", name.c_str());
    engine::log("type: [%s]", type.c_str());
    engine::log("path: [%s]", path.c_str());
    engine::log("template: [%s]", templatePath.c_str());
}

void applyAttributes(engine::Node* node, const pugi::xml_node& element, NodeExt* extension)
{
    if (extension)
        extension->beginProperties();
    for (pugi::xml_attribute property = element.first_attribute(); property; property = property.next_attribute())
        if (!isLoadingAttribute(property.name()))
            setPropertyOf(node, extension, property.name(), property.value());
    if (extension)
        extension->endProperties();
}

void applyElement(engine::Node* node, const pugi::xml_node& element, const Steering& steering, int depth,
                  Done done)
{
    if (!node)
    {
        engine::log("xmlLoader: no node to apply [%s] to", element.path().c_str());
        return;
    }
    ElementEntry level(element);
    if (!level.entered())
        return;
    const std::string templatePath = done.templateFile ? std::string() : steering.templateFile.as_string();
    if (!done.macros)
        defineAttributeMacros(steering.macroses);
    if (!templatePath.empty())
        load(node, templatePath, depth);

    auto* extension = dynamic_cast<NodeExt*>(node);
    if (extension)
        bookDirectory(extension);
    applyAttributes(node, element, extension);
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            loadElement(node, extension, child, depth);
    if (extension)
        unbookDirectory(extension);
}

// `index`: the parent's children by name, or null to ask the parent.
IntrusivePtr<engine::Node> findOrBuild(engine::Node* parent, const Steering& steering, ChildIndex* index,
                                       Done& done)
{
    const std::string type = expanded(steering.type);
    const std::string name = expanded(steering.name);
    const std::string path = expanded(steering.path);
    const std::string templatePath = expanded(steering.templateFile);
    defineAttributeMacros(steering.macroses);
    done.macros = true;

    IntrusivePtr<engine::Node> node;
    if (parent && !path.empty())
        node = getNodeByPath(parent, path);
    if (parent && !node && !name.empty())
    {
        if (index)
            node = index->find(name);
        else if (auto* menu = dynamic_cast<ScrollMenu*>(parent))
            node = menu->getChildByName(name);
        else
            node = parent->getChildByName(name);
    }
    if (!templatePath.empty())
    {
        // The template is applied here only; the element then goes on without it.
        if (node)
            load(node, templatePath);
        else
            node = load_node(templatePath);
        done.templateFile = true;
    }
    if (!node)
        node = build(type);
    if (!node)
        reportNotFound(name, type, path, templatePath);
    return node;
}

}  // namespace

IntrusivePtr<engine::Node> load_node(const std::string& path, const std::string& type, int depth)
{
    FileEntry file(path);
    SharedDocument doc = file.entered() ? cachedDocument(path) : SharedDocument();
    if (!doc)
        return nullptr;
    return load_node(rootElement(*doc), type, depth);
}

IntrusivePtr<engine::Node> load_node(const pugi::xml_node& element, const std::string& type, int depth)
{
    const Steering steering(element);
    const std::string nodeType = type.empty() ? std::string(steering.type.as_string()) : type;
    const std::string templatePath = expanded(steering.templateFile);
    IntrusivePtr<engine::Node> node;
    if (!templatePath.empty())
    {
        // One level deeper, so that only this call's depth decides about onLoaded().
        node = load_node(templatePath, "", depth + 1);
        if (!node)
        {
            engine::log("xmlLoader: template [%s] of [%s] builds no node", templatePath.c_str(),
                        element.path().c_str());
            return nullptr;
        }
        applyElement(node, element, steering, depth + 1, Done{false, true});
    }
    else
    {
        node = build(nodeType);
        if (node)
            applyElement(node, element, steering, depth, Done());
    }
    if (depth == 0)
        if (auto* extension = dynamic_cast<NodeExt*>(node.ptr()))
            extension->onLoaded();
    return node;
}

void load(engine::Node* node, const std::string& path, int depth)
{
    FileEntry file(path);
    if (SharedDocument doc = file.entered() ? cachedDocument(path) : SharedDocument())
    {
        const pugi::xml_node root = rootElement(*doc);
        applyElement(node, root, Steering(root), depth, Done());
    }
}

void apply(engine::Node* node, const pugi::xml_node& element, int depth)
{
    applyElement(node, element, Steering(element), depth, Done());
}

void load(engine::Node* node, const pugi::xml_node& element, int depth)
{
    applyElement(node, element, Steering(element), depth, Done());
    pugi::xml_node(element).remove_attributes();
}

IntrusivePtr<engine::Node> getorbuild_node(engine::Node* parent, const pugi::xml_node& element, int depth)
{
    Done done;
    IntrusivePtr<engine::Node> node = findOrBuild(parent, Steering(element), nullptr, done);
    // A caller applies the element next: what is done here is not done again.
    pugi::xml_node description = element;
    description.remove_attribute("macroses");
    if (done.templateFile)
        description.remove_attribute("template");
    return node;
}

void load_children(engine::Node* parent, const pugi::xml_node& element, int depth)
{
    loadChildren(parent, element, depth,
                 [parent](engine::Node* child) { parent->addChild(child, child->getLocalZOrder()); });
}

void load_nonscissor_children(ScrollMenu* menu, const pugi::xml_node& element, int depth)
{
    loadChildren(menu, element, depth,
                 [menu](engine::Node* child) { menu->addChildNotScissor(child, child->getLocalZOrder()); });
}

void load_scrollmenu_items(ScrollMenu* menu, const pugi::xml_node& element, int depth)
{
    for (pugi::xml_node description : element.children())
    {
        if (description.type() != pugi::node_element)
            continue;
        const std::string name = expanded(description, "name");
        // Items without a name are always new ones.
        IntrusivePtr<engine::MenuItem> item = name.empty() ? nullptr : menu->getItemByName(name);
        if (!item)
            item = menu->push(expanded(description, "imageN"), expanded(description, "imageS"),
                              expanded(description, "imageD"), expanded(description, "font"),
                              expanded(description, "text"), nullptr)
                       .ptr();
        applyElement(item, description, Steering(description), depth, Done());
    }
    menu->align(menu->getAlignedColums());
}

IntrusivePtr<EventBase> load_event(const pugi::xml_node& element)
{
    IntrusivePtr<EventBase> event = EventBase::create(element.name());
    if (!event)
        return nullptr;
    for (pugi::xml_attribute param : element.attributes())
        event->setParam(param.name(), macros::parse(param.value()));
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            event->loadXmlEntity(child.name(), child);
    return event;
}

}  // namespace xmlLoader
