#pragma once
// The game launched as for the title's tests, with what the meta-game screens add: their singletons
// reset around each test, the record's clock fixed, and helpers that open a screen the way a player does
// (the title's chest, then the screen's button). MetaLaunch runs without a window;
// MetaScreensOf<OffscreenTitle> in a hidden desktop window.
#include <memory>
#include <string>

#include "engine/node/Layer.h"
#include "support/WallClock.h"
#include "tests/title_screen/TitleLaunch.h"

namespace td::test
{

// A wall clock that shows what the test says.
class FixedClock : public WallClock
{
public:
    explicit FixedClock(int64_t* seconds) : _seconds(seconds) {}
    int64_t now() const override { return *_seconds; }

private:
    int64_t* _seconds;
};

// For its life: the meta-game singletons made afresh (also when it ends), the record's clock at `clock`.
class MetaServices
{
public:
    // 14 November 2023, 22:13:20 UTC: a Tuesday evening.
    static constexpr int64_t kNow = 1700000000;
    static constexpr int64_t kDay = 86400;

    MetaServices();
    ~MetaServices();
    MetaServices(const MetaServices&) = delete;
    MetaServices& operator=(const MetaServices&) = delete;

    int64_t clock = kNow;

private:
    static void reset();
};

// The record's money, its tutorials switch, and what its file holds.
struct MetaRecord
{
    static int gold();
    static void setGold(int amount);
    static int tickets();
    static void setTickets(int amount);
    // Writes "usetutorial" and saves.
    static void useTutorials(bool on);
    // The player record as a fresh reading of its file finds it (what was saved).
    static std::string savedValue(const std::string& key);
    // The layer when it is the meta-game menu, else null.
    static engine::Layer* asMenu(engine::Layer* layer);
};

template <class Launch>
class MetaScreensOf : public Launch, public MetaRecord
{
protected:
    static constexpr int64_t kNow = MetaServices::kNow;
    static constexpr int64_t kDay = MetaServices::kDay;

    void SetUp() override
    {
        Launch::SetUp();
        _services = std::make_unique<MetaServices>();
    }
    void TearDown() override
    {
        Launch::TearDown();
        _services.reset();
    }

    int64_t& clock() { return _services->clock; }

    // The title's chest (unless the menu is open), then the menu's button of the screen (laboratory,
    // heroes, itemshop, daily_reward, roulete, slotmachine); the screen's window afterwards (null when
    // none opened).
    engine::Layer* openScreen(const std::string& button)
    {
        if (!asMenu(this->topWindow()))
        {
            this->tapNode(&this->title(), "meta_menu/meta");
            this->step(Launch::kSettle);
        }
        engine::Layer* menu = asMenu(this->topWindow());
        if (!menu)
            return nullptr;
        this->tapNode(menu, "window/menu/" + button);
        this->step(Launch::kSettle);
        engine::Layer* top = this->topWindow();
        return top == menu ? nullptr : top;
    }
    template <class T>
    T* openScreenAs(const std::string& button)
    {
        return dynamic_cast<T*>(openScreen(button));
    }

private:
    std::unique_ptr<MetaServices> _services;
};

class MetaLaunch : public MetaScreensOf<TitleLaunch>
{
protected:
    // Launches without a window; with `tutorials` off the record says "usetutorial" no.
    bool launchMeta(bool tutorials = false)
    {
        useTutorials(tutorials);
        return launch();
    }
};

}  // namespace td::test
