/*
 * Turns a path and a form body into a typed request or a BadRequest naming the first problem.
 * parse picks the field list for the path and hands a Reader to the matching function, which reads
 * and checks the fields. Checks do not stop at a problem: the Reader remembers the first one,
 * later reads give harmless defaults, and result decides at the end which of the two is returned.
 * That is why each function must return through result.
 */
#include "server/RequestParser.h"

#include <initializer_list>

#include "server/FieldCheck.h"
#include "server/FormBody.h"
#include "server/Nickname.h"

namespace duel
{
namespace
{
constexpr int64_t kMaxId = int64_t(1) << 53;

// Reads the fields of one form; the first problem met is kept and later reads return defaults.
class Reader
{
public:
    // Runs before any field is read, so an unknown field is reported ahead of missing or bad
    // values. Only a reference to the form is kept, so the form must outlive the Reader.
    Reader(const FormBody& form, std::initializer_list<std::string_view> allowed) : _form(form)
    {
        for (const auto& [key, value] : form.fields())
        {
            bool known = false;
            for (std::string_view name : allowed)
                known = known || key == name;
            if (!known)
                fail("unknown_field", key, "field not used by this request");
        }
    }

    bool has(std::string_view key) const { return _form.find(key) != nullptr; }

    // An absent optional field and an empty one both give empty text; callers that must tell them
    // apart ask has.
    std::string text(std::string_view key, bool required = true)
    {
        const std::string* value = _form.find(key);
        if (!value && required)
            fail("missing_field", key, "required field is missing");
        return value ? *value : std::string();
    }

    int64_t number(std::string_view key, int64_t min, int64_t max)
    {
        std::string value = text(key);
        // Returns 0 after any earlier problem, even one in another field, so the value may lie
        // below min. It must not be used before result has been consulted.
        if (_problem)
            return 0;
        std::optional<int64_t> number = FieldCheck::number(value, min, max);
        if (!number)
            fail("bad_number", key,
                 "not a whole number from " + std::to_string(min) + " to " + std::to_string(max));
        return number.value_or(0);
    }

    void fail(std::string_view code, std::string_view field, std::string detail)
    {
        // Later problems are ignored, so callers may report follow-on errors freely without hiding
        // the cause.
        if (!_problem)
            _problem = BadRequest{std::string(code), std::string(field), std::move(detail)};
    }

