#pragma once
// Splitting text at a delimiter, appending the pieces to a container.
#include <list>
#include <set>
#include <string>
#include <vector>

// Nothing is added for an empty text; a trailing delimiter adds no empty piece, inner and leading
// ones do: "a,,b" gives a, "", b; ",a" gives "", a; "a,b," gives a, b.
void split(std::list<std::string>& out, const std::string& text, char delimiter);
void split(std::vector<std::string>& out, const std::string& text, char delimiter);
// Duplicates are dropped.
void split(std::set<std::string>& out, const std::string& text, char delimiter);
