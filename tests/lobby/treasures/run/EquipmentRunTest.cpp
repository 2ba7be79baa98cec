/*
 * Runs the built client twice as a separate process, each time against a new game peer on one
 * shared store, and checks with SQL in between what the first run left there. The first run
 * follows a script from the source tree; the second follows one written here, which reads the same
 * state back from the windows. The fixture's temporary folder ties the runs together: it holds the
 * store, the client's data directory, the pictures and the content link. A content peer started in
 * SetUp serves both runs.
 */
#include "tests/peers/content/ContentPeer.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/ProcessRun.h"
#include "tests/support/ResourceLog.h"
#include "tests/support/StoreQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{
namespace
{

using peers::game::GamePeer;

class EquipmentRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // create_symlink does not create missing parents, so the directory has to exist first.
        // Both calls throw on failure, which GoogleTest reports as a failed test.
        std::filesystem::create_directories(folder.Root() / "content");
        std::filesystem::create_symlink(DM_BUILD_DIR "/content/Bundles", folder.Root() / "content" / "Linux");
        content = std::make_unique<ContentPeer>((folder.Root() / "content").string());
        // A fatal failure in SetUp skips the test body, so Run never asks for the URL of a peer
        // that did not start.
        ASSERT_TRUE(content->Start());
    }
    // Each call builds a new peer on the same store path, so a later peer finds what an earlier
    // one wrote. The caller owns it and ends it by letting the pointer go.
    std::unique_ptr<GamePeer> Peer()
    {
        return std::make_unique<GamePeer>(
            peers::game::GamePeerOptions{.store = Store(),
                                         .seed = DM_SOURCE_DIR "/tests/lobby/treasures/equipment-seed.json",
                                         .keyFile = DM_GATEWAY_KEY_FILE});
    }
    // Both runs share the data directory, so the client's own files survive the restart too.
    // `pictures` is a directory name below the folder, different per run.
    ProcessOutcome Run(const GamePeer& peer, const std::string& script, const std::string& pictures)
    {
        ProcessOutcome run = RunProcess(
            DM_DRAKMOOR,
            {"run", "--content", DM_BUILD_DIR "/content", "--data", (folder.Root() / "data").string(),
             "--update-url", content->Url("/"), "--gateway", "127.0.0.1:" + std::to_string(peer.RoutePort()),
             "--skip-guide", "--script", script, "--png", (folder.Root() / pictures).string()},
            folder.Root());
        // Not fatal: the outcome still goes back, and the caller can print the client's output.
        EXPECT_EQ(MissingResourceReport(script, folder.Read("data/drakmoor-run.log")), "");
        return run;
    }
    std::filesystem::path Store() const { return folder.Root() / "players.db"; }

    // Declared before the content peer, so destroyed after it: the peer is gone before the folder
    // it serves from.
    TempFolder folder{"dm-equipment-run"};
    std::unique_ptr<ContentPeer> content;
};

TEST_F(EquipmentRun, WearsLevelsResolvesBuildsAPlanAndFightsARaidThatBothSidesStillAgreeOnAfterARestart)
{
    {
        // The peer lives in this inner block, so it is gone before the store is queried and before
        // the second peer opens the same file.
        const auto peer = Peer();
        const auto run = Run(*peer, DM_SOURCE_DIR "/tests/lobby/equipment-tour.run", "first");
        ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_NE(run.out.find("the script ran to its end"), std::string::npos) << run.out;
    }
    // The store: one part left, worn in seat 3 at level 2; the plan holds the treasures under its name.
    EXPECT_EQ(StoreNumber(Store(), "SELECT COUNT(*) FROM parts"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT level FROM part_slots WHERE seat = 3"), 2);
    // The plain SELECT on parts is unambiguous because the count above is 1; equal ids mean the
    // part left is the worn one.
    EXPECT_EQ(StoreNumber(Store(), "SELECT part_id FROM part_slots WHERE seat = 3"),
              StoreNumber(Store(), "SELECT part_id FROM parts"));
    EXPECT_EQ(StoreText(Store(), "SELECT name FROM treasure_plans WHERE in_use = 1"), "Raiders");
    EXPECT_EQ(StoreNumber(Store(), "SELECT slot1 FROM treasure_plans WHERE in_use = 1"), 1);
    EXPECT_EQ(StoreNumber(Store(), "SELECT slot2 FROM treasure_plans WHERE in_use = 1"), 2);
    EXPECT_EQ(StoreNumber(Store(), "SELECT slot3 FROM treasure_plans WHERE in_use = 1"), 4) << "replaced";
    // One raid fight spent, its damage reported and kept as the best.
    EXPECT_EQ(StoreNumber(Store(), "SELECT fights FROM treasure_raid"), 2);
    // Checked against 0 first, since two zero columns would also be equal.
    const std::int64_t best = StoreNumber(Store(), "SELECT max_damage FROM treasure_raid");
    EXPECT_GT(best, 0);
    EXPECT_EQ(StoreNumber(Store(), "SELECT last_damage FROM treasure_raid"), best);

    // Both started again on their stores: the client reads back what it built.
    const std::string check = (folder.Root() / "check.run").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the client reads it.
    std::ofstream(check)
        << "open Part/ILPartUI\n"
           "wait-window Part/ILPartUI\n"
           "expect Part/ILPartUI root/slotGroup/ILPartView3/slotLvText +2\n"
           "expect Part/ILPartUI root/slotGroup/ILPartView3/name Hat\n"
           "back\n"
           "wait 1\n"
           "open Treasure/ILTreasureUI\n"
           "wait-window Treasure/ILTreasureUI\n"
           "expect Treasure/ILTreasureUI root/plans/plan1/ILTreasurePlanView/nameText Raiders\n"
           "expect Treasure/ILTreasureUI root/slots/slot1/name Lantern\n"
           "expect Treasure/ILTreasureUI root/slots/slot2/name Fang\n"
           "expect Treasure/ILTreasureUI root/slots/slot3/name Horn\n"
           "back\n"
           "wait 1\n"
           "open TreasureRaid/ILTreasureRaidUI\n"
           "wait-window TreasureRaid/ILTreasureRaidUI\n"
           "expect TreasureRaid/ILTreasureRaidUI root/btns/txt_num 2\n";
    const auto peer = Peer();
    const auto again = Run(*peer, check, "again");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    // Asks for the plan's name in the output besides the exit code, so the run must have read that
    // tab.
    EXPECT_NE(again.out.find("saw \"Raiders\""), std::string::npos) << again.out;
}

}  // namespace
}  // namespace dm::tests
