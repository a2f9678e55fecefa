/*
 * Turns named events into tutorial overlays. The catalogue is read into a map of tutorials and two
 * event lists; dispatch() first closes an overlay left on an old scene, then either looks for one
 * to open or tries to close the open one. `_current` and `_pending` together form the single place
 * a tutorial can take, and the counters in the player record decide whether a name may still open.
 * Closing can lead back into opening, through a follow-up or by handling the same event again.
 */
#include "scenes/tutorial/TutorialManager.h"

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/node/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "ml/Conversions.h"
#include "ml/loadxml/Macros.h"
#include "ml/loadxml/XmlDocument.h"
#include "scenes/tutorial/Tutorial.h"
#include "support/UserData.h"
#include "support/Wallet.h"

namespace
{
const char* const kUseTutorial = "usetutorial";
}  // namespace

TutorialManager::TutorialManager() = default;

TutorialManager::~TutorialManager()
{
    // The scheduled callback holds a pointer to this object, so it must not outlive it.
    if (engine::Director* director = engine::Director::getInstance())
        director->getScheduler()->unschedule(kDelayKey, &_timerTarget);
}

void TutorialManager::onCreate()
{
    Tutorial::bookProperties();
    load();
}

std::string TutorialManager::counterKey(const std::string& name)
{
    return "tutorial" + name;
}

void TutorialManager::load()
{
    pugi::xml_document doc;
    if (!xmlLoader::loadDocument(doc, kCatalogue))
        return;
    pugi::xml_node root = xmlLoader::rootElement(doc);
    loadList(root.child("list"));
    loadEvents(root.child("events").child("run"), _runEvents);
    loadEvents(root.child("events").child("close"), _closeEvents);
}

void TutorialManager::loadList(const pugi::xml_node& list)
{
    for (pugi::xml_node entry : list.children())
        if (entry.type() == pugi::node_element)
            loadEntry(entry);
}

void TutorialManager::loadEntry(const pugi::xml_node& entry)
{
    // An entry whose condition is false is dropped before it is stored, so entries can share a
    // name and the last one that holds wins.
    pugi::xml_attribute dispatch = entry.attribute("dispatch");
    if (dispatch && !strToBool(xmlLoader::macros::parse(dispatch.value())))
        return;
    TutorialInfo info;
    info.filename = entry.attribute("filename").as_string();
    info.after = entry.attribute("after").as_string();
    // Without a pre-delay, count 1 gives a limit of 2: opening takes the counter to 1, closing to
    // 2, and 2 < 2 refuses the next showing.
    info.count = 2 * entry.attribute("count").as_int(1);
    info.forced = strToBool(entry.attribute("forced").as_string("no"));
    info.predelay = entry.attribute("predelay").as_float(0.f);
    _catalogue[entry.name()] = info;
}

void TutorialManager::loadEvents(const pugi::xml_node& element, Events& events)
{
    // Pairs of the same event keep their order in the file, and openFirstOf() tries them in that
    // order.
    for (pugi::xml_node event : element.children())
        if (event.type() == pugi::node_element)
            events.emplace(event.name(), event.attribute("value").as_string());
}

// Saved at once: a tutorial seen is not shown again after the game is closed.
void TutorialManager::countStep(const std::string& name)
{
    UserData& record = UserData::shared();
    record.write(counterKey(name), record.get(counterKey(name), 0) + 1);
    saveRecord();
}

Tutorial* TutorialManager::current() const
{
    return _current.ptr();
}

bool TutorialManager::checkOpening(const std::string& name) const
{
    auto found = _catalogue.find(name);
    if (found == _catalogue.end())
        return false;
    const TutorialInfo& info = found->second;
    const UserData& record = UserData::shared();
    const int counter = record.get(counterKey(name), 0);
    const bool use = record.get(kUseTutorial, true);
    // The earlier tutorial counts as shown from its first saved step, even before it is closed.
    // `forced` gets past the player's switch only, not past this or the count.
    const bool afterShown = info.after.empty() || record.get(counterKey(info.after), 0) > 0;
    return afterShown && counter < info.count && (use || info.forced);
}

bool TutorialManager::open(const std::string& name, bool now)
{
    auto found = _catalogue.find(name);
    if (found == _catalogue.end() || !checkOpening(name))
        return false;
    countStep(name);
    const TutorialInfo& info = found->second;
    if (now || info.predelay <= 0.001f)
        create(name, info);
    else
        delayedOpen(info.predelay, name);
    return true;
}

void TutorialManager::create(const std::string& name, const TutorialInfo& info)
{
    TD_ASSERT(info.filename.empty() == false);
    _current = Tutorial::create(info.filename);
    if (!_current)
        return;
    _current->setName(name);
    _current->enter();
}

void TutorialManager::delayedOpen(float delay, const std::string& name)
{
    _pending = name;
    engine::Director::getInstance()->getScheduler()->schedule(
        [this, name](float dt) { delayedOpenTimer(dt, name); }, &_timerTarget, delay, false, kDelayKey);
}

void TutorialManager::delayedOpenTimer(float dt, const std::string& name)
{
    // Cancelled first, so the timer fires once. A tutorial opened directly during the wait keeps
    // its place and this one is dropped.
    cancelPending();
    if (!_current)
        open(name, true);
}

void TutorialManager::cancelPending()
{
    _pending.clear();
    engine::Director::getInstance()->getScheduler()->unschedule(kDelayKey, &_timerTarget);
}

bool TutorialManager::close(Tutorial* tutorial)
{
    TD_ASSERT(tutorial);
    // Keeps the overlay alive while its parent and `_current` let go of it.
    IntrusivePtr<Tutorial> keep(tutorial);
    if (tutorial != _current.ptr())
    {
        tutorial->exit();
        tutorial->removeFromParent();
        return true;
    }
    countStep(tutorial->getName());
    tutorial->exit();
    tutorial->removeFromParent();
    const std::string next = tutorial->next();
    _current.reset();
    if (next.empty())
        return false;
    // The answer is true even if checkOpening() refuses the follow-up, so closeByEvent() does not
    // handle the event again.
    open(next, false);
    return true;
}

bool TutorialManager::dispatch(const std::string& event, const ParamCollection& params)
{
    if (!_enabled)
        return false;
    // This may open or schedule a follow-up, so the place is tested only afterwards. Below, the
    // opening call stands before `|| result` so that it runs even when something was closed here.
    bool result = closeLeftBehind();
    // A tutorial waiting for its pre-delay holds the place of the open one.
    if (!_current && _pending.empty())
        return openFirstOf(event) || result;
    if (_current)
        return closeByEvent(event, params) || result;
    return result;
}

bool TutorialManager::closeLeftBehind()
{
    if (!_current)
        return false;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // An overlay in no scene counts as left behind, even when no scene is running and both
    // pointers are null.
    if (_current->getScene() && _current->getScene() == running)
        return false;
    close(_current.ptr());
    return true;
}

bool TutorialManager::openFirstOf(const std::string& event)
{
    auto [first, last] = _runEvents.equal_range(event);
    for (auto it = first; it != last; ++it)
        if (open(it->second, false))
            return true;
    return false;
}

bool TutorialManager::closeByEvent(const std::string& event, const ParamCollection& params)
{
    auto [first, last] = _closeEvents.equal_range(event);
    for (auto it = first; it != last; ++it)
    {
        if (it->second != _current->getName())
            continue;
        // Without a follow-up the same event gets a second pass and may open a tutorial from the
        // run list. Nothing is open by then, so that pass cannot reach this method and the
        // recursion stops.
        if (!close(_current.ptr()))
            dispatch(event, params);
        return true;
    }
    return false;
}
