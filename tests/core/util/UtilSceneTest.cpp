#include "engine/platform/HeadlessDevice.h"
#include "engine/platform/UrlOpener.h"
#include "engine/scene/World.h"

#include "core/util/UtilScene.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

using namespace dm::engine::scene;
using dm::engine::platform::Reachability;

TEST(UtilScene, AddParentResetsThePlacementAndChangeLayerReachesEveryDescendant)
{
    World world;
    auto& parent = world.CreateGameObject({.name = "Parent"});
    parent.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    auto& child = world.CreateGameObject({.name = "Child"});
    child.GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    child.GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
    Util::AddParent(parent, child);
    EXPECT_EQ(child.GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(child.GetTransform().LocalScale(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(child.GetTransform().LocalPosition(), (Vector3{0.0f, 0.0f, 0.0f}));

    auto& grandchild = world.CreateGameObject({.name = "Grand", .parent = &child.GetTransform()});
    const auto lookup = [](std::string_view name) { return name == "UI" ? 5 : -1; };
    Util::ChangeLayer(parent, "NoSuchLayer", lookup);
    EXPECT_EQ(grandchild.Layer(), 0);
    Util::ChangeLayer(parent, "UI", lookup);
    EXPECT_EQ(parent.Layer(), 5);
    EXPECT_EQ(child.Layer(), 5);
    EXPECT_EQ(grandchild.Layer(), 5);
}

TEST(UtilScene, DestroyHelpersSkipMissingObjects)
{
    struct Counted : Quillmere::Core::IBObject
    {
        int* count;
        explicit Counted(int* c) : count(c) {}
        void Destroy() override { ++*count; }
    };
    int destroyed = 0;
    Counted a(&destroyed), b(&destroyed);
    std::vector<Counted*> list = {&a, nullptr, &b};
    Util::DestroyList(list);
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(list.empty());
    Util::Destroy(static_cast<Quillmere::Core::IBObject*>(nullptr));

    World world;
    Util::Destroy(world, nullptr);
    Util::DestroyImmediate(world, nullptr);
}

TEST(UtilScene, HtmlColoursParseAndBadTextsGiveNone)
{
    const auto blue = Util::ConvertHTMLToColor("#26A1E4");
    ASSERT_TRUE(blue.has_value());
    EXPECT_FLOAT_EQ(blue->r, 0x26 / 255.0f);
    EXPECT_FLOAT_EQ(blue->b, 0xE4 / 255.0f);
    EXPECT_EQ(blue->a, 1.0f);
    EXPECT_FLOAT_EQ(Util::ConvertHTMLToColor("00000080")->a, 128.0f / 255.0f);
    for (const char* bad : {"", "#", "#12345", "#GG0000", "#1234567", "#-1-1-1"})
    {
        EXPECT_FALSE(Util::ConvertHTMLToColor(bad).has_value()) << bad;
    }
}

TEST(UtilScene, OnlyHttpsPagesAreOpened)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    dm::engine::platform::RecordingUrlOpener browser;
    EXPECT_TRUE(Util::OpenURL(browser, "https://support.example/help?uid=1"));
    for (const char* refused : {"http://support.example/", "file:///etc/passwd", "javascript:alert(1)",
                                "https://", "https:///x", "https://a b", "--help"})
    {
        EXPECT_FALSE(Util::OpenURL(browser, refused)) << refused;
    }
    EXPECT_EQ(browser.Opened(), std::vector<std::string>{"https://support.example/help?uid=1"});
}

TEST(UtilScene, ReachabilityQuestions)
{
    dm::engine::platform::HeadlessDevice device{dm::engine::platform::HeadlessDeviceDef{}};
    const std::vector<std::tuple<Reachability, bool, bool, bool>> cases = {
        {Reachability::NotReachable, false, false, false},
        {Reachability::ViaCarrierDataNetwork, true, true, false},
        {Reachability::ViaLocalAreaNetwork, true, false, true},
    };
    for (const auto& [reach, able, carrier, wifi] : cases)
    {
        device.SetReachability(reach);
        EXPECT_EQ(Util::NetworkAble(device), able);
        EXPECT_EQ(Util::IsCarrierNetWork(device), carrier);
        EXPECT_EQ(Util::IsWifiNetWork(device), wifi);
    }
}
