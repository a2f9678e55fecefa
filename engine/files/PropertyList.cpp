/*
 * Turns the text of an XML property list into a Value tree, and such a tree back into text. For
 * reading, parse lets pugixml build the element tree, checks the root and hands its first child
 * element to a Reader, which descends recursively through readValue, readDict and readArray. The
 * first error ends the descent: the levels above return false in turn, while the Reader keeps the
 * message and the key path for the log line. parseMap and parseVector go through parseTop, which
 * also checks the kind of the top value. For writing, writeValue appends one element per value,
 * recursing the same way.
 */
#include "engine/files/PropertyList.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Log.h"

namespace engine
{

namespace
{

// Deeper nesting than any real document has; the limit keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 256;

// An explicit list of characters, so the answer does not depend on the locale as std::isspace
// would.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's characters, which must outlive it. Text made of blanks
// alone comes out empty.
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// All text and CDATA pieces of an element, joined.
std::string textOf(pugi::xml_node element)
{
    // An element can hold several pieces: the text a, a CDATA section with &, then the text b give
    // a&b. Child elements are passed over.
    std::string text;
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
    return text;
}

// Skips children that are not elements, such as the blank text that the parse flags keep in a dict
// holding nothing else. Without an element the result is a null node, which tests as false and
// ends the callers' loops.
pugi::xml_node firstElement(pugi::xml_node node)
{
    for (pugi::xml_node child : node.children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

pugi::xml_node nextElement(pugi::xml_node node)
{
    for (pugi::xml_node next = node.next_sibling(); next; next = next.next_sibling())
        if (next.type() == pugi::node_element)
            return next;
    return {};
}

// Holds the state of one descent. After a failure the path stays as it was for error(), so a
// second document needs a new Reader.
class Reader
{
public:
    // The top value has depth 0. On false, out keeps what it held before.
    bool readValue(pugi::xml_node element, int depth, Value& out);
    // What is wrong, with the key path where it was found.
    std::string error() const;

private:
    bool readDict(pugi::xml_node element, int depth, Value& out);
    bool readArray(pugi::xml_node element, int depth, Value& out);
    bool readInteger(pugi::xml_node element, Value& out);
    bool readReal(pugi::xml_node element, Value& out);
    bool fail(std::string what);

    // Dict keys and array indices from the top down to the value being read. An entry is pushed
    // before its value is read and popped once that succeeded.
    std::vector<std::string> _path;
    std::string _error;
};

// Returns false so that a caller can record the message and leave in one statement.
bool Reader::fail(std::string what)
{
    _error = std::move(what);
    return false;
}

// A bad integer under the key cost in the third entry of the array towers leaves towers, 2 and
// cost in the path, which gives "(at towers/2/cost)". An error in the top value itself has no
// path, and the message stands alone.
std::string Reader::error() const
{
    if (_path.empty())
        return _error;
    std::string where;
    for (const std::string& part : _path)
        where += (where.empty() ? "" : "/") + part;
    return _error + " (at " + where + ")";
}

bool Reader::readValue(pugi::xml_node element, int depth, Value& out)
{
    // Tested on entry because readDict and readArray call back here with depth + 1, and each level
    // takes stack. Depth 256 still passes, 257 fails.
    if (depth > kMaxDepth)
        return fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
    std::string_view name = element.name();
    if (name == "dict")
        return readDict(element, depth, out);
    if (name == "array")
        return readArray(element, depth, out);
    if (name == "string" || name == "date")
    {
        out = Value(textOf(element));
        return true;
    }
    if (name == "data")
    {
        // Base64 text is often wrapped over indented lines; without the blanks it is one unbroken
        // string. It is not decoded or checked here.
        std::string text = textOf(element);
        std::erase_if(text, isBlank);
        out = Value(std::move(text));
        return true;
    }
    if (name == "integer")
        return readInteger(element, out);
    if (name == "real")
        return readReal(element, out);
    if (name == "true" || name == "false")
    {
        out = Value(name == "true");
        return true;
    }
    return fail("unknown element <" + std::string(name) + ">");
}

bool Reader::readDict(pugi::xml_node element, int depth, Value& out)
{
    ValueMap map;
    for (pugi::xml_node key = firstElement(element); key; key = nextElement(key))
    {
        if (std::strcmp(key.name(), "key") != 0)
            return fail("<" + std::string(key.name()) + "> where a <key> was expected");
        std::string name = textOf(key);
        pugi::xml_node valueElement = nextElement(key);
        // Two keys in a row mean that the first has no value. Without this test the second would
        // be read as a value and reported as an unknown element, hiding the real cause.
        if (!valueElement || std::strcmp(valueElement.name(), "key") == 0)
            return fail("key [" + name + "] has no value");
        _path.push_back(name);
        Value value;
        // The return skips the pop below, so the failing key stays in the path for error().
        if (!readValue(valueElement, depth + 1, value))
            return false;
        _path.pop_back();
        // When a key occurs twice, the later value wins.
        map[name] = std::move(value);
        // Steps over the value, so that the loop goes on from there to the next key. Otherwise the
        // value element would be taken for a key.
        key = valueElement;
    }
    out = Value(std::move(map));
    return true;
}

bool Reader::readArray(pugi::xml_node element, int depth, Value& out)
{
    ValueVector vector;
    for (pugi::xml_node item = firstElement(element); item; item = nextElement(item))
    {
        // The size before the append is this item's index, counted from 0.
        _path.push_back(std::to_string(vector.size()));
        Value value;
        if (!readValue(item, depth + 1, value))
            return false;
        _path.pop_back();
        vector.push_back(std::move(value));
    }
    out = Value(std::move(vector));
    return true;
}

// The whole text, blanks around it aside, as a number.
template <class T>
bool parseWhole(const std::string& text, T& v)
{
    std::string_view digits = trimmed(text);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    // Both tests are needed: 12px converts to 12 without an error, but end stops at the p. Empty
    // text and numbers outside the range of T are reported through ec.
    return ec == std::errc() && end == digits.data() + digits.size();
}

bool Reader::readInteger(pugi::xml_node element, Value& out)
{
    std::string text = textOf(element);
    // Read as 64 bits first, so that a number too large for int can be told from malformed text:
    // 3000000000 becomes a double, 70 stays an int. A number beyond 64 bits fails.
    int64_t v = 0;
    if (!parseWhole(text, v))
        return fail("integer [" + text + "] is not a whole number");
    // Beyond the int range the value is kept approximately rather than wrapped.
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        out = Value(static_cast<double>(v));
    else
        out = Value(static_cast<int>(v));
    return true;
}

bool Reader::readReal(pugi::xml_node element, Value& out)
{
    std::string text = textOf(element);
    double v = 0.0;
    // from_chars expects a decimal point whatever the locale is, so files read the same on every
    // system.
    if (!parseWhole(text, v))
        return fail("real [" + text + "] is not a number");
    out = Value(v);
    return true;
}

// Appends exactly one element per value, which readDict and the array indices rely on. A new Value
// type needs a case here, or its key would be written with nothing after it.
void writeValue(pugi::xml_node parent, const Value& value)
{
    switch (value.getType())
    {
        case Value::Type::NONE:
            // Null needs an element too: a dict key must be followed by a value, and in an array
            // the later items would move up by one.
            parent.append_child("string");
            break;
        case Value::Type::BOOLEAN:
            parent.append_child(value.asBool() ? "true" : "false");
            break;
        case Value::Type::INTEGER:
            parent.append_child("integer").text().set(value.asString().c_str());
            break;
        case Value::Type::FLOAT:
        case Value::Type::DOUBLE:
            parent.append_child("real").text().set(value.asString().c_str());
            break;
        case Value::Type::STRING:
            parent.append_child("string").append_child(pugi::node_pcdata).set_value(value.asString().c_str());
            break;
        case Value::Type::VECTOR:
        {
            pugi::xml_node array = parent.append_child("array");
            for (const Value& item : value.asValueVector())
                writeValue(array, item);
            break;
        }
        case Value::Type::MAP:
        {
            pugi::xml_node dict = parent.append_child("dict");
            for (const auto& [key, item] : value.asValueMap())
            {
                // The value must come right after its key, as readDict pairs them by position
                // alone. The key is passed as plain text; pugixml escapes characters such as &
                // when saving.
                dict.append_child("key").append_child(pugi::node_pcdata).set_value(key.c_str());
                writeValue(dict, item);
            }
            break;
        }
    }
}

}  // namespace

bool PropertyList::parse(const void* data, size_t size, const std::string& source, Value& root)
{
    // Cleared first, so that the early returns leave root null whatever it held before.
    root = Value();
    pugi::xml_document document;
    // A string of blanks only is kept; blanks between elements are not.
    pugi::xml_parse_result parsed =
        document.load_buffer(data, size, pugi::parse_default | pugi::parse_ws_pcdata_single);
    if (!parsed)
    {
        log("PropertyList: malformed property list [%s]: %s at offset %lld", source.c_str(),
            parsed.description(), static_cast<long long>(parsed.offset));
        return false;
    }
    pugi::xml_node plist = document.document_element();
    // The name of a null node is an empty string, not a null pointer, so no separate test is
    // needed.
    if (std::strcmp(plist.name(), "plist") != 0)
    {
        log("PropertyList: malformed property list [%s]: root element is <%s>, expected <plist>",
            source.c_str(), plist.name());
        return false;
    }
    // Elements after the first one are not looked at.
    pugi::xml_node top = firstElement(plist);
    if (!top)
    {
        log("PropertyList: malformed property list [%s]: <plist> holds no value", source.c_str());
        return false;
    }
    Reader reader;
    Value value;
    if (!reader.readValue(top, 0, value))
    {
        log("PropertyList: malformed property list [%s]: %s", source.c_str(), reader.error().c_str());
        return false;
    }
    root = std::move(value);
    return true;
}

// The document's top value when it is of the expected kind; null, logged, otherwise.
static Value parseTop(const void* data, size_t size, const std::string& source, Value::Type type,
                      const char* element)
{
    Value root;
    if (!PropertyList::parse(data, size, source, root))
        return root;
    // An array where a dict is wanted is well formed and passes parse, so the kind is judged here.
    if (root.getType() != type)
    {
        log("PropertyList: property list [%s] does not hold %s at the top", source.c_str(), element);
        return Value();
    }
    return root;
}

ValueMap PropertyList::parseMap(const void* data, size_t size, const std::string& source)
{
    return parseTop(data, size, source, Value::Type::MAP, "a <dict>").asValueMap();
}

ValueVector PropertyList::parseVector(const void* data, size_t size, const std::string& source)
{
    return parseTop(data, size, source, Value::Type::VECTOR, "an <array>").asValueVector();
}

std::string PropertyList::write(const Value& root)
{
    pugi::xml_document document;
    // With a declaration in the document, pugixml does not add its own default one, which names no
    // encoding.
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node plist = document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    writeValue(plist, root);
    std::ostringstream out;
    document.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace engine
