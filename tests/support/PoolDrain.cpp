// Every test binary drains the autorelease pool after each test, as the director does after each frame,
// so objects a plain test created are released (the leak checker sees only real leaks).
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"

namespace
{

class PoolDrain : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { engine::AutoreleasePool::shared().clear(); }
};

const bool g_registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PoolDrain());
    return true;
}();

}  // namespace
