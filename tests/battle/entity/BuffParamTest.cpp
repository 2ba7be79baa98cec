#include "battle/entity/BuffParam.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{

using GamePlay::SmallList;
using List = SmallList<int, 2>;

TEST(SmallList, KeepsItsOrderAcrossTheSpillToTheHeapAndBack)
{
    for (const std::vector<int>& values : {std::vector<int>{}, {1}, {1, 2}, {1, 2, 3}, {1, 2, 3, 4, 5}})
    {
        List list;
        for (const int v : values)
        {
            list.push_back(v);
        }
        EXPECT_EQ(list, values);
        EXPECT_EQ(list.size(), values.size());
        const List copy = list;
        EXPECT_EQ(copy, list);
        List moved = std::move(list);
        EXPECT_EQ(moved, values);
        EXPECT_TRUE(list.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
        list = {7, 8, 9};
        EXPECT_EQ(static_cast<std::vector<int>>(list), (std::vector<int>{7, 8, 9}));
        list.assign(values.begin(), values.end());
        EXPECT_EQ(list, values);
        list.clear();
        list.push_back(4);
        EXPECT_EQ(list.front(), 4);
        EXPECT_EQ(list.back(), 4);
    }
}

TEST(SmallList, BuffNumbersAreValues)
{
    GamePlay::BuffParam a{{{}}, {dm::engine::fixmath::Fixed::One(), dm::engine::fixmath::Fixed::Half()}};
    GamePlay::BuffParam b = a;
    b.fpdatas[0] = dm::engine::fixmath::Fixed::Zero();
    EXPECT_EQ(a.fpdatas[0], dm::engine::fixmath::Fixed::One());
    EXPECT_EQ(a.vector2datas.size(), 1u);
}

}  // namespace
