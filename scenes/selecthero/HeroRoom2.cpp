/*
 * Lists the heroes as items made from one template and opens a card for the hero whose button was
 * pressed. init() loads the layout, and buildList() then names each item by HeroExp::heroName(),
 * which the later lookups by path depend on. A press goes through get_callback_by_description() to
 * openHeroCard(), which schedules createCard() after kCardDelay. _opening guards the delay and
 * _card the time after it, so one card at most is on its way or open; onEnter() releases _card and
 * lets the next one open.
 */
#include "scenes/selecthero/HeroRoom2.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "game/unit/HeroExp.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/NodeHelpers.h"
#include "ml/Resources.h"
#include "ml/loadxml/xmlLoader.h"
#include "platform/PlatformServices.h"
#include "scenes/selecthero/HeroCard.h"
#include "scenes/selecthero/HeroText.h"
#include "scenes/tutorial/TutorialManager.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{
const char* const kDescription = "ini/heroroom2/layer.xml";
const char* const kHeroes = "window/heroes";
const char* const kHeroPrefix = "hero";
// How long the room waits for the rewarded video's answer.
const float kVideoWait = 10.f;
}  // namespace

HeroRoom2::HeroRoom2() = default;

HeroRoom2::~HeroRoom2() = default;

unsigned HeroRoom2::heroesCount()
{
    // A negative setting counts as 0; cast directly, -1 would become a huge unsigned number and
    // the loops over the heroes would run far past the end.
    return static_cast<unsigned>(std::max(0, Config::shared().get<int>("heroesCount")));
}

bool HeroRoom2::isAllowed(unsigned index)
{
    // Compared as signed numbers, so a negative limit allows no hero instead of nearly all of
    // them.
    return static_cast<int>(index) < Config::shared().get<int>("heroesAvailabled");
}

bool HeroRoom2::init()
{
    if (!MetaLayer::init())
        return false;
    setSounds(kSoundShopShow, kSoundShopHide);
    initBlockLayer("images/loading.png");
    load(kDescription);
    // Needs load() first: the item template, the positions and the node that takes the items come
    // from the description.
    buildList();
    setDisapparanceOnBackButton();
    return true;
}

void HeroRoom2::onEnter()
{
    MetaLayer::onEnter();
    fetchList();
    UserData::shared().write("heroroom_visited", true);
    // A card still held means the room is coming back from it. Releasing it is what makes
    // openHeroCard() accept presses again.
    if (_card)
    {
        runEvent("closecard");
        _card.reset();
        _cardNode.reset();
    }
    setVisible(kHeroes, true);
}

void HeroRoom2::appearance()
{
    MetaLayer::appearance();
    TutorialManager::shared().dispatch("heroroom_open");
}

NodeExt::Callback HeroRoom2::get_callback_by_description(const std::string& description)
{
    // Both buttons only open the card, nothing is bought here; -1 makes openHeroCard() find the
    // hero from the pressed button.
    if (description == "train" || description == "purchaseforgold")
        return [this](engine::Ref* sender) { openHeroCard(sender, -1); };
    if (description == "video:10xp")
        return [this](engine::Ref*)
        {
            // Blocked before the video is asked for, so that an answer arriving at once finds the
            // block it has to pop.
            pushBlockLayer(true, kVideoWait);
            // The counted reference keeps the room alive until the answer arrives, even if it was
            // closed meanwhile.
            IntrusivePtr<HeroRoom2> keep(this);
            platform::PlatformServices::shared().showRewardedVideo("heroroom", [keep](bool) { keep->popBlockLayer(); });
        };
    return LayerExt::get_callback_by_description(description);
}

void HeroRoom2::buildList()
{
    engine::Node* heroes = getChildByPath(kHeroes);
    TD_ASSERT(heroes && "heroes");
    const std::string file = getParamCollection().get("template_item");
    for (unsigned index = 0; index < heroesCount(); ++index)
    {
        const std::string name = HeroExp::heroName(index);
        IntrusivePtr<engine::Node> item;
        {
            // The item's buttons reach the room's callbacks.
            xmlLoader::macros::Temporal macros{{"heroname", name}, {"heronumber", toStr(index + 1)}};
            xmlLoader::bookDirectory(this);
            item = xmlLoader::load_node(file);
            xmlLoader::unbookDirectory(this);
        }
        if (!item)
        {
            engine::log("HeroRoom2: [%s] builds no hero item; %s is not listed", file.c_str(), name.c_str());
            continue;
        }
        // fetchList() finds the item by this name, and heroIndexOf() reads the hero's number from
        // it.
        item->setName(name);
        item->setPosition(strTo<engine::Point>(getParamCollection().get("position_" + name)));
        heroes->addChild(item.ptr());
    }
    fetchList();
}

