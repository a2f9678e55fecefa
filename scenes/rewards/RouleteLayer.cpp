#include "scenes/rewards/RouleteLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/action/FiniteTimeAction.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/director/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/files/FileUtils.h"
#include "ml/Audio/AudioEngine.h"
#include "ml/Config.h"
#include "ml/Conversions.h"
#include "ml/Geometry.h"
#include "ml/Resources.h"
#include "ml/loadxml/xmlLoader.h"
#include "ml/loadxml/xmlLoaderActions.h"
#include "platform/PlatformServices.h"
#include "support/ScoreCounter.h"
#include "support/Wallet.h"

namespace
{
const char* const kDescription = "ini/roulete/layer.xml";
const char* const kFolder = "ini/roulete/";
const char* const kSpinAction = "ini/roulete/spin_action.xml";
// Whole turns before the wheel slows down onto the prize.
const float kTurns = 720.f;

float normalised(float degrees)
{
    float r = std::fmod(degrees, 360.f);
    return r < 0 ? r + 360.f : r;
}

std::string awardStem(int type)
{
    switch (type)
    {
    case Award::kScore:
        return "award_crystals";
    case Award::kTowerUpgrade:
        return "award_towerpoint";
    case Award::kHeroPoint:
        return "award_heropoint";
    default:
        return "";
    }
}
}  // namespace

RouleteLayer::RouleteLayer() = default;

RouleteLayer::~RouleteLayer() = default;

std::string RouleteLayer::sectorFile(int type)
{
    const std::string stem = awardStem(type);
    return stem.empty() ? stem : kFolder + stem + ".xml";
}

bool RouleteLayer::init()
{
    if (!MetaLayer::init())
        return false;
    load(kDescription);
    setDisapparanceOnBackButton();
    buildWheel();
    runEvent("onenter");
    return true;
}

bool RouleteLayer::loadXmlEntity(const std::string& tag, const pugi::xml_node& element)
{
    if (tag != "wheel")
        return MetaLayer::loadXmlEntity(tag, element);
    _radius = element.attribute("radius").as_float(0.f);
    _velocity = element.attribute("velocity").as_float(0.f);
    _damping = element.attribute("damping").as_float(0.f);
    for (pugi::xml_node child : element.child("awards").children())
    {
        IntrusivePtr<Award> award = Award::build(child, kDescription);
        if (!award)
            continue;
        // A prize the wheel cannot picture is left off it.
        if (sectorFile(award->type()).empty())
        {
            engine::log("%s: prize [%s] has no sector picture; it is left off the wheel", kDescription,
                        child.path().c_str());
            continue;
        }
        _awards.push_back(award);
        _probabilities.push_back(std::max(0, child.attribute("probability").as_int(0)));
    }
    return true;
}

NodeExt::Callback RouleteLayer::get_callback_by_description(const std::string& description)
{
    if (description == "spin")
        return [this](engine::Ref*) { spin(); };
    if (description == "get")
        return [this](engine::Ref*) { getAward(); };
    if (description == "not_enought_ok")
        return [this](engine::Ref*) { closeNotEnought(); };
    if (description == "close")
        return [this](engine::Ref*) { disappearance(); };
    return LayerExt::get_callback_by_description(description);
}

void RouleteLayer::setAwardMacros(const Award& award, xmlLoader::macros::Temporal::Pairs& macros)
{
    if (auto* score = dynamic_cast<const AwardScore*>(&award))
    {
        macros.emplace_back("score", score->getScoreName());
        macros.emplace_back("count", toStr(score->getCount()));
    }
    else if (auto* tower = dynamic_cast<const AwardTowerUpgrade*>(&award))
        macros.emplace_back("towername", tower->getTowerName());
    else if (auto* points = dynamic_cast<const AwardHeroPoint*>(&award))
        macros.emplace_back("count", toStr(points->getCount()));
}

void RouleteLayer::buildWheel()
{
    engine::Node* wheel = getWheel();
    if (!wheel)
    {
        engine::log("%s: no node [%s]; the wheel shows no prizes", kDescription, wheelPath().c_str());
        return;
    }
    const int count = static_cast<int>(_awards.size());
    std::vector<engine::Point> points;
    computePointsByRadius(points, _radius, count, -90.f);
    for (int i = 0; i < count; ++i)
    {
        xmlLoader::macros::Temporal::Pairs macros;
        setAwardMacros(*_awards[static_cast<size_t>(i)], macros);
        IntrusivePtr<engine::Node> sector;
        {
            xmlLoader::macros::Temporal set(macros);
            sector = xmlLoader::load_node(sectorFile(_awards[static_cast<size_t>(i)]->type()));
        }
        if (!sector)
            continue;
        sector->setName("sector" + toStr(i));
        sector->setPosition(points[static_cast<size_t>(i)]);
        sector->setRotation(-360.f / count * i);
        wheel->addChild(sector.ptr());
    }
}

std::string RouleteLayer::wheelPath()
{
    return getParamCollection().get("pathto_wheel", "wheel");
}

engine::Node* RouleteLayer::getWheel()
{
    return getChildByPath(wheelPath());
}

float RouleteLayer::restingRotation(int index)
{
    const float pointer = strToFloat(getParamCollection().get("pointer_angle", "-90"));
    const float sector = -90.f + 360.f / static_cast<float>(_awards.size()) * static_cast<float>(index);
    return normalised(sector - pointer);
}

int RouleteLayer::generateAward() const
{
    long total = 0;
    for (size_t j = 0; j < _awards.size(); ++j)
        if (_awards[j])
            total += _probabilities[j];
    if (total <= 0)
        return -1;
    long draw = engine::Random48::global().next31() % total;
    for (size_t j = 0; j < _awards.size(); ++j)
    {
        if (!_awards[j])
            continue;
        if (draw < _probabilities[j])
            return static_cast<int>(j);
        draw -= _probabilities[j];
    }
    return -1;
}

