/*
 * Turns descriptions into nodes, or applies them to nodes that exist. The public functions get a
 * recipe from the cache or make one from an element, then pass it to loadNode or applyElement.
 * applyElement defines macros, applies the template, sets properties and hands the nested entries
 * to loadEntry, which comes back to applyElement for each child or item. For children, findOrBuild
 * first looks for a node and builds one when none is found, and Done carries what it has already
 * handled. The open files and the element depth are kept per thread and bound the recursion.
 */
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
#include "ml/loadxml/ElementRecipe.h"
#include "ml/loadxml/XmlDocument.h"

namespace xmlLoader
{

namespace
{

using Kind = ElementRecipe::Kind;

// Descriptions are outside data: their nesting and their chains of templates are bounded, so that a
// deep or self-including file is reported instead of overflowing the stack.
const int kMaxNesting = 100;

// What the loads now running on this thread have open. FileEntry and ElementEntry change it in
// their constructors and undo it in their destructors, so it is back to its former state however a
// load returns.
struct Nesting
{
    // The paths as the loads were given them (each lives as long as its load).
    std::vector<const std::string*> files;
    // How many applyElement calls are open inside each other, from 0 to kMaxNesting.
    int elements = 0;
};

Nesting& nesting()
{
    // One per thread, so loads on different threads neither count towards each other's limit nor
    // see each other's files.
    static thread_local Nesting current;
    return current;
}

std::string currentFile()
{
    // An element can be applied without any file being open, through apply() for example; the
    // messages then show the fallback text.
    return nesting().files.empty() ? std::string("(no file)") : *nesting().files.back();
}

// Holds one file of the chain of templates being loaded; refused (logged) when the file is already
// being loaded further out.
class FileEntry
{
public:
    explicit FileEntry(const std::string& path)
    {
        // The paths are compared as given, without being resolved first.
        std::vector<const std::string*>& files = nesting().files;
        _entered = std::find_if(files.begin(), files.end(),
                                [&path](const std::string* file) { return *file == path; }) == files.end();
        // A refusal means that the path was found in the list, so the list is not empty and back()
        // in the message has an element to give.
        if (_entered)
            files.push_back(&path);
        else
            engine::log("xmlLoader: [%s] uses itself as a template (through [%s]); it is not loaded again",
                        path.c_str(), files.back()->c_str());
    }
    ~FileEntry()
    {
        // A refused entry added nothing and must remove nothing. Entries are locals of nested
        // calls, so the inner ones are gone by now and the last path is this entry's own.
        if (_entered)
            nesting().files.pop_back();
    }
    // A copy would take the path out a second time.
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
    // Decided before counting: with a limit of 100, counts 0 to 99 let an element in, and one
    // nested inside 100 open elements is refused.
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
        // Taken back only if it was counted, otherwise a refused element would lower the depth of
        // those still open around it.
        if (_entered)
            --nesting().elements;
    }
    ElementEntry(const ElementEntry&) = delete;
    ElementEntry& operator=(const ElementEntry&) = delete;
    bool entered() const { return _entered; }

private:
    bool _entered;
};

std::string expanded(const pugi::xml_node& element, const char* name)
{
    // A missing attribute reads as an empty text, so callers need no separate test for it.
    return macros::parse(element.attribute(name).as_string());
}

// Descriptions are shared by every load of their file (DescriptionCache), so the loader never changes
// them. What one step has done with an element already, the next one leaves out.
struct Done
{
    bool macros = false;        // the "macroses" attribute is defined
    bool templateFile = false;  // the "template" file is applied (or built the node)
};

// A "macroses" element: each child defines "name" as "value".
void defineElementMacros(const pugi::xml_node& element)
{
    // Taken in document order, with comments and text between the elements skipped. The value is
    // stored as written; it is not expanded here.
    for (pugi::xml_node macro : element.children())
        if (macro.type() == pugi::node_element)
            macros::set(macro.attribute("name").as_string(), macro.attribute("value").as_string());
}

IntrusivePtr<engine::Node> asNode(const IntrusivePtr<engine::Ref>& object, const std::string& type)
{
    auto* node = dynamic_cast<engine::Node*>(object.ptr());
    // An empty object passes through without a message; just an object of another class is
    // reported here.
    if (object && !node)
        engine::log("xmlLoader: type [%s] is not a node", type.c_str());
    return node;
}

IntrusivePtr<engine::Node> build(const std::string& type)
{
    return asNode(Factory::shared().build(type), type);
}

// A node of the recipe's type, or of `type` where the caller or a macro decides it.
IntrusivePtr<engine::Node> build(const ElementRecipe& recipe, const std::string& type)
{
    // Compares addresses, not texts. Both loadNode and RecipeText::expanded hand over
    // recipe.type.raw itself when it is the type to use, and then the recipe's own maker fits. Any
    // other string, even one with equal text, is looked up in the factory by name.
    Factory::IObject* maker = &type == &recipe.type.raw ? recipe.makerOfType() : nullptr;
    if (!maker)
        return build(type);
    IntrusivePtr<engine::Ref> object = maker->build();
    // The maker vouches for the class, which saves the dynamic_cast; a null object stays null
    // through the static_cast.
    if (maker->buildsNodes())
        return static_cast<engine::Node*>(object.ptr());
    return asNode(object, type);
}

void reportMisplaced(const pugi::xml_node& element, const char* kind, const engine::Node* node)
{
    log_once("xmlLoader: element [%s] needs a %s; node [%s] is not one", element.path().c_str(), kind,
             node->getName().c_str());
}

// Declared ahead because the calls form a circle: loadEntry, one of these, applyElement, loadEntry
// again for the entries one level down.
void loadChildren(engine::Node* parent, const ElementRecipe::Entry& entry, int depth);
void loadNonscissorChildren(ScrollMenu* menu, const ElementRecipe::Entry& entry, int depth);
void loadItems(ScrollMenu* menu, const ElementRecipe::Entry& entry, int depth);

void loadEntry(engine::Node* node, NodeExt* extension, const ElementRecipe::Entry& entry, int depth)
{
    switch (entry.kind)
    {
        case Kind::children:
            loadChildren(node, entry, depth);
            return;
        case Kind::items:
        case Kind::nonscissorChildren:
            // Both kinds need the scroll menu's own methods, so they share the cast and the report
            // for other nodes.
            if (auto* menu = dynamic_cast<ScrollMenu*>(node))
                entry.kind == Kind::items ? loadItems(menu, entry, depth)
                                          : loadNonscissorChildren(menu, entry, depth);
            else
                reportMisplaced(entry.element, "scroll menu", node);
            return;
        case Kind::macros:
            // Defined when its turn comes: entries handled later can use these macros, while the
            // properties of the same element have been applied already.
            defineElementMacros(entry.element);
            return;
        case Kind::actions:
        case Kind::events:
            if (!extension)
                reportMisplaced(entry.element, "node extension", node);
            else if (entry.kind == Kind::actions)
                extension->loadActions(entry.element);
            else
                extension->loadEvents(entry.element);
            return;
        case Kind::other:
            // Without an extension nobody is asked; with one, a false answer means that it does
            // not know the element. Both end in the same message.
            if (!extension || !extension->loadXmlEntity(entry.element.name(), entry.element))
                log_once("xml node will not reading. path=[%s]", entry.element.path().c_str());
            return;
    }
}

void applyElement(engine::Node* node, const ElementRecipe& recipe, int depth, Done done);
IntrusivePtr<engine::Node> findOrBuild(engine::Node* parent, const ElementRecipe& recipe, ChildIndex* index,
                                       bool lookUpName, Done& done);

// Applies every description of the entry to its child of parent; `add` adds the new ones.
template <class Add>
void loadChildren(engine::Node* parent, const ElementRecipe::Entry& entry, int depth, Add add)
{
    // A scroll menu's clipped children are not among its own: it answers by name itself.
    std::optional<ChildIndex> index;
    if (!dynamic_cast<ScrollMenu*>(parent))
        index.emplace(parent);
    ChildIndex* children = index ? &*index : nullptr;
    // While the parent has only the children built here, each named as its description says, a name
    // of its own finds nothing: no lookup is made.
    bool onlyBuilt = children && entry.distinctNames && parent->getChildrenCount() == 0;
    // Children added by this call. Compared with the parent's own count below, it shows whether
    // anything else has added or removed children meanwhile.
    size_t built = 0;
    for (const ElementRecipe& description : entry.nodes)
    {
        // A fresh record for each child, filled by findOrBuild and read by applyElement, so that
        // macros and template are not handled twice.
        Done done;
        IntrusivePtr<engine::Node> child = findOrBuild(parent, description, children, !onlyBuilt, done);
        if (!child)
            continue;
        // A child found by path may sit deeper in the tree. One directly under the parent may be
        // in the index, and its old name is kept because applying the description can rename it.
        const bool known = children && child->getParent() == parent;
        const std::string nameBefore = known ? child->getName() : std::string();
        applyElement(child, description, depth, done);
        // No parent means a new node. It is added after its description is applied, so it enters
        // the parent complete and with its final z order. Telling the index lets a later
        // description of the same name find this child instead of building another.
        if (!child->getParent())
        {
            add(child.ptr());
            if (children)
                children->added(child.ptr());
            ++built;
        }
        else if (known)
            children->applied(child.ptr(), nameBefore);
        // Once false it stays false, and the remaining descriptions are looked up by name.
        // Example: the parent starts empty and "a" is added, so built is 1. With one child in the
        // parent, "b" is built without a lookup; if applying "a" put a second child there, 2
        // differs from 1 and "b" is looked up.
        onlyBuilt = onlyBuilt && child->getParent() == parent && child->getName() == description.name.raw &&
                    parent->getChildrenCount() == built;
    }
}

void loadChildren(engine::Node* parent, const ElementRecipe::Entry& entry, int depth)
{
    loadChildren(parent, entry, depth,
                 [parent](engine::Node* child) { parent->addChild(child, child->getLocalZOrder()); });
}

void loadNonscissorChildren(ScrollMenu* menu, const ElementRecipe::Entry& entry, int depth)
{
    loadChildren(menu, entry, depth,
                 [menu](engine::Node* child) { menu->addChildNotScissor(child, child->getLocalZOrder()); });
}

void loadItems(ScrollMenu* menu, const ElementRecipe::Entry& entry, int depth)
{
    for (const ElementRecipe& description : entry.nodes)
    {
        // `name` may refer to this buffer, so the buffer has to live as long as the name is used.
        std::string buffer;
        const std::string& name = description.name.expanded(buffer);
        // Items without a name are always new ones.
        IntrusivePtr<engine::MenuItem> item = name.empty() ? nullptr : menu->getItemByName(name);
        const pugi::xml_node& element = description.element;
        if (!item)
            item = menu->push(expanded(element, "imageN"), expanded(element, "imageS"),
                              expanded(element, "imageD"), expanded(element, "font"),
                              expanded(element, "text"), nullptr)
                       .ptr();
        applyElement(item, description, depth, Done());
    }
    // Once, after the whole list, because applying a description can change an item; the number of
    // columns stays what the menu already has.
    menu->align(menu->getAlignedColums());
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

void applyProperties(engine::Node* node, const ElementRecipe& recipe, NodeExt* extension)
{
    // The begin and end calls bracket the whole run, so an extension can act on the attributes as
    // one group.
    if (extension)
        extension->beginProperties();
    // The two lists run in parallel: propertyNames[i] is the attribute name from which
    // properties[i] was made.
    for (size_t i = 0; i < recipe.properties.size(); ++i)
        recipe.properties[i].apply(node, extension, recipe.propertyNames[i]);
    if (extension)
        extension->endProperties();
}

void applyElement(engine::Node* node, const ElementRecipe& recipe, int depth, Done done)
{
    if (!node)
    {
        engine::log("xmlLoader: no node to apply [%s] to", recipe.element.path().c_str());
        return;
    }
    // Held until the function returns, so the template and all nested entries below count as lying
    // inside this element.
    ElementEntry level(recipe.element);
    if (!level.entered())
        return;
    // Before the template and the properties, so that both can use the macros this element
    // defines.
    if (!done.macros)
        recipe.defineMacros();
    // The template goes first so that the element's own attributes, set afterwards, win over the
    // template's.
    if (!done.templateFile && !recipe.templateFile().empty())
        load(node, recipe.templateFile().raw, depth);

    auto* extension = NodeExt::of(node);
    // Booked after the template, whose own booking has ended by then, and released at the end.
    // There is no return between the two calls, so they stay paired.
    if (extension)
        bookDirectory(extension);
    applyProperties(node, recipe, extension);
    for (const ElementRecipe::Entry& entry : recipe.entries)
        loadEntry(node, extension, entry, depth);
    if (extension)
        unbookDirectory(extension);
}

// `index`: the parent's children by name, or null to ask the parent. Without `lookUpName` the name
// is known to find nothing.
IntrusivePtr<engine::Node> findOrBuild(engine::Node* parent, const ElementRecipe& recipe, ChildIndex* index,
                                       bool lookUpName, Done& done)
{
    // Each reference below points either into the recipe or into one of these buffers, which
    // therefore must outlive them.
    std::string buffers[4];
    const std::string& type = recipe.type.expanded(buffers[0]);
    const std::string& name = recipe.name.expanded(buffers[1]);
    const std::string& path = recipe.path().expanded(buffers[2]);
    const std::string& templatePath = recipe.templateFile().expanded(buffers[3]);
    // After the four texts are expanded: type, name, path and template see the macros defined
    // before this element, while its properties and children see its own too.
    recipe.defineMacros();
    done.macros = true;

    IntrusivePtr<engine::Node> node;
    // A path is tried before a name, and neither is tried without a parent.
    if (parent && !path.empty())
        node = getNodeByPath(parent, path);
    if (parent && !node && !name.empty() && lookUpName)
    {
        // The index answers when there is one. A scroll menu has none and is asked through its own
        // type, because it also knows its clipped children.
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
        // Set even when the template built nothing: the node is then built from the type below,
        // and the failed template is not tried again.
        done.templateFile = true;
    }
    if (!node)
        node = build(recipe, type);
    if (!node)
        reportNotFound(name, type, path, templatePath);
    return node;
}

IntrusivePtr<engine::Node> loadNode(const ElementRecipe& recipe, const std::string& type, int depth)
{
    // A type given by the caller goes before the element's own. It counts just when there is no
    // template, since a template brings its own node.
    const std::string& nodeType = type.empty() ? recipe.type.raw : type;
    std::string buffer;
    const std::string& templatePath = recipe.templateFile().expanded(buffer);
    IntrusivePtr<engine::Node> node;
    if (!templatePath.empty())
    {
        // One level deeper, so that only this call's depth decides about onLoaded().
        node = load_node(templatePath, "", depth + 1);
        if (!node)
        {
            engine::log("xmlLoader: template [%s] of [%s] builds no node", templatePath.c_str(),
                        recipe.element.path().c_str());
            return nullptr;
        }
        // The macros are still to be defined, but the template has built the node and must not be
        // applied over it again.
        applyElement(node, recipe, depth + 1, Done{false, true});
    }
    else
    {
        node = build(recipe, nodeType);
        if (node)
            applyElement(node, recipe, depth, Done());
    }
    // Last of all, when properties and children are in place. Loads nested with a greater depth
    // leave this call to the outermost one.
    if (depth == 0)
        if (auto* extension = NodeExt::of(node.ptr()))
            extension->onLoaded();
    return node;
}

}  // namespace

IntrusivePtr<engine::Node> load_node(const std::string& path, const std::string& type, int depth)
{
    FileEntry file(path);
    // A refused file is not even fetched from the cache. `file` stays on the list until the node
    // is complete, which is how a template further in that names the same path is recognised.
    SharedRecipe recipe = file.entered() ? cachedRecipe(path) : nullptr;
    if (!recipe)
        return nullptr;
    return loadNode(*recipe, type, depth);
}

IntrusivePtr<engine::Node> load_node(const pugi::xml_node& element, const std::string& type, int depth)
{
    // The temporary recipe lives until the full expression ends, so it covers the whole load.
    return loadNode(ElementRecipe(element), type, depth);
}

void load(engine::Node* node, const std::string& path, int depth)
{
    FileEntry file(path);
    if (SharedRecipe recipe = file.entered() ? cachedRecipe(path) : nullptr)
        applyElement(node, *recipe, depth, Done());
}

void apply(engine::Node* node, const pugi::xml_node& element, int depth)
{
    applyElement(node, ElementRecipe(element), depth, Done());
}

void apply(engine::Node* node, const ElementRecipe& recipe, int depth)
{
    applyElement(node, recipe, depth, Done());
}

void load(engine::Node* node, const pugi::xml_node& element, int depth)
{
    applyElement(node, ElementRecipe(element), depth, Done());
    // An xml_node is a handle: removing through this copy changes the caller's document. It comes
    // after the apply, which still needs the attributes.
    pugi::xml_node(element).remove_attributes();
}

IntrusivePtr<engine::Node> getorbuild_node(engine::Node* parent, const pugi::xml_node& element, int depth)
{
    Done done;
    // The recipe is read from the element before the attributes are removed below.
    IntrusivePtr<engine::Node> node = findOrBuild(parent, ElementRecipe(element, true), nullptr, true, done);
    // A caller applies the element next: what is done here is not done again.
    pugi::xml_node description = element;
    // findOrBuild defines the macros whether or not it ends with a node, so this attribute goes in
    // either case; "template" goes just when a template was handled.
    description.remove_attribute("macroses");
    if (done.templateFile)
        description.remove_attribute("template");
    return node;
}

void load_children(engine::Node* parent, const pugi::xml_node& element, int depth)
{
    loadChildren(parent, ElementRecipe::listEntry(Kind::children, element, false), depth);
}

void load_nonscissor_children(ScrollMenu* menu, const pugi::xml_node& element, int depth)
{
    loadNonscissorChildren(menu, ElementRecipe::listEntry(Kind::nonscissorChildren, element, false), depth);
}

void load_scrollmenu_items(ScrollMenu* menu, const pugi::xml_node& element, int depth)
{
    loadItems(menu, ElementRecipe::listEntry(Kind::items, element, true), depth);
}

IntrusivePtr<EventBase> load_event(const pugi::xml_node& element)
{
    // The element's name picks the kind of event.
    IntrusivePtr<EventBase> event = EventBase::create(element.name());
    if (!event)
        return nullptr;
    // All parameters are set before the first child element is handed over. Values are expanded,
    // names are used as written.
    for (pugi::xml_attribute param : element.attributes())
        event->setParam(param.name(), macros::parse(param.value()));
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element)
            event->loadXmlEntity(child.name(), child);
    return event;
}

}  // namespace xmlLoader
