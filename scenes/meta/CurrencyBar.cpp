/*
 * Shows the player's balances and keeps them current through ScoreCounter's observers. init
 * subscribes once for each row of kShown, and show writes a changed amount into the label of that
 * kind. ensure and remove manage the bar by its name in the scene.
 */
#include "scenes/meta/CurrencyBar.h"

#include "engine/node/Scene.h"
#include "ml/Conversions.h"
#include "ml/Text.h"
#include "support/ScoreCounter.h"

namespace
{
const char* const kDescription = "ini/meta/currency.xml";

struct Shown
{
    unsigned kind;
    const char* label;
};
const Shown kShown[] = {
    {kMoneyGold, "bar/gold/value"},
    {kMoneyFuel, "bar/fuel/value"},
    {kMoneyTickets, "bar/tickets/value"},
};
}  // namespace

CurrencyBar::CurrencyBar() = default;

CurrencyBar::~CurrencyBar()
{
    // The observers' callbacks hold a bare this, so they must be gone before the bar is.
    for (const Shown& shown : kShown)
        ScoreCounter::shared().observer(shown.kind).remove(getID());
}

bool CurrencyBar::init()
{
    if (!LayerExt::init())
        return false;
    load(kDescription);
    setName(kName);
    for (const Shown& shown : kShown)
    {
        const unsigned kind = shown.kind;
        ScoreCounter::shared().observer(kind).add(getID(), [this, kind](int amount) { show(kind, amount); });
        // Fills the label at once, without waiting for the first change.
        show(kind, ScoreCounter::shared().getMoney(kind));
    }
    return true;
}

void CurrencyBar::show(unsigned kind, int amount)
{
    for (const Shown& shown : kShown)
        if (shown.kind == kind)
            if (auto* label = dynamic_cast<Text*>(getChildByPath(shown.label)))
                label->setString(toStr(amount));
}

bool CurrencyBar::ensure(engine::Scene* scene)
{
    // False also covers a null scene; MetaLayer uses the result to decide who removes the bar.
    if (!scene || scene->getChildByName(kName))
        return false;
    IntrusivePtr<CurrencyBar> bar = create();
    if (!bar)
        return false;
    scene->addChild(bar.ptr(), kZOrder);
    return true;
}

void CurrencyBar::remove(engine::Scene* scene)
{
    if (scene)
        scene->removeChildByName(kName);
}
