/*
 * Keeps waiting answers listed by game until news, a timer or a release finishes them. The lock
 * covers only the lists: checks and replies run after it is let go, since drop takes it again and
 * a callback may come back to the board. Shared pointers keep a waiter alive while a timer or a
 * copied list still refers to it.
 */
#include "server/NewsBoard.h"

#include <algorithm>

namespace duel
{
bool NewsBoard::look(const WaiterPtr& waiter, bool final)
{
    if (waiter->done)
        return true;
    // The claim swaps done to true and succeeds only for the first caller, so two threads checking
    // one waiter cannot both take the news.
    std::optional<std::string> answer =
        waiter->check(final, [&waiter] { return !waiter->done.exchange(true); });
    // No answer can also mean that another check claimed the waiter meanwhile, so done is read
    // again.
    if (!answer)
        return waiter->done;
    waiter->reply(std::move(*answer));
    return true;
}

void NewsBoard::wait(int64_t gameId, int64_t ms, Check check, Reply reply)
{
    auto waiter = std::make_shared<Waiter>();
    waiter->gameId = gameId;
    waiter->check = std::move(check);
    waiter->reply = std::move(reply);
    {
        std::unique_lock<std::shared_mutex> lock(_mutex);
        _byGame[gameId].push_back(waiter);
    }
    // News may have come between the caller's look and the waiter's arrival here.
    if (look(waiter, false))
        return drop(waiter);
    // The timer is not cancelled when news comes first: it then finds nothing to drop and done
    // already set.
    if (_timers)
        _timers->after(ms, [this, waiter] { expire(waiter); });
}

void NewsBoard::expire(const WaiterPtr& waiter)
{
    drop(waiter);
    look(waiter, true);
}

void NewsBoard::drop(const WaiterPtr& waiter)
{
    std::unique_lock<std::shared_mutex> lock(_mutex);
    auto it = _byGame.find(waiter->gameId);
    if (it == _byGame.end())
        return;
    std::vector<WaiterPtr>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), waiter), list.end());
    if (list.empty())
        _byGame.erase(it);
}

void NewsBoard::wake(int64_t gameId)
{
    std::vector<WaiterPtr> list;
    {
        std::shared_lock<std::shared_mutex> lock(_mutex);
        auto it = _byGame.find(gameId);
        if (it == _byGame.end())
            return;
        list = it->second;
    }
    for (const WaiterPtr& waiter : list)
    {
        if (look(waiter, false))
            drop(waiter);
    }
}

void NewsBoard::releaseAll()
{
    std::vector<WaiterPtr> all;
    {
        std::unique_lock<std::shared_mutex> lock(_mutex);
        for (auto& [game, list] : _byGame)
            all.insert(all.end(), list.begin(), list.end());
        _byGame.clear();
    }
    for (const WaiterPtr& waiter : all)
        look(waiter, true);
}

size_t NewsBoard::waiting()
{
    std::unique_lock<std::shared_mutex> lock(_mutex);
    size_t count = 0;
    for (const auto& entry : _byGame)
        count += entry.second.size();
    return count;
}
}  // namespace duel
