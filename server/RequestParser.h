#pragma once
// Turns a path and its form body into a checked request: only the fields of that path (each once), numbers
// strictly within range, words from their fixed sets, board states checked before anything relays them.
#include <string_view>

#include "server/BoardStateCheck.h"
#include "server/Requests.h"

namespace duel
{
class RequestParser
{
public:
    explicit RequestParser(const BoardStateCheck& boards) : _boards(boards) {}

    ParsedRequest parse(std::string_view path, std::string_view body) const;
    static bool isKnownPath(std::string_view path);
    static bool isLoginPath(std::string_view path) { return path == "/login.php"; }
    // A "/gamefinish.php" body that reads as a win report ("state" and no "action"), however bad its fields.
    static bool isWinReport(std::string_view path, std::string_view body);

private:
    const BoardStateCheck& _boards;
};
}  // namespace duel
