#pragma once
// The named moments the battle screens report for the tutorial overlays ("level0_enter",
// "clickskillbutton", "boxmenu_did_open", ...). Whoever shows the tutorials installs the handler; without
// one the events go nowhere.
#include <functional>
#include <string>

using TutorialHandler = std::function<void(const std::string& event)>;

void setTutorialHandler(TutorialHandler handler);
void tutorialEvent(const std::string& event);
