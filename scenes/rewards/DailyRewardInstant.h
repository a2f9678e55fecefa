#pragma once
// The daily reward window ("ini/daily_reward/popup.xml"): the days of the gift list as boxes (those
// reached by the combo count open), today's gift, and the close button ("bg/menu/close") that takes it.
// Opened again on a day whose gift has been taken, it says so and when the next one comes, and gives
// nothing.
#include "ml/IntrusivePtr.h"
#include "scenes/rewards/DailyReward.h"

class DailyRewardInstant : public DailyReward
{
public:
    // The boxes of the window.
    static constexpr int kBoxes = 7;
    static constexpr const char* kDescription = "ini/daily_reward/popup.xml";

    TD_DECLARE_CREATE(DailyRewardInstant)
    DailyRewardInstant();
    ~DailyRewardInstant() override;

    bool init() override;
    // Yesterday's gift taken: one day more in the row; otherwise the row starts again. Today's gift is
    // the list's entry at the row's length, a random one past the list's end.
    void generateGift() override;
    void playIntro();
    void playOutro();
    // The close button: as disappearance().
    void cb_close(engine::Ref* sender);
    // Takes today's gift (when it is still to be taken) and closes the window; the back key too.
    void disappearance() override;
    bool isTakenAlready() const { return _takenAlready; }

private:
    bool _takenAlready = false;
};
