/*
 * Checks reference counts on real nodes: a new node's single count belongs to the autorelease
 * pool, a RefPtr adds its own, and clearing the pool leaves only the held ones.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/node/Node.h"

using namespace engine;

TEST(Ref, SerialNumbersAreUnique)
{
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    EXPECT_NE(a->getID(), b->getID());
    AutoreleasePool::shared().clear();
}

TEST(Ref, AutoreleaseDefersTheLastRelease)
{
    int64_t before = Ref::aliveCount();
    Node* node = Node::create();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::shared().contains(node));
    {
        RefPtr<Node> held(node);
        EXPECT_EQ(node->getReferenceCount(), 2u);
        AutoreleasePool::shared().clear();
        EXPECT_EQ(node->getReferenceCount(), 1u);
    }
    // The count went 1 (pool), 2 (pool and held), 1 (held), and the node died with its block.
    EXPECT_EQ(Ref::aliveCount(), before);
}

TEST(RefPtr, ResetToTheSamePointerKeepsTheCount)
{
    RefPtr<Node> p = Node::create();
    AutoreleasePool::shared().clear();
    unsigned count = p->getReferenceCount();
    p.reset(p.get());
    EXPECT_EQ(p->getReferenceCount(), count);
    // A move hands the count over without raising it and empties the source.
    RefPtr<Node> moved = std::move(p);
    EXPECT_EQ(moved->getReferenceCount(), count);
    EXPECT_FALSE(p);
}

TEST(RefPtrDeathTest, DereferencingAnEmptyPointerAsserts)
{
    RefPtr<Node> empty;
    EXPECT_DEATH(empty->getTag(), "_p != nullptr \\(engine/base/RefPtr\\)");
}
