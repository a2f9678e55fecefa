#pragma once
// The floor of the benchmark: a bare Beast server that answers every request with one fixed JSON text, on
// the same number of I/O threads as the duel server. It serves until killed.
#include <string>

namespace bench
{
// Listens on 127.0.0.1 (port 0: a free one), prints "listening on http://127.0.0.1:PORT/" and serves.
int runBareServer(int threads, std::string answer);
}  // namespace bench
