#pragma once

#include "tests/peers/game/GameClient.h"
#include "tests/peers/game/GamePeer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StoreQuery.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace dm::tests::peers::game
{

/// A game peer with its store in a fresh folder, and a client logged in to it as `device` (none with
/// an empty device: the test logs in as it likes). The logs are silenced.
class AnswersFixture : public ::testing::Test
{
protected:
    /// The peer on its own clock.
    AnswersFixture(std::string_view folderLabel, std::string device)
        : folder(folderLabel), device_(std::move(device))
    {
    }
    /// The peer on `now`, a clock the test moves, from `start`.
    AnswersFixture(std::string_view folderLabel, std::string device, std::int64_t start)
        : folder(folderLabel), now(start), device_(std::move(device)), clocked_(true)
    {
    }
    void SetUp() override
    {
        logs.SilenceAll();
        if (startInSetUp)
        {
            Start();
        }
    }
    /// A new peer on the same store (with `peerOptions`) and a new log-in: a restart of the server.
    virtual void Start()
    {
        client.reset();
        peer.reset();
        GamePeerOptions given = peerOptions;
        given.store = StoreFile();
        if (clocked_)
        {
            given.clock = [this] { return now.load(); };
        }
        peer = std::make_unique<GamePeer>(std::move(given));
        Connect();
        if (!device_.empty())
        {
            ASSERT_TRUE(client->LogIn(device_));
        }
    }
    /// A new client of the running peer, logged in to nothing.
    void Connect()
    {
        client.reset();
        client = std::make_unique<GameClient>(peer->Host(), peer->RoutePort(), peer->ClientPublicKey());
    }
    std::filesystem::path StoreFile() const { return folder / "players.db"; }
    /// Runs a statement on the store, behind the peer's back.
    void Sql(const std::string& sql)
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    /// The first column of the first row of a query on the store; -1 without a row.
    std::int64_t Query(const std::string& sql) const { return StoreNumber(StoreFile(), sql); }
    std::string Role() const { return std::to_string(client->RoleId()); }

    dm::tests::LogCapture logs;
    dm::tests::TempFolder folder;
    std::atomic<std::int64_t> now{0};
    /// What Start gives the peer beside its store and clock.
    GamePeerOptions peerOptions;
    /// False: the test starts the peer itself, once it has set `peerOptions`.
    bool startInSetUp = true;
    std::unique_ptr<GamePeer> peer;
    std::unique_ptr<GameClient> client;

private:
    std::string device_;
    bool clocked_ = false;
};

}  // namespace dm::tests::peers::game
