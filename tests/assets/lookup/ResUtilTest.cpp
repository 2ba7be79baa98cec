/*
 * Exercises the loading helper from short name to finished object: path building, searched
 * folders, the sprite-to-atlas index, asynchronous loads, spawning, pooling and scenes. Most tests
 * install a small bundle, ask for an asset by short name and compare the result, the log or the
 * reference counts. Synchronous loads answer in the call, while asynchronous ones need Frame to be
 * run before their callback arrives. The two helpers at the top build the binary atlas index and
 * an atlas payload, so that broken input can be made as easily as good input.
 */
#include "engine/scene/GameObject.h"

#include "assets/lookup/AdornLoader.h"

#include "tests/assets/lookup/LookupFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{

using dm::engine::platform::LogType;
using dm::tests::Mark;
using dm::tests::TestBundle;
using Resvault::AssetType;

// Writes the atlas count and names, then the sprite count and, for each sprite, its name and the
// position of its atlas in the first list. No check is made on that position, which lets a test
// write one that is out of range.
std::string AtlasIndex(const std::vector<std::string>& atlases,
                       const std::vector<std::pair<std::string, std::int32_t>>& sprites)
{
    std::string out;
    auto putInt = [&](std::int32_t v)
    {
        // Shifts of 24, 16, 8 and 0 put the highest byte first, so 1 becomes 00 00 00 01. Going
        // through the unsigned type keeps the bit pattern of a negative value.
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            out.push_back(static_cast<char>((static_cast<std::uint32_t>(v) >> shift) & 0xff));
        }
    };
    auto putUtf = [&](const std::string& s)
    {
        // The length is written in two bytes, high byte first, and counts bytes rather than
        // characters. A name must therefore stay below 65536 bytes.
        out.push_back(static_cast<char>(s.size() >> 8));
        out.push_back(static_cast<char>(s.size() & 0xff));
        out += s;
    };
    putInt(static_cast<std::int32_t>(atlases.size()));
    for (const auto& a : atlases)
    {
        putUtf(a);
    }
    putInt(static_cast<std::int32_t>(sprites.size()));
    for (const auto& [name, atlas] : sprites)
    {
        putUtf(name);
        putInt(atlas);
    }
    return out;
}

std::string AtlasPayload()
{
    // An 8 by 8 image holds two 4 by 4 sprites, coin and gem, in opposite corners. Their width of
    // 4 differs from the texture's 8, so a test can tell a cut-out sprite from the whole image.
    const auto png = dm::tests::SolidPng(8, 8, 0x00ff00ff);
    const std::string json = R"({"texture": "common.png", "sprites": [{"name": "coin", "rect": [0, 0, 4, 4]},
        {"name": "gem", "rect": [4, 4, 4, 4]}]})";
    const auto payload = Resvault::EncodeAtlasPayload(json, png);
    return {payload.begin(), payload.end()};
}

class ResUtilTest : public dm::tests::LookupFixture
{
};

TEST_F(ResUtilTest, ShortNamesBecomeProjectPathsByKind)
{
    struct Case
    {
        AssetType kind;
        const char* name;
        const char* path;
    };
    // Each kind supplies its folder and extension, with two exceptions: a font name brings its own
    // extension, and a name that is already a project path comes back unchanged.
    const std::vector<Case> cases = {
        {AssetType::TextAsset, "Cfgs/total", "Assets/HotfixRes/TextAsset/Cfgs/total.bytes"},
        {AssetType::GameObject, "Panel/Character/ILCharacterUI",
         "Assets/HotfixRes/Prefab/Panel/Character/ILCharacterUI.prefab"},
        {AssetType::Font, "SourceHanSansCN-Medium.otf", "Assets/HotfixRes/Font/SourceHanSansCN-Medium.otf"},
        {AssetType::Material, "UI/UIGray", "Assets/HotfixRes/Materials/UI/UIGray.mat"},
        {AssetType::AnimationClip, "idle", "Assets/HotfixRes/Animation/idle.anim"},
        {AssetType::AnimatorController, "hero", "Assets/HotfixRes/Animation/hero.controller"},
        {AssetType::AudioClip, "bgm/home", "Assets/HotfixRes/Audio/bgm/home.mp3"},
        {AssetType::ScriptableObject, "Designer/Boss",
         "Assets/HotfixRes/ScriptableObject/Designer/Boss.asset"},
        {AssetType::SpriteAtlas, "CommonAtlas", "Assets/SpriteAtlas/CommonAtlas.spriteatlas"},
        {AssetType::Texture2D, "Assets/Raw/pic.png", "Assets/Raw/pic.png"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ResUtil::ResPath(c.kind, c.name), c.path) << Resvault::AssetTypeName(c.kind);
    }
}

