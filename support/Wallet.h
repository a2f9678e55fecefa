#pragma once
// Paying and earning the persistent money kinds (gold, fuel, tickets) from the meta-game screens: every
// change is stored and the player record saved with it (the changes of one frame in one write, at the
// frame's end), and what was bought is never paid for without being given.
#include <functional>
#include <string>

// When the player has `price` of the kind: gives what was bought, takes the price and saves; true then.
// Otherwise (or for a negative price) nothing changes. `where` names the purchase for the spending
// report.
bool purchase(unsigned kind, int price, const std::string& where, const std::function<void()>& give);
// Takes `price` of the kind when the player has that much: true when paid. A negative price is refused.
bool payMoney(unsigned kind, int price, const std::string& where);
// Adds the amount (which may not be negative) to the kind.
void earnMoney(unsigned kind, int amount);
// Saves the player record at the end of the frame, with whatever the frame has changed.
void saveRecord();
