#include "ml/loadxml/xmlLoader.h"

#include <algorithm>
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

// Defines the pairs of the "macroses" attribute and removes it.
void defineAttributeMacros(pugi::xml_node element)
{
    pugi::xml_attribute list = element.attribute("macroses");
    if (!list)
        return;
    ParamCollection pairs(list.as_string());
    element.remove_attribute(list);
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

// A scroll menu's clipped children are not among its own.
engine::Node* childByName(engine::Node* parent, const std::string& name)
{
    if (auto* menu = dynamic_cast<ScrollMenu*>(parent))
        return menu->getChildByName(name);
    return parent->getChildByName(name);
}

// Applies every "node" child element to its child of parent; `add` adds the new ones.
template <class Add>
void loadChildren(engine::Node* parent, const pugi::xml_node& element, int depth, Add add)
{
    for (pugi::xml_node description : element.children("node"))
    {
        IntrusivePtr<engine::Node> child = getorbuild_node(parent, description, depth);
        if (!child)
            continue;
        load(child, description, depth);
        if (!child->getParent())
            add(child.ptr());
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

}  // namespace

IntrusivePtr<engine::Node> load_node(const std::string& path, const std::string& type, int depth)
{
    FileEntry file(path);
    pugi::xml_document doc;
    if (!file.entered() || !loadDocument(doc, path))
        return nullptr;
    return load_node(rootElement(doc), type, depth);
}

IntrusivePtr<engine::Node> load_node(const pugi::xml_node& element, const std::string& type, int depth)
{
    pugi::xml_node description = element;
    const std::string nodeType = type.empty() ? attribute(description, "type") : type;
    const std::string templatePath = expanded(description, "template");
    IntrusivePtr<engine::Node> node;
    if (!templatePath.empty())
    {
        // One level deeper, so that only this call's depth decides about onLoaded().
        node = load_node(templatePath, "", depth + 1);
        if (!node)
        {
            engine::log("xmlLoader: template [%s] of [%s] builds no node", templatePath.c_str(),
                        description.path().c_str());
            return nullptr;
        }
        description.remove_attribute("template");
        load(node, description, depth + 1);
    }
    else
    {
        node = build(nodeType);
        if (node)
            load(node, description, depth);
    }
    if (depth == 0)
        if (auto* extension = dynamic_cast<NodeExt*>(node.ptr()))
            extension->onLoaded();
    return node;
}

void load(engine::Node* node, const std::string& path, int depth)
{
    FileEntry file(path);
    pugi::xml_document doc;
    if (file.entered() && loadDocument(doc, path))
        load(node, rootElement(doc), depth);
}

void load(engine::Node* node, const pugi::xml_node& element, int depth)
{
    if (!node)
    {
        engine::log("xmlLoader: no node to apply [%s] to", element.path().c_str());
        return;
    }
    ElementEntry level(element);
    if (!level.entered())
        return;
    pugi::xml_node description = element;
    const std::string templatePath = attribute(description, "template");
    defineAttributeMacros(description);
    if (!templatePath.empty())
        load(node, templatePath, depth);

    auto* extension = dynamic_cast<NodeExt*>(node);
    if (extension)
        bookDirectory(extension);
    for (pugi::xml_attribute property : description.attributes())
        setProperty(node, property.name(), property.value());
    description.remove_attributes();
    for (pugi::xml_node child : description.children())
        if (child.type() == pugi::node_element)
            loadElement(node, extension, child, depth);
    if (extension)
        unbookDirectory(extension);
}

IntrusivePtr<engine::Node> getorbuild_node(engine::Node* parent, const pugi::xml_node& element, int depth)
{
    pugi::xml_node description = element;
    const std::string type = expanded(description, "type");
    const std::string name = expanded(description, "name");
    const std::string path = expanded(description, "path");
    const std::string templatePath = expanded(description, "template");
    defineAttributeMacros(description);

    IntrusivePtr<engine::Node> node;
    if (parent && !path.empty())
        node = getNodeByPath(parent, path);
    if (parent && !node && !name.empty())
        node = childByName(parent, name);
    if (!templatePath.empty())
    {
        // The template is applied here only; the element then goes on without it.
        if (node)
            load(node, templatePath);
        else
            node = load_node(templatePath);
        description.remove_attribute("template");
    }
    if (!node)
        node = build(type);
    if (!node)
        reportNotFound(name, type, path, templatePath);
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
        load(item, description, depth);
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
