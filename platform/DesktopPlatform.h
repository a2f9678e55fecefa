#pragma once
// The desktop stand-in: records every request (tests read `calls()`), answers like a device with
// no account and no advertising network.
#include <string>
#include <vector>

#include "platform/PlatformServices.h"

namespace platform
{

class DesktopPlatform : public PlatformServices
{
public:
    void showInterstitial() override;
    void showBanner(bool visible) override;
    void showRewardedVideo(const std::string& placement, std::function<void(bool)> done) override;
    void logEvent(const std::string& name, const Params& params) override;
    void signIn(bool interactive) override;
    bool isSignedIn() const override { return _signedIn; }
    std::string accountId() const override { return _accountId; }
    void submitScore(const std::string& leaderboard, long long value) override;
    void openLeaderboard(const std::string& leaderboard) override;
    void unlockAchievement(const std::string& id) override;
    void openStorePage() override;
    void openUrl(const std::string& url) override;
    void showReviewDialog() override;
    std::string deviceId() const override { return _deviceId; }
    bool isInternetReachable() const override { return _reachable; }

    // One line per request, e.g. "logEvent SpentGold where=shop".
    const std::vector<std::string>& calls() const { return _calls; }
    void clearCalls() { _calls.clear(); }
    // Test knobs: what sign-in yields, what rewarded videos answer, the device id, reachability.
    void setAccountOnSignIn(const std::string& id) { _accountOnSignIn = id; }
    void setRewardedVideoResult(bool watched) { _videoWatched = watched; }
    void setDeviceId(const std::string& id) { _deviceId = id; }
    void setReachable(bool on) { _reachable = on; }

private:
    void record(const std::string& line);

    std::vector<std::string> _calls;
    bool _signedIn = false;
    std::string _accountId;
    std::string _accountOnSignIn;
    bool _videoWatched = false;
    std::string _deviceId = "desktop";
    bool _reachable = true;
};

}  // namespace platform
