#pragma once
// What the game asks of the platform side: advertising, analytics, game-services sign-in and
// leaderboards, the store page, the review dialog, the device identifier and Internet reachability.
// Answers that arrive later come back on the main thread through the callbacks given.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace platform
{

class PlatformServices
{
public:
    using Params = std::map<std::string, std::string>;
    virtual ~PlatformServices() = default;

    // --- advertising
    virtual void showInterstitial() = 0;
    virtual void showBanner(bool visible) = 0;
    // `done(true)` when the player watched the video to the end.
    virtual void showRewardedVideo(const std::string& placement, std::function<void(bool)> done) = 0;

    // --- analytics
    virtual void logEvent(const std::string& name, const Params& params) = 0;

    // --- game services
    virtual void signIn(bool interactive) = 0;
    virtual bool isSignedIn() const = 0;
    // The account id at the game services; empty until signed in.
    virtual std::string accountId() const = 0;
    virtual void submitScore(const std::string& leaderboard, long long value) = 0;
    virtual void openLeaderboard(const std::string& leaderboard) = 0;
    virtual void unlockAchievement(const std::string& id) = 0;

    // --- store and links
    virtual void openStorePage() = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual void showReviewDialog() = 0;

    // --- device
    virtual std::string deviceId() const = 0;
    virtual bool isInternetReachable() const = 0;

    // The process-wide services; a desktop implementation until the platform installs its own.
    static PlatformServices& shared();
    static void install(std::unique_ptr<PlatformServices> services);
};

}  // namespace platform