TEST_F(ResUtilTest, SearchedKindsMatchBareFileNamesBelowTheirFolderIndexedOnce)
{
    const auto png = dm::tests::SolidPng(2, 2, 0xffffffff);
    const std::string pngText(png.begin(), png.end());
    // The two dup files differ in folder and extension but share a bare name, which is what the
    // sprite index is keyed by. Burn lies one folder deeper than WraithDash to test names that
    // carry a folder.
    Install(
        {{.name = "sprites",
          .assets = {
              {"Assets/Sprites/Bg/hero_run.png", AssetType::Texture2D, pngText},
              {"Assets/Sprites/Icons/dup.png", AssetType::Texture2D, pngText},
              {"Assets/Sprites/Other/dup.jpg", AssetType::Texture2D, pngText},
              {"Assets/HotfixRes/TextAsset/AbilitySystem/Modifier/Burn.bytes", AssetType::TextAsset, "b"},
              {"Assets/HotfixRes/TextAsset/AbilitySystem/WraithDash.bytes", AssetType::TextAsset, "w"}}}});
    dm::tests::LogCapture log;
    log.Expect(LogType::Error, "Search Load File not exist");
    log.Expect(LogType::Error, "The same filename");

    auto sprite = ResUtil::Load<Resvault::SpriteAsset>("hero_run");
    ASSERT_NE(sprite, nullptr) << "found in a sub-folder of Assets/Sprites";
    // A plain picture becomes a sprite covering its whole texture, here 2 by 2.
    EXPECT_EQ(sprite->sprite()->rect.width, 2.0f);
    // The clash is reported although hero_run was asked for: the first search indexes the whole
    // folder and meets both dup files on the way.
    EXPECT_TRUE(log.Contains(LogType::Error, "The same filename (dup) in search dir: Sprites"));
    EXPECT_EQ(ResUtil::ResPath<Resvault::SpriteAsset>("dup"), "Assets/Sprites/Icons/dup.png")
        << "the first stays";

    EXPECT_EQ(ResUtil::Load<Resvault::SpriteAsset>("missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "Search Load File not exist: Sprites/missing.png"));

    // The AbilitySystem prefix selects the searched folder and the rest is the key. WraithDash is
    // a bare name and matches; Modifier/Burn still holds a folder and cannot, even though that
    // very file is installed.
    auto ability = ResUtil::Load<Resvault::TextAsset>("AbilitySystem/WraithDash");
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->text(), "w");
    EXPECT_EQ(ResUtil::Load<Resvault::TextAsset>("AbilitySystem/Modifier/Burn"), nullptr)
        << "a name with a folder never matches a bare file name";
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "Search Load File not exist: TextAsset/AbilitySystem/Modifier/Burn.bytes"));

    Resvault::Versions later = *Resvault::Assets::currentVersions;
    later.dirs.push_back("Assets/Sprites/New");
    // The last number is the asset's position in the folder list, so the folder must be appended
    // first: size minus one then points to Assets/Sprites/New.
    later.assets.push_back({"late.png", 0, static_cast<std::int32_t>(later.dirs.size() - 1)});
    Resvault::Assets::ReloadVersions(later);
    EXPECT_EQ(ResUtil::ResPath<Resvault::SpriteAsset>("late"), "")
        << "the index was built before it was listed";
}

