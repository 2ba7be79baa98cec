/*
 * Tests the static pools that keep recycled module objects in one stack per class name. Objects
 * come from the loaded test module, so the module must be loaded before a pool is asked for one.
 * The stacks outlive a single test, which is why SetUp empties the two names used here. Each
 * record counts its own cleanups, which lets the tests see what Recycle did to it.
 */
#include "app/host/HotvmMgr.h"
#include "app/host/ILObjectPools.h"
#include "tests/app/host/SignedModule.h"
#include "tests/assets/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Pools = Quillmere::Core::ILObjectPools<Quillmere::Core::ILObject>;

class PoolFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HotvmMgr::LoadModule(dm::tests::SignedTestModule(dm::tests::PublisherKey())).module);
        Pools::Cleanup("Test.Record");
        Pools::Cleanup("Test.RecordChild");
    }
    // The test module's record counts its own Cleanup calls, which reach it through the core's base.
    static int Cleaned(const std::shared_ptr<Quillmere::Core::ILObject>& record)
    {
        // The pool hands out the core's base type, while the by-name invoke needs the module's
        // object type. The raw pointer is used only while the caller still holds the record.
        auto* object = dynamic_cast<dm::engine::module::ModuleObject*>(record.get());
        return EILTypeInstance::EInvoke<int>(object, "Cleaned", {});
    }
};

TEST_F(PoolFixture, AGetOnAnEmptyStackMakesTheObjectByClassNameAndLeavesTheStack)
{
    // The module does not define this class. GetObj creates the stack before it tries to make the
    // object, so the failed call still leaves an empty stack behind. SetUp does not clear this
    // name, so the first check needs it unused in the process.
    EXPECT_FALSE(Pools::HasStack("Test.Fresh"));
    EXPECT_THROW(Pools::GetObj("Test.Fresh"), std::invalid_argument);
    EXPECT_TRUE(Pools::HasStack("Test.Fresh"));
    EXPECT_EQ(Pools::Count("Test.Fresh"), 0u);
    auto made = Pools::GetObj("Test.Record");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(Pools::HasStack("Test.Record"));
}

TEST_F(PoolFixture, RecyclingKeepsAtMost128PerNameOnceEachAndGivesTheLastBackFirst)
{
    auto first = Pools::GetObj("Test.Record");
    Pools::Recycle(first, "Test.Record");
    Pools::Recycle(first, "Test.Record");  // cleaned again, kept once
    EXPECT_EQ(Pools::Count("Test.Record"), 1u);
    EXPECT_EQ(Cleaned(first), 2);
    // A class that inherits its Cleanup from another lobby class runs that one.
    auto child = Pools::GetObj("Test.RecordChild");
    Pools::Recycle(child, "Test.RecordChild");
    EXPECT_EQ(Cleaned(child), 1);
    // The very object recycled above comes back, not a new one, and taking it empties the stack
    // again.
    EXPECT_EQ(Pools::GetObj("Test.RecordChild"), child);
    std::vector<std::shared_ptr<Quillmere::Core::ILObject>> made;
    // The stack already holds first, so 127 more fit: made[0] to made[126]. The last three,
    // made[127] to made[129], find 128 entries and are not kept, which makes made[126] the next
    // one to be handed out.
    for (int i = 0; i < 130; ++i)
    {
        made.push_back(HotvmMgr::Instantiate<Quillmere::Core::ILObject>("Test.Record"));
        Pools::Recycle(made.back(), "Test.Record");
    }
    EXPECT_EQ(Pools::Count("Test.Record"), Pools::MAX_COUNT);
    EXPECT_EQ(Pools::Count("Test.RecordChild"), 0u);  // names do not share
    EXPECT_EQ(Pools::GetObj("Test.Record"), made[126]);
    Pools::Cleanup("Test.Record");
    EXPECT_EQ(Pools::Count("Test.Record"), 0u);
}

}  // namespace