    // The request itself, or the first problem met while reading it.
    template <typename T>
    ParsedRequest result(T request) const
    {
        if (_problem)
            return *_problem;
        return request;
    }

private:
    const FormBody& _form;
    std::optional<BadRequest> _problem;
};

ParsedRequest login(Reader& in)
{
    LoginRequest request;
    request.clientId = in.text("client_id");
    request.nickname = in.text("nickname");
    // A missing client_id also gets here as empty text, but missing_field was recorded first and
    // is what the client sees.
    if (!FieldCheck::isClientId(request.clientId))
        in.fail("bad_value", "client_id", "not 1..128 of [A-Za-z0-9._:-]");
    // Counts bytes, not characters; exactly 256 still passes.
    if (request.nickname.size() > Nickname::kMaxRawBytes)
        in.fail("bad_value", "nickname", "longer than 256 bytes");
    return in.result(request);
}

ParsedRequest search(Reader& in)
{
    SearchRequest request;
    request.id = in.number("id", 1, kMaxId);
    request.bet = in.number("bet", 1, 1000000);
    std::optional<SearchState> state = searchStateFromWord(in.text("state"));
    if (!state)
        in.fail("bad_value", "state", "not wait, ready or break");
    // The fallback only fills the field: without a valid state a problem is already recorded, and
    // result returns that instead.
    request.state = state.value_or(SearchState::stop);
    return in.result(request);
}

ParsedRequest synchronize(Reader& in, const BoardStateCheck& boards)
{
    SyncRequest request;
    request.id = in.number("id", 1, kMaxId);
    request.gameId = in.number("game_id", 1, kMaxId);
    std::string data = in.text("game_data");
    // The field must be present but may be empty, which leaves board unset. Other text has to pass
    // the board check, whose own explanation becomes the error detail.
    if (!data.empty())
    {
        std::string problem;
        request.board = boards.check(data, problem);
        if (!request.board)
            in.fail("bad_game_data", "game_data", problem);
    }
    return in.result(std::move(request));
}

ParsedRequest statistic(Reader& in)
{
    StatisticRequest request;
    request.count = in.number("scores_count", 0, 100);
    request.skip = in.number("scores_skip", 0, 1000000);
    // The id is optional here, and unlike in the other requests 0 is accepted when it is sent.
    if (in.has("id"))
        request.id = in.number("id", 0, kMaxId);
    return in.result(request);
}

ParsedRequest loading(Reader& in)
{
    LoadingRequest request;
    request.id = in.number("id", 1, kMaxId);
    request.gameId = in.number("game_id", 1, kMaxId);
    // The range check comes first, so the cast to int cannot lose anything.
    request.percent = static_cast<int>(in.number("loading_percent", 0, 101));
    return in.result(request);
}

// "/gamefinish.php" carries either a win report ("state", maybe "bot") or a finish action ("action").
ParsedRequest gameFinish(Reader& in)
{
    int64_t id = in.number("id", 1, kMaxId);
    // 0 is let through at this point because a win report against a bot may have no game; the
    // branches below refuse it in the other cases.
    int64_t gameId = in.number("game_id", 0, kMaxId);
    // Equal answers mean both fields are there or neither is, and both cases are refused.
    if (in.has("state") == in.has("action"))
        in.fail("bad_value", "state", "needs either state or action");
    // With both fields sent, this branch still runs, but the problem recorded above wins.
    if (in.has("action"))
    {
        std::optional<FinishAction> action = finishActionFromWord(in.text("action"));
        if (!action)
            in.fail("bad_value", "action", "not wait, restart or break");
        if (in.has("bot"))
            in.fail("unknown_field", "bot", "bot goes only with a win report");
        if (gameId == 0)
            in.fail("bad_number", "game_id", "no game");
        return in.result(ActionRequest{id, gameId, action.value_or(FinishAction::leave)});
    }
    std::string state = in.text("state");
    if (state != "win" && state != "lose")
        in.fail("bad_value", "state", "not win or lose");
    bool bot = in.has("bot");
    if (bot && in.text("bot") != "yes")
        in.fail("bad_value", "bot", "not yes");
    // So id=5, game_id=0, state=win, bot=yes gives {5, 0, true, true}, while the same form without
    // bot is refused with bad_number.
    if (!bot && gameId == 0)
        in.fail("bad_number", "game_id", "no game");
    return in.result(WinReportRequest{id, gameId, state == "win", bot});
}

ParsedRequest file(Reader& in)
{
    FileRequest request;
    if (in.text("dir") != "bots")
        in.fail("bad_value", "dir", "only bots are served");
    request.name = in.text("name", false);
    // An empty name in the finished request therefore means that the field was not sent.
    if (in.has("name") && request.name.empty())
        in.fail("bad_value", "name", "empty name");
    return in.result(request);
}
}  // namespace

bool RequestParser::isKnownPath(std::string_view path)
{
    // These paths must match the ones handled in parse: a path added in only one place is either
    // reported unknown here or answered there with unknown_request.
    for (std::string_view known : {"/login.php", "/findopponent.php", "/synchronize.php", "/statistic.php",
                                   "/loadingreport.php", "/gamefinish.php", "/file.php"})
    {
        if (path == known)
            return true;
    }
    return false;
}

// A quick look at the shape only: it parses the body on its own and checks no values, so true does
// not mean that parse will accept the request.
bool RequestParser::isWinReport(std::string_view path, std::string_view body)
{
    if (path != "/gamefinish.php")
        return false;
    std::optional<FormBody> form = FormBody::parse(body);
    return form && form->find("state") && !form->find("action");
}

ParsedRequest RequestParser::parse(std::string_view path, std::string_view body) const
{
    // The body is parsed before the path is looked at, so a malformed body gives bad_form even for
    // an unknown path.
    std::optional<FormBody> form = FormBody::parse(body);
    if (!form)
        return BadRequest{"bad_form", "", "body is not a well-formed form"};
    if (path == "/login.php")
    {
        // The list has to name every field the function reads, optional ones included; a field
        // left out would be refused as unknown when a client sends it.
        Reader in(*form, {"client_id", "nickname"});
        return login(in);
    }
    if (path == "/findopponent.php")
    {
        Reader in(*form, {"id", "bet", "state"});
        return search(in);
    }
    if (path == "/synchronize.php")
    {
        Reader in(*form, {"id", "game_id", "game_data"});
        return synchronize(in, _boards);
    }
    if (path == "/statistic.php")
    {
        Reader in(*form, {"scores_count", "scores_skip", "id"});
        return statistic(in);
    }
    if (path == "/loadingreport.php")
    {
        Reader in(*form, {"id", "game_id", "loading_percent"});
        return loading(in);
    }
    if (path == "/gamefinish.php")
    {
        // Lists the fields of both forms of this request; gameFinish sorts out which may go
        // together.
        Reader in(*form, {"id", "game_id", "state", "bot", "action"});
        return gameFinish(in);
    }
    if (path == "/file.php")
    {
        Reader in(*form, {"dir", "name"});
        return file(in);
    }
    return BadRequest{"unknown_request", "", "no such request"};
}
}  // namespace duel