void HeroRoom2::fetchList()
{
    for (unsigned index = 0; index < heroesCount(); ++index)
    {
        engine::Node* item = getChildByPath(std::string(kHeroes) + "/" + HeroExp::heroName(index));
        TD_ASSERT(item && "herocard");
        fetchHeroCard(item, index);
    }
}

void HeroRoom2::fetchHeroCard(engine::Node* item, unsigned index)
{
    HeroExp& heroes = HeroExp::shared();
    const std::string name = HeroExp::heroName(index);
    const bool owned = heroes.isHeroAvailabled(name);
    const bool priced = heroes.getPriceForUnlockHero(name) > 0;
    // A template may leave out any of these nodes; a missing one is skipped.
    auto show = [item](const char* path, bool on)
    {
        if (engine::Node* node = getNodeByPath(item, path))
            node->setVisible(on);
    };
    HeroText::setLevel(item, "level", heroes.getEXP(name));
    HeroText::setExpBar(item, "exp/fill", heroes.getEXP(name));
    // createCard() sets this flag when the hero's card is opened, so the label shows until then.
    // The key counts from 1: index 0 uses "newlabelhs1".
    show("new", !UserData::shared().get("newlabelhs" + toStr(index + 1), false));
    show("insquad", owned && isHeroSelected(index));
    show("lock", !owned);
    // Exactly one of the three buttons shows: train for an owned hero, purchase for one that has a
    // price and is allowed, locked for the rest.
    show("menu/train", owned);
    show("menu/purchaseforgold", !owned && priced && isAllowed(index));
    show("menu/locked", !owned && !(priced && isAllowed(index)));
}

bool HeroRoom2::isHeroSelected(unsigned index) const
{
    const std::vector<unsigned> squad = UserData::shared().hero_getSelected();
    return std::find(squad.begin(), squad.end(), index) != squad.end();
}

int HeroRoom2::heroIndexOf(engine::Node* button)
{
    // Climbs from the button to the nearest node named "hero" plus something more, so "hero3"
    // gives index 2. The item is met before the list node "heroes", which would match too; nodes
    // inside an item must not have such names.
    for (engine::Node* node = button; node; node = node->getParent())
    {
        const std::string& name = node->getName();
        if (name.compare(0, 4, kHeroPrefix) == 0 && name.size() > 4)
            return strToInt(name.substr(4)) - 1;
    }
    TD_ASSERT(0);
    return -1;
}

void HeroRoom2::openHeroCard(engine::Ref* sender, int index)
{
    // A second tap while the card is on its way opens no second card.
    if (_opening || _card)
        return;
    if (index == -1)
        index = heroIndexOf(dynamic_cast<engine::Node*>(sender));
    // Also catches the -1 of a failed search. _opening is not set yet, so the room goes on taking
    // presses.
    if (index < 0 || static_cast<unsigned>(index) >= heroesCount())
        return;
    _opening = true;
    _cardNode = getChildByPath(std::string(kHeroes) + "/" + HeroExp::heroName(static_cast<unsigned>(index)));
    runEvent("opencard");
    scheduleOnce([this, index](float) { createCard(static_cast<unsigned>(index)); }, kCardDelay, "opencard");
}

void HeroRoom2::createCard(unsigned index)
{
    // Cleared before the card is built: if that fails, the next press can try again.
    _opening = false;
    UserData::shared().write("newlabelhs" + toStr(index + 1), true);
    saveRecord();
    xmlLoader::bookDirectory(this);
    _card = HeroCard::create(this, index, _cardNode.ptr());
    xmlLoader::unbookDirectory(this);
    if (!_card)
        return;
    _card->setName(HeroExp::heroName(index));
    if (pushOnRunningScene(_card.ptr()))
        setVisible(kHeroes, false);
}
