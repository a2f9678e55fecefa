#pragma once
// Parsed description files by full path: a file is read and parsed once, however many nodes are built
// from it (a unit file for every unit of its kind, a template for every button). Forgotten when the file
// lookups change (search paths, resource root); a file written, removed or renamed through FileUtils is
// read again on its next request. The documents are never changed by their users.
#include <memory>
#include <string>

#include <pugixml.hpp>

namespace xmlLoader
{
struct ElementRecipe;
using SharedDocument = std::shared_ptr<const pugi::xml_document>;
// The root element of a cached document read into a recipe; holding it keeps the document alive.
using SharedRecipe = std::shared_ptr<const ElementRecipe>;

// The parsed file at `path` (looked up through the search paths), or null when it is missing or
// malformed (logged as loadDocument does, at every attempt). Holding the pointer keeps the document
// alive through a load that makes the cache forget it.
SharedDocument cachedDocument(const std::string& path);
// The recipe of the root element of cachedDocument(path), read on the first request (and again when the
// property names change); null as cachedDocument.
SharedRecipe cachedRecipe(const std::string& path);
// Forgets every parsed file.
void clearDocumentCache();
// Files parsed so far by the cache (for tests and benchmarks).
size_t documentCacheParses();
}  // namespace xmlLoader
