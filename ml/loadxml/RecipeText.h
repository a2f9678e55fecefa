#pragma once
// A value of a description as written, read once: whether it names macros decides whether each load
// expands it or uses it as it is.
#include <string>

#include "ml/loadxml/Macros.h"

namespace xmlLoader
{

struct RecipeText
{
    std::string raw;
    bool macros = false;

    RecipeText() = default;
    explicit RecipeText(std::string text) : raw(std::move(text)), macros(raw.find("##") != std::string::npos)
    {
    }

    bool empty() const { return raw.empty(); }
    // The value at this moment: `raw` itself when it names no macro, else its expansion, kept in `buffer`.
    const std::string& expanded(std::string& buffer) const
    {
        if (!macros)
            return raw;
        buffer = macros::parse(raw);
        return buffer;
    }
};

}  // namespace xmlLoader
