/*
 * Answers platform requests by writing each as a line of text, which is both stored and logged.
 * The process-wide instance is created as this class on the first shared() call that finds none
 * installed. Sign-in and rewarded videos answer from values set beforehand.
 */
#include "platform/DesktopPlatform.h"

#include "engine/base/Log.h"

namespace platform
{

static std::unique_ptr<PlatformServices>& instance()
{
    static std::unique_ptr<PlatformServices> services;
    return services;
}

PlatformServices& PlatformServices::shared()
{
    if (!instance())
        instance() = std::make_unique<DesktopPlatform>();
    return *instance();
}

// Destroys the previous services, so references taken from shared() earlier must not be used
// afterwards. Installing null makes the next shared() create a new desktop one.
void PlatformServices::install(std::unique_ptr<PlatformServices> services)
{
    instance() = std::move(services);
}

void DesktopPlatform::record(const std::string& line)
{
    _calls.push_back(line);
    engine::log("platform: %s", line.c_str());
}

void DesktopPlatform::showInterstitial()
{
    record("showInterstitial");
}

void DesktopPlatform::showBanner(bool visible)
{
    record(std::string("showBanner ") + (visible ? "yes" : "no"));
}

// The callback runs before this call returns; an empty one is skipped.
void DesktopPlatform::showRewardedVideo(const std::string& placement, std::function<void(bool)> done)
{
    record("showRewardedVideo " + placement);
    if (done)
        done(_videoWatched);
}

// Params is a sorted map, so the pairs come out in key order however they were added.
void DesktopPlatform::logEvent(const std::string& name, const Params& params)
{
    std::string line = "logEvent " + name;
    for (const auto& [key, value] : params)
        line += " " + key + "=" + value;
    record(line);
}

// Without a preset account the request is just recorded and the current sign-in state stays.
void DesktopPlatform::signIn(bool interactive)
{
    record(std::string("signIn ") + (interactive ? "interactive" : "silent"));
    if (!_accountOnSignIn.empty())
    {
        _signedIn = true;
        _accountId = _accountOnSignIn;
    }
}

void DesktopPlatform::submitScore(const std::string& leaderboard, long long value)
{
    record("submitScore " + leaderboard + " " + std::to_string(value));
}

void DesktopPlatform::openLeaderboard(const std::string& leaderboard)
{
    record("openLeaderboard " + leaderboard);
}

void DesktopPlatform::unlockAchievement(const std::string& id)
{
    record("unlockAchievement " + id);
}

void DesktopPlatform::openStorePage()
{
    record("openStorePage");
}

void DesktopPlatform::openUrl(const std::string& url)
{
    record("openUrl " + url);
}

void DesktopPlatform::showReviewDialog()
{
    record("showReviewDialog");
}

}  // namespace platform
