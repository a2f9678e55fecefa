/*
 * Cuts a text at a delimiter and adds the pieces to a list, vector or set, after whatever the
 * container already holds. The three overloads share one loop and differ only in how they add a
 * piece, so the rule for empty pieces is the same for each.
 */
#include "ml/Split.h"

#include <string_view>

namespace
{
template <class Append>
void forEachPiece(std::string_view text, char delimiter, Append append)
{
    while (!text.empty())
    {
        size_t k = text.find(delimiter);
        if (k == std::string_view::npos)
        {
            append(text);
            return;
        }
        append(text.substr(0, k));
        // With "a,b," nothing is left after the second delimiter, so the loop ends without adding
        // an empty piece.
        text.remove_prefix(k + 1);
    }
}
}  // namespace

void split(std::list<std::string>& out, const std::string& text, char delimiter)
{
    forEachPiece(text, delimiter, [&out](std::string_view piece) { out.emplace_back(piece); });
}

void split(std::vector<std::string>& out, const std::string& text, char delimiter)
{
    forEachPiece(text, delimiter, [&out](std::string_view piece) { out.emplace_back(piece); });
}

void split(std::set<std::string>& out, const std::string& text, char delimiter)
{
    forEachPiece(text, delimiter, [&out](std::string_view piece) { out.emplace(piece); });
}
