/*
 * Fills a SmallVector with shared pointers, erases some, moves the rest and uses the reference
 * count of one marked item to find lost or leftover copies.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "engine/base/SmallVector.h"

using engine::SmallVector;

namespace
{

// The values in order, and every item that was made is destroyed once.
TEST(SmallVector, KeepsOrderInsideAndOnTheHeapAndDropsWhatItHeld)
{
    // With the marked item added, counts 0 and 1 fit the two inline places, while 2, 3 and 7 spill
    // to the heap.
    for (int count : {0, 1, 2, 3, 7})
    {
        auto alive = std::make_shared<int>(0);
        {
            SmallVector<std::shared_ptr<int>, 2> items;
            for (int i = 0; i < count; ++i)
                items.push_back(std::make_shared<int>(i));
            items.emplace_back(alive);
            // Drops the even values, keeps the order of the rest.
            items.eraseIf([&alive](const std::shared_ptr<int>& p) { return p != alive && *p % 2 == 0; });
            SmallVector<std::shared_ptr<int>, 2> moved = std::move(items);
            EXPECT_TRUE(items.empty()) << count;
            std::vector<int> odd;
            for (const auto& p : moved)
                if (p != alive)
                    odd.push_back(*p);
            std::vector<int> expected;
            for (int i = 1; i < count; i += 2)
                expected.push_back(i);
            EXPECT_EQ(odd, expected) << count;
            EXPECT_EQ(moved.back(), alive) << count;
            // One reference is the local variable, the other the moved element; a copy left behind
            // in items would make three.
            EXPECT_EQ(alive.use_count(), 2) << count;
        }
        EXPECT_EQ(alive.use_count(), 1) << count;
    }
}

}  // namespace
