#include "tests/battle/objects/support/ObjectsArena.h"

#include <gtest/gtest.h>

namespace
{

// The tables every arena of these tests reads, loaded once before the first test.
class TablesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { objects_test::ObjectsArena::LoadTables(); }
};

[[maybe_unused]] ::testing::Environment* const kTables =
    ::testing::AddGlobalTestEnvironment(new TablesEnvironment);

}  // namespace
