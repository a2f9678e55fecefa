/*
 * Decides when a wave starts whether a gift is due, shows it in a window and hands it over on
 * request. The static functions need no window: showIfDue reads the places, compares the due one
 * with the wave and only then creates the window, whose init loads the awards and picks one by the
 * saved counter. That counter selects both the place and the award, and getGift moves it on.
 */
#include "scenes/rewards/UserGifts.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "ml/Config.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Conversions.h"
#include "ml/Resources.h"
#include "ml/loadxml/XmlDocument.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{
bool giftsOn()
{
    return Config::shared().get<bool>("useUsersGift") && engine::FileUtils::getInstance()->isFileExist(UserGifts::kDescription);
}
}  // namespace

UserGifts::UserGifts() = default;

UserGifts::~UserGifts() = default;

bool UserGifts::init()
{
    if (!giftsOn() || !MetaLayer::init())
        return false;
    load(kDescription);
    // Without gifts there is no position in the sequence to take one from.
    if (_awards.empty())
    {
        engine::log("%s: no awards; no gift is shown", kDescription);
        return false;
    }
    auto* bonus = dynamic_cast<AwardBonus*>(_awards[dueIndex()].ptr());
    if (!bonus)
    {
        engine::log("%s: the gift at position %zu is no bonus award; no gift is shown", kDescription, dueIndex());
        return false;
    }
    const std::string gifts = getParamCollection().get("pathto_gifts", "gifts");
    setVisible(gifts + "/" + toStr(bonus->getBonusIndex()), true);
    setVisible(gifts + "/count", bonus->getCount() > 1);
    setText(gifts + "/count", "x" + toStr(bonus->getCount()));
    AudioEngine::shared().playEffect(kSoundTada, false, 0.f);
    return true;
}

size_t UserGifts::dueIndex() const
{
    // A negative counter is read as 0. With three awards, a counter of 5 gives position 2.
    const int counter = std::max(0, UserData::shared().get(kCounterKey, 0));
    return static_cast<size_t>(counter) % _awards.size();
}

bool UserGifts::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag == "awards")
        _awards = Award::buildList(element, kDescription);
    else if (tag != "levels")
        return MetaLayer::loadXmlEntity(tag, element);
    return true;
}

NodeExt::Callback UserGifts::get_callback_by_description(const std::string& description)
{
    if (description == "get_gift")
        return [this](engine::Ref*) { getGift(); };
    return LayerExt::get_callback_by_description(description);
}

void UserGifts::getGift()
{
    // A second press, for instance while the window is closing, must not hand over the next award
    // or count twice.
    if (_given)
        return;
    _given = true;
    UserData& record = UserData::shared();
    // The award is taken before the counter is raised, since dueIndex reads the counter; the other
    // way round the player would get the gift after the one shown.
    _awards[dueIndex()]->get();
    record.write(kCounterKey, record.get(kCounterKey, 0) + 1);
    saveRecord();
    disappearance();
}

std::vector<UserGifts::Place> UserGifts::places()
{
    std::vector<Place> result;
    pugi::xml_document doc;
    if (!giftsOn())
        return result;
    if (!xmlLoader::loadDocument(doc, kDescription))
    {
        engine::log("%s: cannot be read; no gift places", kDescription);
        return result;
    }
    for (pugi::xml_node place : xmlLoader::rootElement(doc).child("levels").children())
        if (place.type() == pugi::node_element)
            result.push_back(Place{place.attribute("level").as_int(-1), place.attribute("wave").as_int(-1)});
    return result;
}

bool UserGifts::isGiftWave(int level, int wave)
{
    for (const Place& place : places())
        if (place.level == level && place.wave == wave)
            return true;
    return false;
}

bool UserGifts::isDue(const std::vector<Place>& places, int level, int wave)
{
    if (places.empty())
        return wave == 0;
    const int counter = UserData::shared().get(kCounterKey, 0);
    // Once the last place is used no further gift comes, although the awards themselves would
    // start over.
    if (counter < 0 || counter >= static_cast<int>(places.size()))
        return false;
    // Only the place at the counter is compared. With places (2, 0) and (4, 3) and a counter of 1,
    // just level 4, wave 3 matches. A gift not taken leaves the counter alone, so the later places
    // wait.
    const Place& next = places[static_cast<size_t>(counter)];
    return next.level == level && next.wave == wave;
}

bool UserGifts::showIfDue(int level, int wave)
{
    // giftsOn has to be asked first: with the gifts off places() is empty, and isDue takes an
    // empty list to mean a gift at every wave 0.
    if (!giftsOn() || !isDue(places(), level, wave))
        return false;
    IntrusivePtr<UserGifts> window = create();
    return window && pushOnRunningScene(window.ptr());
}