TEST_F(ResUtilTest, SpritesComeOutOfTheirAtlasOnceAndBadIndexEntriesAreSkipped)
{
    // The index lists one atlas and five sprites: bad refers to atlas 3, coin appears twice, and
    // ghost is absent from the atlas payload. Only gem and the first coin lead to a picture.
    Install(
        {{.name = "atlas",
          .assets = {{"Assets/SpriteAtlas/CommonAtlas.spriteatlas", AssetType::SpriteAtlas, AtlasPayload()},
                     {ResUtil::ICON_ATLAS_F_URL, AssetType::TextAsset,
                      AtlasIndex({"CommonAtlas"},
                                 {{"coin", 0}, {"bad", 3}, {"coin", 0}, {"gem", 0}, {"ghost", 0}})}}}});
    dm::tests::LogCapture log;
    log.SilenceAll();
    ResUtil::Init();
    EXPECT_TRUE(log.Contains(LogType::Log, "InitAtlasSprite初始化完成"));
    EXPECT_TRUE(log.Contains(LogType::Error, "bad names atlas 3 of 1"));
    EXPECT_TRUE(log.Contains(LogType::Error, "sprite coin listed twice"));
    EXPECT_EQ(ResUtil::GetAtlasName("gem"), "CommonAtlas") << "entries after a bad one are kept";
    EXPECT_EQ(ResUtil::GetAtlasName("bad"), "");

    auto coin = ResUtil::Load<Resvault::SpriteAsset>("coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->sprite()->rect.width, 4.0f);
    auto atlasRequest = Resvault::Assets::FindAssetRequest("Assets/SpriteAtlas/CommonAtlas.spriteatlas");
    ASSERT_NE(atlasRequest, nullptr);
    // The count is taken after the first load of coin, so an unchanged value after the second
    // shows that the sprite cache answered without another request for the atlas.
    const int refs = atlasRequest->refCount;
    EXPECT_EQ(ResUtil::Load<Resvault::SpriteAsset>("coin"), coin);
    EXPECT_EQ(atlasRequest->refCount, refs) << "served from the cache, the atlas is not asked again";
    EXPECT_EQ(ResUtil::GetSprite("ghost"), nullptr) << "in the index but not in the atlas";

    std::shared_ptr<Resvault::SpriteAtlasAsset> handed;
    // The handler takes the atlas's short name and has called back by the time it returns. For an
    // unknown atlas it stays silent, so a caller cannot wait for an empty answer.
    ResUtil::SpriteAtlasReqHandler("CommonAtlas", [&](auto atlas) { handed = atlas; });
    ASSERT_NE(handed, nullptr);
    EXPECT_EQ(handed->atlas().SpriteCount(), 2u);
    ResUtil::SpriteAtlasReqHandler("NoAtlas", [&](auto) { FAIL() << "no atlas, no answer"; });

    ResUtil::Reset();
    // An empty index must be accepted without reading from it. The Reset before it removes the
    // entries parsed earlier, which would otherwise mix with those of the next index.
    ResUtil::ParseAtlasConfig(std::span<const std::uint8_t>());
    const std::string cut = AtlasIndex({"A"}, {{"one", 0}, {"two", 0}});
    // The full index takes 4 + 3 + 4 + 9 + 9 = 29 bytes. Cutting 3 leaves 26, so the atlas number
    // of two has one byte of its four and that entry is dropped, while one was already complete.
    ResUtil::ParseAtlasConfig(std::span(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size() - 3));
    EXPECT_EQ(ResUtil::GetAtlasName("one"), "A") << "a truncated index keeps what came before the cut";
    EXPECT_EQ(ResUtil::GetAtlasName("two"), "");
}

TEST_F(ResUtilTest, AnAsynchronousLoadOfAnEmptyOrUnknownNameStillCallsBackWithNothing)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    int calls = 0;
    ResUtil::LoadAsync<Resvault::TextAsset>(
        "", [&](std::shared_ptr<Resvault::TextAsset> asset) { calls += asset == nullptr ? 1 : 100; });
    ResUtil::LoadAsync<Resvault::SpriteAsset>("no_such_sprite",
                                              [&](auto asset) { calls += asset == nullptr ? 1 : 100; });
    // Failure is delivered on a later frame just like success, so a caller may finish its own
    // setup after LoadAsync returns without the callback running in between.
    EXPECT_EQ(calls, 0) << "never in the call itself";
    Frame();
    EXPECT_EQ(calls, 2);
}

