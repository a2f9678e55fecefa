/*
 * Works out what calling a wave early pays: earlyCallMoneyMax looks up the top amount in the game
 * parameters, and earlyCallBonus shrinks it evenly as the countdown runs.
 */
#include "game/EarlyCall.h"

#include <algorithm>
#include <string>

#include <pugixml.hpp>

#include "ml/loadxml/XmlDocument.h"

namespace
{
const char* const kGameParams = "ini/gameparams.xml";
}  // namespace

int earlyCallMoneyMax()
{
    pugi::xml_document doc;
    if (xmlLoader::loadDocument(doc, kGameParams))
        for (pugi::xml_node param : xmlLoader::rootElement(doc).children())
            if (std::string(param.attribute("name").as_string("")) == "max_score_for_start_wave")
                return std::max(0, param.attribute("value").as_int(0));
    return 0;
}

int earlyCallBonus(int maxMoney, float elapsed, float duration)
{
    // Keeps a zero or tiny duration out of the division.
    if (duration <= 0.001f)
        return 0;
    // With at most 50 and 5 of 20 seconds gone, r is 0.25 and 37.5 is cut to 37.
    const float r = std::clamp(elapsed / duration, 0.f, 1.f);
    return static_cast<int>(static_cast<float>(maxMoney) * (1 - r));
}
