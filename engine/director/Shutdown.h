#pragma once
// The one end of the program's process-wide objects. Each registers itself once it is made; run()
// ends the scenes, then destroys the objects in reverse order of their creation (what was made later,
// and may use what came before, goes first), then the director. From run() on, getters make nothing:
// a pointer getter returns null, and making a framework singleton is a programming error. The game's
// main and every test program call run() before they return.
#include <functional>

namespace engine
{

class Shutdown
{
public:
    // Records how to destroy the object known by `key`; one made again moves to the end.
    static void add(const void* key, std::function<void()> destroy);
    static void run();
    // True from run() on: nothing may be made.
    static bool isClosed();
    // For tests that go on after run(): objects may be made again.
    static void reopen();
};

}  // namespace engine
