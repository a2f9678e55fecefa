#pragma once
// What every Storage must do, checked on a fresh one: accounts bound to their device, new accounts only
// when allowed, each round recorded once, repeated pairs counting for less, the leaderboard order and
// game ids that never repeat.
#include "server/Storage.h"

namespace duel::test
{
void expectStorageContract(Storage& storage);
}  // namespace duel::test