TEST_F(ResUtilTest, AnAsynchronousLoadDeliversTheAssetOrNothingForAnotherKind)
{
    Install({{.name = "cfgs",
              .assets = {{"Assets/HotfixRes/TextAsset/Cfgs/total.bytes", AssetType::TextAsset, "t"}}}});
    std::shared_ptr<Resvault::TextAsset> got;
    ResUtil::LoadAsync<Resvault::TextAsset>("Cfgs/total", [&](auto asset) { got = asset; });
    // The frame limit turns a load that never finishes into a failed assertion instead of an
    // endless loop.
    for (int frame = 0; frame < 5 && !got; ++frame)
    {
        Frame();
    }
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->text(), "t");
    // The second argument says that the name is already a full path. The file exists but is text,
    // so asking for a material yields null rather than a wrongly typed object.
    EXPECT_EQ(ResUtil::Load<Resvault::MaterialAsset>("Assets/HotfixRes/TextAsset/Cfgs/total.bytes", true),
              nullptr);
}

TEST_F(ResUtilTest, SpawnMakesAnActiveCopyAndSpawnPoolFillsThePoolOnce)
{
    dm::tests::LogCapture log;
    log.SilenceAll();
    // The template is inactive, scaled to 2 and carries a Mark of 7, none of which are defaults,
    // so each check below shows whether the value was copied or deliberately overridden.
    Install({{.name = "fx",
              .assets = {{"Assets/HotfixRes/Prefab/Effect/Spark.prefab", AssetType::GameObject,
                          R"({"name": "Spark", "active": false, "scale": [2, 2, 2],
                              "components": [{"type": "Mark", "value": 7}]})"}}}});
    auto& parent = world.CreateGameObject({.name = "parent"});
    // The parent stands at x = 10 to separate local from world placement: taken as a world
    // position, {1, 2, 3} would give a local x of -9 instead of 1.
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    Mark* mark = ResUtil::Spawn<Mark>("Effect/Spark", false, &parent.GetTransform(), {1, 2, 3});
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->value, 7);
    EXPECT_TRUE(mark->GetGameObject().ActiveSelf()) << "activated although the template is not";
    EXPECT_EQ(mark->GetTransform().Parent(), &parent.GetTransform());
    EXPECT_EQ(mark->GetTransform().LocalPosition(), (dm::engine::scene::Vector3{1, 2, 3}));
    EXPECT_EQ(mark->GetTransform().LocalRotation(), dm::engine::scene::Quaternion::Identity());
    EXPECT_EQ(mark->GetTransform().LocalScale(), (dm::engine::scene::Vector3{2, 2, 2}));
    EXPECT_EQ(ResUtil::Spawn<Mark>("Effect/Nothing"), nullptr);

    auto* pooled = ResUtil::SpawnPool<dm::engine::scene::GameObject>("Effect/Spark", false, nullptr, {},
                                                                     ResUtil::kNoRotation, 5);
    ASSERT_NE(pooled, nullptr);
    auto tmpl = ResUtil::Load<Resvault::TemplateAsset>("Effect/Spark");
    // The pool is filled with 5 copies and the returned one is out, which leaves 4 waiting.
    EXPECT_EQ(GameObjectPool::CountPooled(tmpl->Prefab()), 4);
    EXPECT_TRUE(GameObjectPool::IsSpawned(pooled));

    ResUtil::CreatPool("Effect/Spark", 10);
    // Several frames are run so that filling spread over time would show up in the count as well.
    for (int frame = 0; frame < 4; ++frame)
    {
        Frame();
    }
    EXPECT_EQ(GameObjectPool::CountPooled(tmpl->Prefab()), 4) << "a template with a pool is left alone";
}

// An adornment as the battle's are: a component on its template, bound to an owner by Init.
struct Adorned : dm::engine::scene::Component
{
    // Remains null until Init is called, which lets the test see that the loader did the binding.
    dm::engine::scene::Transform* owner = nullptr;
    void Init(dm::engine::scene::Transform* t) { owner = t; }
};

TEST_F(ResUtilTest, AdornmentsComeFromThePoolUnderTheAppearanceParentBoundToTheirOwner)
{
    // The template names its component by this string, so the type has to be registered before a
    // copy is made.
    registry.Register<Adorned>("Adorned");
    Install({{.name = "fx",
              .assets = {{"Assets/HotfixRes/Prefab/Effect/Aim.prefab", AssetType::GameObject,
                          R"({"name": "Aim", "components": [{"type": "Adorned"}]})"}}}});
    auto& views = world.CreateGameObject({.name = "views"});
    auto& hero = world.CreateGameObject({.name = "hero"});
    AdornLoader::appearanceParent = [&views] { return &views.GetTransform(); };
    Adorned* aim =
        AdornLoader::Load<Adorned>("Assets/HotfixRes/Prefab/Effect/Aim.prefab", &hero.GetTransform());
    ASSERT_NE(aim, nullptr);
    // Owner and parent are different objects on purpose: the adornment hangs under views in the
    // hierarchy and knows hero only through Init.
    EXPECT_EQ(aim->owner, &hero.GetTransform());
    EXPECT_EQ(aim->GetTransform().Parent(), &views.GetTransform());
    EXPECT_TRUE(GameObjectPool::IsSpawned(&aim->GetGameObject()));
    dm::tests::LogCapture log;
    log.SilenceAll();
    EXPECT_EQ(AdornLoader::Load<Adorned>("Assets/HotfixRes/Prefab/Effect/None.prefab", &hero.GetTransform()),
              nullptr);
    // The static handler captures a local reference, so it is emptied before the test ends and its
    // world is destroyed.
    AdornLoader::appearanceParent = {};
}

TEST_F(ResUtilTest, ASceneLoadsByShortNameAndItsCallbackRunsBeforeProgressReachesOne)
{
    Install({{.name = "scenes",
              .assets = {{"Assets/HotfixRes/Scene/GameScene.kerno", AssetType::Scene,
                          R"({"objects": [{"name": "Root"}]})"}}}});
    // The id is kept from before the load, so the first scene can still be found whichever scene
    // is active afterwards.
    const int first = world.ActiveScene();
    float progressAtCallback = -1.0f;
    // Starting from 0.5 makes the first sample visible: reading 0 right after the call means that
    // progress was really written and not just left at its initial value.
    ResUtil::LoadSceneProgress = 0.5f;
    ResUtil::LoadSceneAsync(
        "GameScene", [&] { progressAtCallback = ResUtil::LoadSceneProgress; }, true);
    EXPECT_EQ(ResUtil::LoadSceneProgress, 0.0f) << "the first sample is taken at once";
    for (int frame = 0; frame < 6 && ResUtil::LoadSceneProgress < 1.0f; ++frame)
    {
        Frame();
    }
    EXPECT_EQ(ResUtil::LoadSceneProgress, 1.0f);
    EXPECT_LT(progressAtCallback, 1.0f);
    EXPECT_NE(world.FindScene("GameScene"), nullptr);
    EXPECT_NE(world.FindScene(first), nullptr) << "additive: the first scene stays";
}

}  // namespace
