// Every test binary drains the autorelease pool after each test, as the director does after each frame,
// so objects a plain test created are released (the leak checker sees only real leaks), and ends with
// the program's one shutdown, as the game does, so nothing is left for (or made during) exit.
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Shutdown.h"

namespace
{

class PoolDrain : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::shared().clear(); }
};

class EndOfProgram : public ::testing::Environment
{
    void TearDown() override { engine::Shutdown::run(); }
};

const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PoolDrain());
    ::testing::AddGlobalTestEnvironment(new EndOfProgram());
    return true;
}();

}  // namespace
