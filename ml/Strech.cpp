/*
 * Reads a stretch rule from text and scales a node by it. strToStrech cuts the text into size,
 * mode and limits; strechNode divides the box by the node's content size, picks a scale for each
 * axis, bounds it and sets it. A node that is also a StrechKeeper is then handed the rule, so that
 * it can apply it again later. Unknown modes and limit keys are logged and do not stop the
 * reading.
 */
#include "ml/Strech.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/node/Node.h"
#include "ml/Log.h"
#include "ml/ParamCollection.h"
#include "ml/StrechKeeper.h"

namespace
{

std::optional<Strech::Mode> findMode(std::string_view text)
{
    struct Name
    {
        std::string_view name;
        Strech::Mode mode;
    };
    static constexpr Name kNames[] = {
        {"min", Strech::Mode::min}, {"max", Strech::Mode::max}, {"x", Strech::Mode::x},
        {"y", Strech::Mode::y},     {"xy", Strech::Mode::xy},
    };
    for (const Name& entry : kNames)
        if (text == entry.name)
            return entry.mode;
    return std::nullopt;
}

// The single-axis limits first, then "max" and "min" for both axes.
void readLimits(const std::string& text, Strech& strech, const std::string& whole)
{
    const ParamCollection params(text);
    // "max" and "min" must stay last: they write the X limit here, over any single-axis value, and
    // the lines below copy it to Y. With maxx 2 and max 1.5 both axes end at 1.5.
    const std::pair<const char*, float*> keys[] = {
        {"maxx", &strech.maxScaleX}, {"maxu", &strech.maxScaleY}, {"minx", &strech.minScaleX},
        {"miny", &strech.minScaleY}, {"max", &strech.maxScaleX},  {"min", &strech.minScaleX},
    };
    for (const auto& [key, limit] : keys)
        if (params.isExist(key))
            *limit = strToFloat(params.get(key));
    if (params.isExist("max"))
        strech.maxScaleY = strech.maxScaleX;
    if (params.isExist("min"))
        strech.minScaleY = strech.minScaleX;
    for (const auto& entry : params)
    {
        const std::string& key = entry.first;
        if (std::none_of(std::begin(keys), std::end(keys), [&key](const auto& k) { return key == k.first; }))
            log_once("strToStrech: unknown limit [%s] in [%s] (known: maxx, maxu, minx, miny, max, min)",
                     key.c_str(), whole.c_str());
    }
}

// The limits apply to the magnitude; the sign is the one the node had.
float limited(float scale, float sign, float largest, float smallest)
{
    float magnitude = std::fabs(scale);
    if (largest != Strech::kNoLimit)
        magnitude = std::min(magnitude, largest);
    // The lower limit is applied second and so wins when the two cross: magnitude 3 with largest 1
    // and smallest 2 gives 2.
    if (smallest != Strech::kNoLimit)
        magnitude = std::max(magnitude, smallest);
    return std::copysign(magnitude, sign);
}

}  // namespace

Strech::Mode strToStrechMode(const std::string& text)
{
    std::optional<Strech::Mode> mode = findMode(text);
    if (!mode && !text.empty())
        log_once("strToStrechMode: unknown mode [%s] (known: min, max, x, y, xy), none is used",
                 text.c_str());
    return mode.value_or(Strech::Mode::none);
}

Strech strToStrech(const std::string& text)
{
    Strech strech;
    const std::string_view view = text;
    const size_t lb = view.rfind('[');
    const size_t rb = view.rfind(']');
    // Limits contain colons of their own, so the search for the one between size and mode starts
    // before the bracket. In "200x100:min[max:1.5]" the bracket is at 11 and the search runs back
    // from 10 to the colon at 7. A bracket at 0 is handled apart, because lb - 1 would wrap round
    // and search the whole text.
    const size_t separator = lb == std::string_view::npos ? view.rfind(':')
                             : lb == 0                    ? std::string_view::npos
                                                          : view.rfind(':', lb - 1);
    std::string_view sizeText;
    std::string_view modeText;
    if (separator != std::string_view::npos)
    {
        sizeText = view.substr(0, separator);
        // Without a bracket lb is npos, which as a length takes the rest of the text. In the
        // example above the length is 11 - 7 - 1 = 3, "min".
        modeText = view.substr(separator + 1, lb == std::string_view::npos ? lb : lb - separator - 1);
    }
    if (lb != std::string_view::npos)
    {
        // When the "]" is missing or stands before the "[", the limits run to the end of the text.
        const size_t end = rb == std::string_view::npos || rb < lb ? view.size() : rb;
        readLimits(text.substr(lb + 1, end - lb - 1), strech, text);
    }
    strech.size = strToSize(std::string(sizeText));
    // findMode is called rather than strToStrechMode, so that a bad mode gives a single message
    // showing the whole rule.
    std::optional<Strech::Mode> mode = findMode(modeText);
    if (!mode && !text.empty())
        log_once("strToStrech: [%s] has no valid mode (size:min, max, x, y or xy), none is used",
                 text.c_str());
    strech.mode = mode.value_or(Strech::Mode::none);
    return strech;
}

void strechNode(engine::Node* node, const Strech& strech)
{
    if (!node)
        return;
    const engine::Size& content = node->getContentSize();
    // Besides guarding the divisions below, this returns before keepStrech, so a keeper is not
    // told of the rule in these cases.
    if (content.width == 0 || content.height == 0 || strech.size.width == 0 || strech.size.height == 0)
        return;
    const float sx = strech.size.width / content.width;
    const float sy = strech.size.height / content.height;
    const float oldX = node->getScaleX();
    const float oldY = node->getScaleY();
    float scaleX = oldX;
    float scaleY = oldY;
    // Content of 100x50 in a box of 200x200 has the ratios 2 and 4: min scales both axes by 2 and
    // stays inside the box, max scales both by 4 and covers it.
    switch (strech.mode)
    {
        case Strech::Mode::min:
            scaleX = scaleY = std::min(sx, sy);
            break;
        case Strech::Mode::max:
            scaleX = scaleY = std::max(sx, sy);
            break;
        case Strech::Mode::x:
            scaleX = sx;
            break;
        case Strech::Mode::y:
            scaleY = sy;
            break;
        case Strech::Mode::xy:
            scaleX = sx;
            scaleY = sy;
            break;
        case Strech::Mode::none:
            break;
    }
    // An axis the mode leaves alone still passes through the limits with its old scale: mode none
    // with a largest scale of 1.5 brings a scale of 2 down to 1.5.
    node->setScaleX(limited(scaleX, oldX, strech.maxScaleX, strech.minScaleX));
    node->setScaleY(limited(scaleY, oldY, strech.maxScaleY, strech.minScaleY));
    if (auto* keeper = dynamic_cast<StrechKeeper*>(node))
        keeper->keepStrech(strech);
}
