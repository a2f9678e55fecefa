#include "ml/Strech.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/node/Node.h"
#include "ml/Log.h"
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

// The limits "key:value,key:value"; the single-axis keys first, then "max" and "min" for both axes.
void readLimits(std::string_view params, Strech& strech, const std::string& whole)
{
    float* const singles[] = {&strech.maxScaleX, &strech.maxScaleY, &strech.minScaleX, &strech.minScaleY};
    static constexpr std::string_view kSingleKeys[] = {"maxx", "maxu", "minx", "miny"};
    std::optional<float> both[2];
    while (!params.empty())
    {
        size_t comma = params.find(',');
        std::string_view item = params.substr(0, comma);
        params = comma == std::string_view::npos ? std::string_view() : params.substr(comma + 1);
        size_t colon = item.find(':');
        std::string_view key = item.substr(0, colon);
        std::string value(colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1));
        std::replace(value.begin(), value.end(), '\x01', ',');
        if (key.empty())
            continue;
        auto single = std::find(std::begin(kSingleKeys), std::end(kSingleKeys), key);
        if (single != std::end(kSingleKeys))
            *singles[single - std::begin(kSingleKeys)] = strToFloat(value);
        else if (key == "max" || key == "min")
            both[key == "min"] = strToFloat(value);
        else
            log_once("strToStrech: unknown limit [%.*s] in [%s] (known: maxx, maxu, minx, miny, max, min)",
                     static_cast<int>(key.size()), key.data(), whole.c_str());
    }
    if (both[0])
        strech.maxScaleX = strech.maxScaleY = *both[0];
    if (both[1])
        strech.minScaleX = strech.minScaleY = *both[1];
}

// The limits apply to the magnitude; the sign is the one the node had.
float limited(float scale, float sign, float largest, float smallest)
{
    float magnitude = std::fabs(scale);
    if (largest != Strech::kNoLimit)
        magnitude = std::min(magnitude, largest);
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
    const size_t separator = lb == std::string_view::npos ? view.rfind(':')
                             : lb == 0                    ? std::string_view::npos
                                                          : view.rfind(':', lb - 1);
    std::string_view sizeText;
    std::string_view modeText;
    if (separator != std::string_view::npos)
    {
        sizeText = view.substr(0, separator);
        modeText = view.substr(separator + 1, lb == std::string_view::npos ? lb : lb - separator - 1);
    }
    if (lb != std::string_view::npos)
    {
        const size_t end = rb == std::string_view::npos || rb < lb ? view.size() : rb;
        readLimits(view.substr(lb + 1, end - lb - 1), strech, text);
    }
    strech.size = strToSize(std::string(sizeText));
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
    if (content.width == 0 || content.height == 0 || strech.size.width == 0 || strech.size.height == 0)
        return;
    const float sx = strech.size.width / content.width;
    const float sy = strech.size.height / content.height;
    const float oldX = node->getScaleX();
    const float oldY = node->getScaleY();
    float scaleX = oldX;
    float scaleY = oldY;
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
    node->setScaleX(limited(scaleX, oldX, strech.maxScaleX, strech.minScaleX));
    node->setScaleY(limited(scaleY, oldY, strech.maxScaleY, strech.minScaleY));
    if (auto* keeper = dynamic_cast<StrechKeeper*>(node))
        keeper->keepStrech(strech);
}
