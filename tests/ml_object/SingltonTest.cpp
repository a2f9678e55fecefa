/*
 * Checks a base class that gives a type one shared instance: shared() creates it on the first call
 * and runs onCreate() once, and reset() drops it so that a later shared() makes another. Counted
 * records constructions and onCreate() calls, Reentrant calls shared() from inside its own
 * creation, and Service is a reference-counted engine object.
 */
#include "ml/Singlton.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "ml/IntrusivePtr.h"

namespace
{

class Counted : public Singlton<Counted>
{
public:
    // The counters are static so that they go on across instances; serial then tells instances
    // apart even if a new one lands at the old address.
    static inline int constructed = 0;
    static inline int created = 0;
    Counted() : serial(++constructed) {}
    void onCreate() override
    {
        ++created;
        ready = true;
    }
    const int serial;
    // Set only in onCreate(), so a caller that sees true has an instance whose creation is
    // finished.
    bool ready = false;
};

class Reentrant : public Singlton<Reentrant>
{
public:
    void onCreate() override { shared(); }
};

class Service : public engine::Ref, public Singlton<Service>
{
public:
    static inline bool destroyed = false;
    ~Service() override { destroyed = true; }
};

class SingltonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Counted::reset();
        // Zeroed after the reset, so the next instance gets serial 1.
        Counted::constructed = 0;
        Counted::created = 0;
    }
    void TearDown() override { Counted::reset(); }
};

}  // namespace

TEST_F(SingltonTest, FirstCallCreatesAndRunsOnCreateOnce)
{
    Counted& first = Counted::shared();
    EXPECT_TRUE(first.ready);
    EXPECT_EQ(&Counted::shared(), &first);
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::created, 1);
}

TEST_F(SingltonTest, ResetMakesAFreshInstanceWithItsOwnOnCreate)
{
    EXPECT_EQ(Counted::shared().serial, 1);
    Counted::reset();
    // Resetting alone constructs nothing; the second instance appears with the next shared().
    EXPECT_EQ(Counted::constructed, 1);
    EXPECT_EQ(Counted::shared().serial, 2);
    EXPECT_EQ(Counted::created, 2);
    Counted::reset();
    Counted::reset();
    EXPECT_EQ(Counted::shared().serial, 3);
}

TEST_F(SingltonTest, ConcurrentFirstCallsSeeOneFinishedInstance)
{
    constexpr int kThreads = 8;
    std::atomic<bool> go{false};
    std::vector<Counted*> seen(kThreads, nullptr);
    // Elements of vector<bool> share bytes, so threads writing neighbouring ones would race; char
    // elements are separate.
    std::vector<char> ready(kThreads, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            // The threads wait here until all have been started, so that their first calls fall
            // close together.
            while (!go.load())
                std::this_thread::yield();
            seen[i] = &Counted::shared();
            ready[i] = seen[i]->ready;
        });
    go = true;
    for (auto& thread : threads)
        thread.join();
    for (int i = 0; i < kThreads; ++i)
    {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_TRUE(ready[i]);
    }
    EXPECT_EQ(Counted::created, 1);
}

TEST(SingltonDeathTest, OnCreateReachingItsOwnSharedAsserts)
{
    EXPECT_DEATH(Reentrant::shared(), "!h.creating \\(ml/Singlton\\)");
}

TEST(Singlton, ResetReleasesAnEngineObjectThatOthersStillHold)
{
    Service::reset();
    // Cleared after the reset, since destroying an earlier instance would set it.
    Service::destroyed = false;
    IntrusivePtr<Service> held(&Service::shared());
    Service::reset();
    EXPECT_FALSE(Service::destroyed);
    EXPECT_EQ(held->getReferenceCount(), 1u);
    // The old object is still held, so the new instance cannot reuse its address and the
    // comparison is reliable.
    EXPECT_NE(&Service::shared(), held.ptr());
    held.reset();
    EXPECT_TRUE(Service::destroyed);
    Service::reset();
}