bool RouleteLayer::spin()
{
    engine::Node* wheel = getWheel();
    if (_spinning || _chosen >= 0 || !wheel)
        return false;
    if (ScoreCounter::shared().getMoney(kMoneyTickets) < kSpinPrice)
    {
        showNotEnoughtMessage();
        return false;
    }
    const int chosen = generateAward();
    if (chosen < 0)
    {
        say("roulete_empty");
        return false;
    }
    if (!payMoney(kMoneyTickets, kSpinPrice, "roulete"))
        return false;
    _spinning = true;
    _chosen = chosen;
    const float angle = kTurns + normalised(restingRotation(chosen) - wheel->getRotation());
    IntrusivePtr<engine::Action> action;
    {
        xmlLoader::macros::Temporal macros{{"angle", toStr(static_cast<int>(std::lround(angle)))},
                                           {"angleTime", toStr(static_cast<int>(std::lround(angle)) / 180)},
                                           {"loopTime", "2.0"}};
        action = xmlLoader::load_action_from_file(kSpinAction);
    }
    auto* timed = dynamic_cast<engine::FiniteTimeAction*>(action.ptr());
    const float duration = timed ? timed->getDuration() : 0.f;
    if (timed)
        wheel->runAction(timed);
    scheduleOnce([this](float) { stop(); }, duration, "stop");
    scheduleTicks(duration);
    runEvent("onspin");
    return true;
}

std::vector<float> RouleteLayer::tickTimes(float duration)
{
    std::vector<float> times;
    const int n = static_cast<int>(duration * 180.f / 45.f) - 2;
    if (n <= 0)
        return times;
    // With a single tick there is no middle to measure from.
    const int h = n / 2;
    const float base = duration / static_cast<float>(n);
    float at = 0.f;
    for (int k = 0; k < n; ++k)
    {
        const float from = h > 0 ? std::abs(static_cast<float>(k - h)) / static_cast<float>(h) : 0.f;
        at += (from * from * from * 1.4f + 0.5f) * base;
        if (at >= duration)
            break;
        times.push_back(at);
    }
    return times;
}

void RouleteLayer::scheduleTicks(float duration)
{
    const std::vector<float> times = tickTimes(duration);
    for (size_t k = 0; k < times.size(); ++k)
        scheduleOnce([](float) { AudioEngine::shared().playEffect(kSoundRouletteTick, false, 0.f); }, times[k],
                     "tick" + toStr(static_cast<int>(k)));
}

void RouleteLayer::stop()
{
    if (!_spinning)
        return;
    _spinning = false;
    runEvent("onstop");
    showCongratulationMessage();
}

void RouleteLayer::showCongratulationMessage()
{
    if (_chosen < 0)
        return;
    const Award& award = *_awards[static_cast<size_t>(_chosen)];
    xmlLoader::macros::Temporal::Pairs macros{
        {"path_to_award_icon", kFolder + std::string("congratulation_") + awardStem(award.type()) + ".xml"}};
    setAwardMacros(award, macros);
    {
        xmlLoader::macros::Temporal set(macros);
        xmlLoader::bookDirectory(this);
        _congratulation = xmlLoader::load_node<LayerExt>(kFolder + std::string("congratulation.xml"));
        xmlLoader::unbookDirectory(this);
    }
    AudioEngine::shared().playEffect(kSoundTada, false, 0.f);
    if (!_congratulation || !pushOnRunningScene(_congratulation.ptr()))
        return;
    _congratulation->runEvent("onenter");
    // The back key takes the prize too: the window has no other way out.
    auto* back = engine::EventListenerKeyboard::create();
    back->onKeyReleased = [this](engine::EventKeyboard::KeyCode key, engine::Event* event)
    {
        if (key != engine::EventKeyboard::KeyCode::KEY_ESCAPE && key != engine::EventKeyboard::KeyCode::KEY_BACK)
            return;
        // The wheel below runs again at once: the same key must not close it too.
        event->stopPropagation();
        getAward();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        back, _congratulation.ptr());
}

void RouleteLayer::getAward()
{
    if (_spinning || _chosen < 0)
        return;
    const int index = _chosen;
    _chosen = -1;
    _awards[static_cast<size_t>(index)]->get();
    _awards[static_cast<size_t>(index)].reset();
    _probabilities[static_cast<size_t>(index)] = 0;
    removeSector(index);
    saveRecord();
    runEvent("onrecv");
    if (_congratulation && !_congratulation->runEvent("onexit"))
        _congratulation->removeFromParent();
    _congratulation.reset();
    if (Config::shared().get<bool>("useAds"))
        platform::PlatformServices::shared().showRewardedVideo("roulete", [](bool) {});
}

void RouleteLayer::removeSector(int index)
{
    if (engine::Node* sector = getChildByPath(wheelPath() + "/sector" + toStr(index)))
        sector->removeFromParent();
}

void RouleteLayer::showNotEnoughtMessage()
{
    xmlLoader::bookDirectory(this);
    _notEnough = xmlLoader::load_node<LayerExt>(kFolder + std::string("noenought.xml"));
    xmlLoader::unbookDirectory(this);
    if (_notEnough && pushOnRunningScene(_notEnough.ptr()))
        _notEnough->runEvent("onenter");
}

void RouleteLayer::closeNotEnought()
{
    if (_notEnough && !_notEnough->runEvent("onexit"))
        _notEnough->removeFromParent();
    _notEnough.reset();
}

void RouleteLayer::disappearance()
{
    if (_spinning || _chosen >= 0)
        return;
    runEvent("onexit");
    MetaLayer::disappearance();
}
