#pragma once
// Decides which hint overlay the game shows: screens report named situations with dispatch(), and the
// catalogue "ini/tutorial/tutorials.xml" says which tutorial an event opens or closes. How often each
// tutorial shows is counted in the player record ("tutorial" + name: one step for opening, one for
// closing); "usetutorial" false leaves only the forced ones. At most one tutorial is open or waiting for
// its pre-delay at a time.
#include <map>
#include <string>

#include <pugixml.hpp>

#include "engine/scheduler/SchedulerTarget.h"
#include "ml/IntrusivePtr.h"
#include "ml/ParamCollection.h"
#include "ml/Singlton.h"

class Tutorial;

class TutorialManager : public Singlton<TutorialManager>
{
public:
    struct TutorialInfo
    {
        std::string filename;
        // A tutorial that must have been shown first; empty for none.
        std::string after;
        // Counter steps allowed: twice the number of showings.
        int count = 2;
        // Shown also when the player has switched tutorials off.
        bool forced = false;
        float predelay = 0.f;
    };
    using Events = std::multimap<std::string, std::string>;

    static constexpr const char* kCatalogue = "ini/tutorial/tutorials.xml";
    static constexpr const char* kDelayKey = "TutorialManagerDelayedOpen";

    TutorialManager();
    ~TutorialManager() override;
    // Books the overlay properties with the loader and reads the catalogue.
    void onCreate() override;

    // Reports a situation; true when a tutorial was opened or closed because of it. `params` is not used.
    bool dispatch(const std::string& event, const ParamCollection& params = ParamCollection());
    // Opens the tutorial when its checks allow: at once when `now` or without a pre-delay, else after
    // it. True when it opens or waits.
    bool open(const std::string& name, bool now);
    // Closes an overlay; for the open one, opens the follow-up it names. True when a follow-up was named
    // (or the overlay was not the open one).
    bool close(Tutorial* tutorial);
    bool checkOpening(const std::string& name) const;
    void delayedOpen(float delay, const std::string& name);
    void delayedOpenTimer(float dt, const std::string& name);
    void setEnabled(bool on) { _enabled = on; }
    bool isEnabled() const { return _enabled; }

    void load();
    void loadList(const pugi::xml_node& list);
    void loadEvents(const pugi::xml_node& element, Events& events);

    // The open overlay, or null.
    Tutorial* current() const;
    // The tutorial waiting for its pre-delay; empty when none.
    const std::string& pending() const { return _pending; }
    const std::map<std::string, TutorialInfo>& catalogue() const { return _catalogue; }
    // "tutorial" + name.
    static std::string counterKey(const std::string& name);

private:
    void loadEntry(const pugi::xml_node& entry);
    void countStep(const std::string& name);
    // The open overlay whose scene is no longer the running one is closed; true when it was.
    bool closeLeftBehind();
    bool openFirstOf(const std::string& event);
    bool closeByEvent(const std::string& event, const ParamCollection& params);
    void create(const std::string& name, const TutorialInfo& info);
    void cancelPending();

    IntrusivePtr<Tutorial> _current;
    std::string _pending;
    std::map<std::string, TutorialInfo> _catalogue;
    Events _runEvents;
    Events _closeEvents;
    bool _enabled = true;
    engine::SchedulerTarget _timerTarget;
};
