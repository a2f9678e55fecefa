// Harnesses of the duel server's checks of what players send: form bodies with their single values,
// whole requests, board states and nicknames.
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/BoardStateCheck.h"
#include "server/FieldCheck.h"
#include "server/FormBody.h"
#include "server/NameList.h"
#include "server/Nickname.h"
#include "server/RequestParser.h"
#include "tests/fuzz/Harnesses.h"

namespace td::fuzz
{

namespace
{

// The view does not own the bytes: it is valid only while the input is, that is during one harness
// call.
std::string_view text(const uint8_t* data, size_t size)
{
    return std::string_view(reinterpret_cast<const char*>(data), size);
}

const duel::NameList& anyName()
{
    // Static, so that it outlives each BoardStateCheck built on it.
    static const duel::NameList names;
    return names;
}

}  // namespace

int serverForm(const uint8_t* data, size_t size)
{
    std::optional<duel::FormBody> form = duel::FormBody::parse(text(data, size));
    if (!form)
        return 0;
    for (const auto& [key, value] : form->fields())
    {
        // The results of these checks are dropped: here they only have to return, whatever the
        // value holds.
        duel::FieldCheck::number(value, -1000, 1000);
        duel::FieldCheck::isClientId(value);
        duel::FieldCheck::isDeviceKey(value);
        duel::FieldCheck::isToken(value);
        duel::FieldCheck::isUnitName(value);
        duel::FieldCheck::isPoint(value);
        duel::FieldCheck::isFileName(value);
        duel::FieldCheck::isSkillList(value);
        // Compares addresses, not contents: find() must lead to this very entry. A key listed
        // twice would abort as well, since one address cannot match both entries.
        if (form->find(key) != &value)
            std::abort();
    }
    return 0;
}

// The first byte picks the path; the rest is the body.
int serverRequest(const uint8_t* data, size_t size)
{
    static const char* const kPaths[] = {"/login.php",     "/findopponent.php",  "/synchronize.php",
                                         "/statistic.php", "/loadingreport.php", "/gamefinish.php",
                                         "/file.php",      "/unknown.php"};
    // Without a first byte there is no path to pick, and size - 1 would wrap round to a huge
    // length.
    if (size == 0)
        return 0;
    duel::BoardStateCheck boards(anyName());
    duel::RequestParser parser(boards);
    // The divisor must match the number of paths: a first byte of 10 gives 10 % 8 = 2,
    // "/synchronize.php". A single byte sends an empty body.
    parser.parse(kPaths[data[0] % 8], text(data + 1, size - 1));
    return 0;
}

int boardState(const uint8_t* data, size_t size)
{
    duel::BoardStateCheck boards(anyName());
    std::string problem;
    std::optional<duel::BoardSnapshot> board = boards.check(text(data, size), problem);
    // What the server relays passes its own check again.
    if (board && !boards.check(board->text, problem))
        std::abort();
    return 0;
}

int nickname(const uint8_t* data, size_t size)
{
    std::string shown = duel::Nickname::clean(text(data, size));
    // The limit counts bytes, not characters, and a name of exactly that length passes.
    if (shown.size() > duel::Nickname::kMaxRawBytes)
        std::abort();
    return 0;
}

}  // namespace td::fuzz
