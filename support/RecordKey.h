#pragma once
// How record keys become element names. Keys are partly built from data (tower, hero, unit and
// achievement names), so not every key is a valid XML element name.
#include <string>

// The key itself when it is a plain name (a letter or "_", then letters, digits, "_", "." or "-") that
// does not start with "_x"; otherwise "_x" followed by the key's bytes in hexadecimal. Distinct keys
// always get distinct names, and every name can be written and read back.
std::string recordElementName(const std::string& key);
