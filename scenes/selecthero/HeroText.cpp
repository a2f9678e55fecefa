/*
 * Turns a hero's experience into a level caption, a progress bar and an experience text, each
 * written to a node found by path under the given root. HeroExp gives the level as a fractional
 * number: the whole part is the level, the rest the progress into the next. A missing node is
 * skipped.
 */
#include "scenes/selecthero/HeroText.h"

#include <cmath>

#include "game/unit/HeroExp.h"
#include "ml/Conversions.h"
#include "ml/NodeHelpers.h"
#include "ml/Text.h"

void HeroText::setLevel(engine::Node* root, const std::string& path, float exp)
{
    if (auto* label = getNodeByPath<Text>(root, path))
        label->setString("#level# " + toStr(static_cast<int>(HeroExp::shared().getLevel(exp))));
}

void HeroText::setExpBar(engine::Node* root, const std::string& path, float exp)
{
    engine::Node* bar = getNodeByPath(root, path);
    if (!bar)
        return;
    const HeroExp& heroes = HeroExp::shared();
    const float level = heroes.getLevel(exp);
    const bool last = static_cast<unsigned>(level) >= heroes.getMaxLevel();
    // Level 3.25 scales the bar to 0.25. At the last level the fraction no longer means progress,
    // so the bar is set full.
    bar->setScaleX(last ? 1.f : level - std::floor(level));
}

void HeroText::setExpText(engine::Node* root, const std::string& path, float exp)
{
    auto* label = getNodeByPath<Text>(root, path);
    if (!label)
        return;
    const HeroExp& heroes = HeroExp::shared();
    const unsigned level = static_cast<unsigned>(heroes.getLevel(exp));
    std::string text = toStr(static_cast<int>(exp));
    // The last level has no next threshold, so the experience stands alone there.
    if (level < heroes.getMaxLevel())
        text += " / " + toStr(static_cast<int>(heroes.getHeroLevelExtValue(level)));
    label->setString("#hero_exp# " + text);
}
