/*
 * Sets up a battle with a borrowed hero by writing its squad entry and experience into shared
 * state just long enough for the heroes to be created. tryHero is the centre: it makes a driver,
 * lets setHero write GameBoard::heroesOnLevel and HeroExp, builds the heroes by a restart or
 * createHeroes, and has restoreHero write the experience back. That order must hold, or the heroes
 * would be built from the wrong values. The driver then stays on the scene as the mark of a
 * running test drive until the statistics window reports the end of the battle.
 */
#include "scenes/gamegs/HeroTestDrive.h"

#include "engine/base/Assert.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "game/gameboard.h"
#include "game/unit/HeroExp.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Text.h"
#include "ml/loadxml/Macros.h"
#include "scenes/gamegs/GameLayer.h"
#include "scenes/gamegs/GameScene.h"
#include "support/ScoreCounter.h"
#include "support/UserData.h"

namespace
{
// Does not own the driver: init publishes it and the destructor withdraws it, while references
// held elsewhere keep the driver alive.
HeroTestDriver* HeroTestDriver_instance = nullptr;

const char* const kDescription = "ini/gamescene/hero_testdrive.xml";

// "hero2" is the hero of selection index 1.
int heroIndex(const std::string& name)
{
    // The number starts at the first digit and counts from 1: "hero12" gives 12 - 1 = 11. A name
    // without digits gives -1, which setHero takes as no hero.
    const size_t digits = name.find_first_of("0123456789");
    return digits == std::string::npos ? -1 : strTo<int>(name.substr(digits)) - 1;
}
}  // namespace

HeroTestDriver* HeroTestDriver_getInstance()
{
    return HeroTestDriver_instance;
}

HeroTestDriver::HeroTestDriver() = default;

HeroTestDriver::~HeroTestDriver()
{
    // The comparison keeps a driver whose init failed from clearing the pointer of another one.
    if (HeroTestDriver_instance == this)
        HeroTestDriver_instance = nullptr;
}

bool HeroTestDriver::init(const std::string& heroName)
{
    TD_ASSERT(HeroTestDriver_instance == nullptr);
    if (!engine::Node::init())
        return false;
    // Published only once the node is initialised, so a driver that failed to start is never found
    // by others.
    HeroTestDriver_instance = this;
    _heroName = heroName;
    setName("herotestdriver");
    return true;
}

void HeroTestDriver::setHero()
{
    const int index = heroIndex(_heroName);
    GameBoard::heroesOnLevel.clear();
    if (index >= 0)
        GameBoard::heroesOnLevel.push_back(static_cast<unsigned>(index));
    HeroExp& experience = HeroExp::shared();
    // The player's value must be read before the next line overwrites it. A second setHero without
    // restoreHero between would save the test value as the player's own.
    _savedExp = experience.getEXP(_heroName);
    experience.setEXP(_heroName, experience.getHeroLevelExtValue(kTestLevelThreshold), false);
}

void HeroTestDriver::restoreHero()
{
    GameBoard::heroesOnLevel.clear();
    HeroExp::shared().setEXP(_heroName, _savedExp, true);
    UserData::shared().save();
}

void HeroTestDriver::onLevelFinished(GameScene* scene, bool victory)
{
    // When the scene held the last reference, this destroys the driver, and its destructor opens
    // the way for the next test drive.
    removeFromParent();
}

HeroTestDriveLayer::HeroTestDriveLayer() = default;

HeroTestDriveLayer::~HeroTestDriveLayer() = default;

bool HeroTestDriveLayer::init(GameScene* scene, const std::string& heroName, bool restartMode)
{
    if (!LayerExt::init())
        return false;
    _scene = scene;
    _heroName = heroName;
    _restartMode = restartMode;
    setName("herotestdrive");
    initBlockLayer("images/loading.png");
    // The macro exists only around the load: the description can use it, and later descriptions do
    // not see it.
    xmlLoader::macros::set("heroname", heroName);
    load(kDescription);
    xmlLoader::macros::erase("heroname");
    // Can be read only after load, since loadXmlEntity fills _heroParams from the description. An
    // empty text leaves the button's own label.
    const std::string text = _heroParams.get("try_text");
    if (!text.empty())
        if (auto* label = dynamic_cast<Text*>(getChildByPath(_params.get("pathto_button_text", "menu/try/button/text"))))
            label->setString(text);
    setDisapparanceOnBackButton();
    return true;
}

