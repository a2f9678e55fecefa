/*
 * Feeds form-encoded bodies to RequestParser::parse and checks the variant that comes back. Good
 * requests must yield the type for their path with its fields decoded; bad ones must yield a
 * BadRequest with an error code and the name of the field at fault. The two tests complement each
 * other: several limits are accepted at the edge in the first and refused one step beyond it in
 * the second.
 */
#include <gtest/gtest.h>

#include "server/RequestParser.h"

using namespace duel;

namespace
{
class DuelRequestParserTest : public ::testing::Test
{
protected:
    ParsedRequest parse(const char* path, const std::string& body) { return _parser.parse(path, body); }

    NameList _names;
    // Built from _names, and _parser from _boards, so the three must stay declared in this order.
    BoardStateCheck _boards{_names};
    RequestParser _parser{_boards};
};
}  // namespace

TEST_F(DuelRequestParserTest, TheClientsRequestsAreRead)
{
    // Form decoding: %26 becomes "&" and "+" becomes a space.
    auto login = std::get<LoginRequest>(parse("/login.php", "client_id=g42&nickname=A%26B+C"));
    EXPECT_EQ(login.clientId, "g42");
    EXPECT_EQ(login.nickname, "A&B C");

    auto search = std::get<SearchRequest>(parse("/findopponent.php", "id=3&bet=50&state=ready"));
    EXPECT_EQ(search.id, 3);
    EXPECT_EQ(search.bet, 50);
    EXPECT_EQ(search.state, SearchState::ready);
    // The word sent is "break", but the state it gives is stop.
    EXPECT_EQ(std::get<SearchRequest>(parse("/findopponent.php", "id=3&bet=50&state=break")).state,
              SearchState::stop);

    auto sync = std::get<SyncRequest>(parse("/synchronize.php", "id=3&game_id=9&game_data="));
    EXPECT_EQ(sync.gameId, 9);
    // An empty game_data is a valid request without a board; text that is not a board is refused
    // as bad_game_data.
    EXPECT_FALSE(sync.board);

    auto top = std::get<StatisticRequest>(parse("/statistic.php", "scores_count=20&scores_skip=0"));
    EXPECT_EQ(top.count, 20);
    EXPECT_FALSE(top.id);
    EXPECT_EQ(std::get<StatisticRequest>(parse("/statistic.php", "scores_count=0&scores_skip=0&id=4")).id, 4);

    // 101 is the highest percent accepted; the next test has 102 refused.
    EXPECT_EQ(
        std::get<LoadingRequest>(parse("/loadingreport.php", "id=3&game_id=9&loading_percent=101")).percent,
        101);

    auto lose = std::get<WinReportRequest>(parse("/gamefinish.php", "id=3&game_id=9&state=lose"));
    EXPECT_FALSE(lose.win);
    EXPECT_FALSE(lose.bot);
    // Game id 0 is accepted here because of bot=yes; the same report without it is a bad_number.
    auto bot = std::get<WinReportRequest>(parse("/gamefinish.php", "id=3&game_id=0&state=win&bot=yes"));
    EXPECT_TRUE(bot.win);
    EXPECT_TRUE(bot.bot);
    // The same path gives another type when the body has action instead of state; having both or
    // neither is refused.
    EXPECT_EQ(std::get<ActionRequest>(parse("/gamefinish.php", "id=3&game_id=9&action=restart")).action,
              FinishAction::restart);
    EXPECT_EQ(std::get<ActionRequest>(parse("/gamefinish.php", "id=3&game_id=9&action=break")).action,
              FinishAction::leave);

    // A missing name is read as empty, while "name=" with nothing after it is refused.
    EXPECT_EQ(std::get<FileRequest>(parse("/file.php", "dir=bots")).name, "");
    EXPECT_EQ(std::get<FileRequest>(parse("/file.php", "dir=bots&name=rookie")).name, "rookie");
}

TEST_F(DuelRequestParserTest, BadRequestsAreRefusedWithTheirCodeAndField)
{
    struct Case
    {
        const char* path;
        std::string body;
        const char* code;
        const char* field;
    };
    // The field is empty where no single one is named: an unknown path, or a form that repeats a
    // key. Numbers must be plain digits in range: "5e1" is refused, "50%00" must not pass as 50 by
    // stopping at the zero byte, and twenty nines do not fit in 64 bits. Values are checked after
    // decoding, so "..%2Fetc" is judged as "../etc". With neither state nor action, or with both,
    // the error names state.
    const Case cases[] = {
        {"/nope.php", "", "unknown_request", ""},
        {"/login.php", "client_id=g1", "missing_field", "nickname"},
        {"/login.php", "client_id=g1&nickname=a&admin=1", "unknown_field", "admin"},
        {"/login.php", "client_id=a%20b&nickname=x", "bad_value", "client_id"},
        {"/login.php", "client_id=g1&nickname=" + std::string(257, 'x'), "bad_value", "nickname"},
        {"/login.php", "client_id=g1&client_id=g2&nickname=x", "bad_form", ""},
        {"/findopponent.php", "id=3&bet=50&state=maybe", "bad_value", "state"},
        {"/findopponent.php", "id=-3&bet=50&state=wait", "bad_number", "id"},
        {"/findopponent.php", "id=3&bet=0&state=wait", "bad_number", "bet"},
        {"/findopponent.php", "id=3&bet=5e1&state=wait", "bad_number", "bet"},
        {"/findopponent.php", "id=3&bet=50%00&state=wait", "bad_number", "bet"},
        {"/findopponent.php", "id=99999999999999999999&bet=50&state=wait", "bad_number", "id"},
        {"/synchronize.php", "id=3&game_id=0&game_data=", "bad_number", "game_id"},
        {"/synchronize.php", "id=3&game_id=9&game_data=%7B%7D", "bad_game_data", "game_data"},
        {"/statistic.php", "scores_count=101&scores_skip=0", "bad_number", "scores_count"},
        {"/statistic.php", "scores_count=20&scores_skip=0&id=-1", "bad_number", "id"},
        {"/loadingreport.php", "id=3&game_id=9&loading_percent=102", "bad_number", "loading_percent"},
        {"/gamefinish.php", "id=3&game_id=9", "bad_value", "state"},
        {"/gamefinish.php", "id=3&game_id=9&state=win&action=wait", "bad_value", "state"},
        {"/gamefinish.php", "id=3&game_id=9&state=draw", "bad_value", "state"},
        {"/gamefinish.php", "id=3&game_id=9&state=win&bot=no", "bad_value", "bot"},
        {"/gamefinish.php", "id=3&game_id=0&state=win", "bad_number", "game_id"},
        {"/gamefinish.php", "id=3&game_id=9&action=quit", "bad_value", "action"},
        {"/gamefinish.php", "id=3&game_id=9&action=wait&bot=yes", "unknown_field", "bot"},
        {"/file.php", "dir=..%2Fetc", "bad_value", "dir"},
        {"/file.php", "dir=bots&name=", "bad_value", "name"},
    };
    for (const Case& c : cases)
    {
        ParsedRequest parsed = parse(c.path, c.body);
        // Must be an ASSERT: std::get below would throw on another type. The message shows which
        // case stopped the test.
        ASSERT_TRUE(std::holds_alternative<BadRequest>(parsed)) << c.path << " " << c.body;
        EXPECT_EQ(std::get<BadRequest>(parsed).code, c.code) << c.body;
        EXPECT_EQ(std::get<BadRequest>(parsed).field, c.field) << c.body;
    }
}
