#pragma once
// The game launched as for the title's tests, with what the meta-game screens add: their singletons
// reset around each test, the record's clock fixed, tutorials off unless a test wants them, and helpers
// that open a screen the way a player does (the title's chest, then the screen's button).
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

class MetaLaunch : public TitleLaunch
{
protected:
    // 14 November 2023, 22:13:20 UTC: a Tuesday evening.
    static constexpr int64_t kNow = 1700000000;
    static constexpr int64_t kDay = 86400;

    void SetUp() override;
    void TearDown() override;

    // Resets the record's values that the launch reads, then launches without a window. With
    // `tutorials` off the record says "usetutorial" no.
    bool launchMeta(bool tutorials = false);
    // The title's chest, then the meta menu's button of the screen (laboratory, heroes, itemshop,
    // daily_reward, roulete, slotmachine); the screen's window afterwards (null when none opened).
    engine::Layer* openScreen(const std::string& button);
    template <class T>
    T* openScreenAs(const std::string& button)
    {
        return dynamic_cast<T*>(openScreen(button));
    }

    static int gold();
    static void setGold(int amount);
    static int tickets();
    static void setTickets(int amount);
    // The player record as a fresh reading of its file finds it (what was saved).
    static std::string savedValue(const std::string& key);

    int64_t clock = kNow;

private:
    static void resetMetaServices();
};

}  // namespace td::test