bool HeroTestDriveLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "params")
        return LayerExt::loadXmlEntity(tag, element);
    // Inside "params" only the element named after this hero counts, and its attributes become
    // _heroParams. Without such an element they stay empty and the defaults at the places of use
    // apply.
    if (pugi::xml_node hero = element.child(_heroName.c_str()))
        for (pugi::xml_attribute attribute : hero.attributes())
            _heroParams.set(attribute.name(), attribute.value());
    return true;
}

NodeExt::Callback HeroTestDriveLayer::get_callback_by_description(const std::string& description)
{
    if (description == "try")
        return [this](engine::Ref*) { tryHero(); };
    if (description == "close" || description == "close_track")
        return [this](engine::Ref*) { close(); };
    return LayerExt::get_callback_by_description(description);
}

void HeroTestDriveLayer::tryHero()
{
    // Leaving the parent may drop the last reference, and the members are still needed below.
    IntrusivePtr<HeroTestDriveLayer> keep(this);
    removeFromParent();
    if (!_scene || HeroTestDriver_getInstance())
        return;
    IntrusivePtr<HeroTestDriver> driver = HeroTestDriver::create(_heroName);
    driver->setHero();
    if (_restartMode)
    {
        // The fuel is put back after the restart, so the test drive costs none: with 7 before, it
        // is 7 again whatever the restart took.
        const int fuel = ScoreCounter::shared().getMoney(kMoneyFuel);
        _scene->restartLevel();
        ScoreCounter::shared().setMoney(kMoneyFuel, fuel, true);
    }
    else if (GameLayer* layer = _scene->getGameLayer())
        layer->getGameBoard()->createHeroes();
    // Must follow the creation of the heroes, which need the lent experience, and it leaves the
    // saved record with the player's own.
    driver->restoreHero();
    _scene->addChild(driver);
    if (GameLayer* layer = _scene->getGameLayer())
    {
        WaveGenerator& waves = layer->getGameBoard()->getWaveGenerator();
        // The rate is scaled, not replaced: a rate of 2 with "creeps_rate" 0.5 becomes 1, and a
        // missing parameter leaves it as it is. The layer is asked for again above because the
        // restart may have changed it.
        waves.setUnitsRate(waves.getUnitsRate() * strTo<float>(_heroParams.get("creeps_rate", "1")));
    }
}

void HeroTestDriveLayer::close()
{
    IntrusivePtr<HeroTestDriveLayer> keep(this);
    removeFromParent();
    // In restart mode the battle behind the layer is already lost, so refusing the offer still has
    // to play the level again.
    if (_restartMode && _scene)
        _scene->restartLevel();
}

bool HeroTestDriveLayer::didLaunched(GameScene* scene)
{
    if (!scene || scene->getLevelIndex() < Config::shared().get<int>("minLevelHero"))
        return false;
    const std::string hero = HeroExp::shared().getHeroOnTestDrive();
    if (hero.empty())
        return false;
    IntrusivePtr<HeroTestDriveLayer> layer = HeroTestDriveLayer::create(scene, hero, true);
    auto* running = dynamic_cast<SmartScene*>(engine::Director::getInstance()->getRunningScene());
    if (!layer || !running)
        return false;
    UserData::shared().write("HeroTestDriveCountLaunched" + hero, true);
    UserData::shared().requestSave();
    running->pushLayer(layer.ptr(), true);
    // The hero leaves the queue only after the layer was pushed; each earlier return keeps it
    // there for another offer.
    HeroExp::shared().popHeroOnTestDrive();
    return true;
}

void HeroTestDriveLayer::onLevelStatisticLayerDidShowed(GameScene* scene, bool victory)
{
    if (HeroTestDriver* driver = HeroTestDriver_getInstance())
        driver->onLevelFinished(scene, victory);
}
