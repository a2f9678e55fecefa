// Grouping of a pass's pieces into draw commands: what cannot overlap may join an earlier command of its
// state, what overlaps keeps its order.
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/desktop/DrawBatcher.h"

namespace td::test
{
namespace
{
using engine::BatchVertex;
using engine::DrawBatcher;

// A 32 x 32 target: one unit per grid cell.
class DrawBatcherTest : public ::testing::Test
{
protected:
    void SetUp() override { batcher.begin(engine::Size(32, 32)); }

    void square(int state, float x, float y, float size = 2.f)
    {
        auto at = [](float px, float py)
        {
            BatchVertex v;
            v.x = px;
            v.y = py;
            return v;
        };
        batcher.addQuad(state, at(x, y), at(x + size, y), at(x, y + size), at(x + size, y + size));
    }

    // Each command as its state and the pieces (first vertex / 4) it draws, in drawing order.
    std::vector<std::pair<int, std::vector<int>>> commands() const
    {
        std::vector<std::pair<int, std::vector<int>>> out;
        for (size_t i = 0; i < batcher.commandCount(); ++i)
        {
            const DrawBatcher::Command& command = batcher.command(i);
            std::vector<int> pieces;
            for (size_t k = 0; k < command.indices.size(); k += 6)
                pieces.push_back(command.indices[k] / 4);
            out.push_back({command.state, pieces});
        }
        return out;
    }

    DrawBatcher batcher;
};

using Commands = std::vector<std::pair<int, std::vector<int>>>;

TEST_F(DrawBatcherTest, PiecesApartJoinTheCommandOfTheirState)
{
    // A creep and its bar from two textures, four times, far from each other.
    for (int i = 0; i < 4; ++i)
    {
        square(0, float(i * 8), 1.f);
        square(1, float(i * 8), 4.f);
    }
    EXPECT_EQ(commands(), (Commands{{0, {0, 2, 4, 6}}, {1, {1, 3, 5, 7}}}));
}

TEST_F(DrawBatcherTest, OverlappingPiecesKeepTheirOrder)
{
    square(0, 10, 10);
    square(1, 10.5f, 10.5f);
    square(0, 11, 11);
    square(1, 20, 20);
    // The second 0 lies over the 1 before it; the last 1 lies apart and joins the first 1.
    EXPECT_EQ(commands(), (Commands{{0, {0}}, {1, {1, 3}}, {0, {2}}}));
}

TEST_F(DrawBatcherTest, OneStateIsOneCommandWhateverOverlaps)
{
    for (int i = 0; i < 50; ++i)
        square(3, float(i % 5), float(i % 7), 6.f);
    ASSERT_EQ(batcher.commandCount(), 1u);
    EXPECT_EQ(batcher.command(0).indices.size(), 50u * 6u);
}

TEST_F(DrawBatcherTest, PiecesOutsideOrNotANumberCountAsOverlapping)
{
    square(0, -100, -100);
    square(1, -50, -60);
    square(0, -100, -100);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    square(1, nan, nan);
    square(0, 30, 30);
    EXPECT_EQ(commands(), (Commands{{0, {0}}, {1, {1}}, {0, {2}}, {1, {3}}, {0, {4}}}));
}

TEST_F(DrawBatcherTest, JoinedIndicesStartWhereEachCommandBegins)
{
    square(0, 1, 1);
    square(1, 1, 1);
    square(0, 20, 20);
    std::vector<uint16_t> indices;
    std::vector<size_t> firsts;
    batcher.joinIndices(indices, firsts);
    EXPECT_EQ(firsts, (std::vector<size_t>{0, 12}));
    ASSERT_EQ(indices.size(), 18u);
    EXPECT_EQ(indices[6], 8);
    EXPECT_EQ(indices[12], 4);
    batcher.begin(engine::Size(32, 32));
    EXPECT_TRUE(batcher.empty());
    EXPECT_TRUE(batcher.vertices().empty());
}

}  // namespace
}  // namespace td::test
