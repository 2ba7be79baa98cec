#include "engine/render/Camera.h"
#include "engine/render/Renderers.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "platform/core/PrintscreenHelper.h"

#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace
{

using dm::engine::platform::LogType;
using dm::engine::render::Camera;
using dm::engine::render::SpriteRenderer;

// Two cameras over two layers: the helper's camera sees a red square on layer 0, the other one a blue
// square on layer 5 right in front of it.
class Printscreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        shooter = &AddCamera("Main", 0, 1u << 0, {0.0f, 0.0f, 0.0f, 1.0f}).AddComponent<PrintscreenHelper>();
        AddCamera("Overlay", 5, 1u << 5, {0.0f, 1.0f, 0.0f, 1.0f});
        AddSquare("red", 0, {1.0f, 0.0f, 0.0f, 1.0f});
        AddSquare("blue", 5, {0.0f, 0.0f, 1.0f, 1.0f});
    }
    dm::engine::scene::GameObject& AddCamera(const char* name, float depth, std::uint32_t mask,
                                             dm::engine::render::Color background)
    {
        auto& go = world.CreateGameObject({.name = name});
        go.GetTransform().SetLocalPosition({0, 0, -10});
        auto& c = go.AddComponent<Camera>();
        c.orthographic = true;
        c.orthographicSize = 1.0f;
        c.depth = depth;
        c.cullingMask = mask;
        c.backgroundColor = background;
        return go;
    }
    void AddSquare(const char* name, int layer, dm::engine::render::Color color)
    {
        auto& go = world.CreateGameObject({.name = name, .layer = layer});
        go.AddComponent<SpriteRenderer>().color = color;
    }
    dm::tests::LogCapture logs;
    dm::tests::TempFolder folder{"printscreen"};
    dm::engine::scene::World world;
    PrintscreenHelper* shooter = nullptr;
};

TEST_F(Printscreen, ThePictureIsWhatItsCameraAloneSeesAtTheAskedSize)
{
    const auto file = folder.Root() / "shot.png";
    ASSERT_TRUE(shooter->Printscreen(file, 64, 48));
    std::string error;
    const auto picture = dm::engine::render::Texture::LoadPng(file, error);
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->Width(), 64);
    EXPECT_EQ(picture->Height(), 48);
    // The red square in the middle, the camera's own background at the corner; nothing of the overlay
    // camera (neither its blue square nor its green background).
    EXPECT_EQ(picture->GetPixelRgba(32, 24), 0xFF0000FFu);
    EXPECT_EQ(picture->GetPixelRgba(1, 1), 0x000000FFu);
    EXPECT_TRUE(logs.Contains(LogType::Log, "printscreen save to : " + file.string()));
    // A second picture replaces the first.
    ASSERT_TRUE(shooter->Printscreen(file, 48, 64));
    const auto again = dm::engine::render::Texture::LoadPng(file, error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(again->Width(), 48);
    EXPECT_EQ(again->GetPixelRgba(24, 32), 0xFF0000FFu);
}

TEST_F(Printscreen, NoCameraABadSizeOrSomethingThatIsNoFileWritesNothing)
{
    const auto file = folder.Root() / "none.png";
    auto& bare = world.CreateGameObject({.name = "bare"}).AddComponent<PrintscreenHelper>();
    EXPECT_FALSE(bare.Printscreen(file, 64, 64));
    for (const auto& [w, h] :
         {std::pair{0, 64}, std::pair{64, -1}, std::pair{PrintscreenHelper::kMaxSide + 1, 8}})
    {
        EXPECT_FALSE(shooter->Printscreen(file, w, h)) << w << " x " << h;
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    // A pipe in the file's place would hold the writer forever; a folder cannot be written at all.
    const auto pipe = folder.Root() / "pipe.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(shooter->Printscreen(pipe, 8, 8));
    EXPECT_FALSE(shooter->Printscreen(folder.Root(), 8, 8));
    EXPECT_FALSE(shooter->Printscreen(folder.Root() / "missing" / "shot.png", 8, 8));
    EXPECT_EQ(logs.Count(LogType::Log), 0u);
    EXPECT_GE(logs.Count(LogType::Error), 7u);
}

}  // namespace
