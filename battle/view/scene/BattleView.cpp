#include "battle/view/scene/BattleView.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetBundle.h"
#include "assets/loader/AssetObjects.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/Entity.h"
#include "battle/view/camera/Camera3D.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/core/BattleReads.h"
#include "battle/view/entity/ActorAppear.h"
#include "battle/view/entity/CommonAppear.h"
#include "battle/view/entity/MonsterAppear.h"
#include "battle/view/entity/PlayerAppear.h"
#include "battle/view/entity/ProjectileAppear.h"
#include "battle/view/scene/ArenaPainter.h"
#include "battle/view/scene/ViewComponents.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"

#include <algorithm>

namespace GamePlay
{

using dm::engine::render::DrawItem;
using dm::engine::render::DrawList;
using dm::engine::render::DrawPass;
using dm::engine::render::Texture;
using dm::engine::render::Vertex;
using dm::engine::scene::Color;
using dm::engine::scene::GameObject;
using dm::engine::scene::Vector3;

namespace
{

// The view template each appearPath names, and the view class that binds it.
enum class ViewKind
{
    Hero,
    Monster,
    PlayerDisc,
    Disc,
    Projectile,
    Actor,
    Common,
};

struct ViewOf
{
    std::string_view path;
    std::string_view templateName;
    ViewKind kind;
};

// Heroes name their entity template ("Player"); their view template is "Appearance".
constexpr ViewOf kViews[] = {
    {"Player", "Appearance", ViewKind::Hero},
    {"Appearance", "Appearance", ViewKind::Hero},
    {"MonsterAppear", "MonsterAppear", ViewKind::Monster},
    {"PlayerDiscAppear", "PlayerDiscAppear", ViewKind::PlayerDisc},
    {"DiscAppear", "DiscAppear", ViewKind::Disc},
    {"ProjectileAppear", "ProjectileAppear", ViewKind::Projectile},
    {"ActorCommonAppear", "ActorCommonAppear", ViewKind::Actor},
    {"CommonAppear", "CommonAppear", ViewKind::Common},
    {"ExplosionApprarance", "CommonAppear", ViewKind::Common},
};

// Bars over the fighters: below the views' markers, above everything else of the world.
constexpr int kBarOrder = 58;
constexpr float kBarWidth = 1.3f;
constexpr float kBarHeight = 0.16f;

ViewArtSource ReadBundles(const std::filesystem::path& folder, std::vector<std::string>& problems)
{
    ViewArtSource source;
    for (std::string_view name : kArtBundles)
    {
        std::string error;
        auto bundle = Resvault::AssetBundle::LoadFromFile(folder / name, std::string(name), error);
        if (!bundle)
        {
            problems.push_back("battle art: the bundle " + std::string(name) + " did not load: " + error);
            continue;
        }
        for (const auto& entry : bundle->index().Entries())
        {
            std::string why;
            auto asset = bundle->LoadAsset(entry.name, entry.type, why);
            if (!asset)
            {
                problems.push_back("battle art: " + entry.name + ": " + why);
                continue;
            }
            if (auto* atlas = dynamic_cast<Resvault::SpriteAtlasAsset*>(asset.get()))
            {
                source.atlases.push_back(atlas->atlas());
            }
            else if (auto* prefab = dynamic_cast<Resvault::TemplateAsset*>(asset.get()))
            {
                source.templates[entry.name] = prefab->Json();
            }
            else if (auto* controller = dynamic_cast<Resvault::AnimatorControllerAsset*>(asset.get()))
            {
                source.controllers[entry.name] = controller->json();
            }
            else if (auto* material = dynamic_cast<Resvault::MaterialAsset*>(asset.get()))
            {
                source.materials[entry.name] = material->material();
            }
        }
    }
    return source;
}

DrawItem ScreenQuad(float x, float y, float w, float h, Color color, const dm::engine::render::Sprite* sprite,
                    int order)
{
    DrawItem item;
    item.source = "overlay";
    item.pass = DrawPass::Canvas;
    item.sortingOrder = order;
    item.texture = sprite != nullptr && sprite->texture ? sprite->texture : Texture::White();
    const std::array<dm::engine::scene::Vector2, 4> corner = {
        {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}};
    const std::array<dm::engine::scene::Vector2, 4> uv =
        sprite != nullptr
            ? std::array<dm::engine::scene::Vector2, 4>{sprite->Uv(0.0f, 0.0f),
                                                        sprite->Uv(sprite->rect.width, 0.0f),
                                                        sprite->Uv(sprite->rect.width, sprite->rect.height),
                                                        sprite->Uv(0.0f, sprite->rect.height)}
            : std::array<dm::engine::scene::Vector2, 4>{};
    for (std::size_t i = 0; i < 4; ++i)
    {
        Vertex v;
        v.position = {corner[i].x, corner[i].y, 0.0f};
        v.color = color;
        v.uv[0] = uv[i];
        item.vertices.push_back(v);
    }
    item.indices = {0, 1, 2, 2, 3, 0};
    return item;
}

}  // namespace

// Art.

std::shared_ptr<const ViewArt> BuildBattleArt(ViewArtSource source, std::vector<std::string>& problems)
{
    return ViewArt::Build(std::move(source), RegisterViewComponents, problems);
}

std::shared_ptr<const ViewArt> LoadBattleArt(const std::filesystem::path& bundleFolder,
                                             std::vector<std::string>& problems)
{
    return BuildBattleArt(ReadBundles(bundleFolder, problems), problems);
}

// Effects.

void BattleViewEffects::CameraShake(float intensity, float duration)
{
    if (services_.camera != nullptr)
    {
        services_.camera->Shake(intensity, duration);
    }
}

void BattleViewEffects::SetCameraTargetInfluence(const Entity& target, float influence, float duration)
{
    const auto* view = target.Appearance<Appearance>();
    if (services_.camera != nullptr && view != nullptr)
    {
        services_.camera->SetCameraTargetInfluence(view->ViewObject(), influence, duration);
    }
}

Color BattleViewEffects::ColourOf(std::string_view name)
{
    if (services_.colors != nullptr && name == "discColorPublicPFX")
    {
        return services_.colors->discColorPublicPFX;
    }
    if (services_.colors != nullptr && name == "powerupColor")
    {
        return services_.colors->powerupColor;
    }
    return {1.0f, 1.0f, 1.0f, 1.0f};
}

// BattleView.

BattleView::BattleView(BattleContext& context) : context_(context), services_(context.Slot<ViewServices>()) {}

BattleView::~BattleView()
{
    alive_.reset();
    if (auto* views = context_.FindSlot<EntityViews>())
    {
        views->make = nullptr;
    }
    if (auto* effects = context_.FindSlot<PlayerEffects>();
        effects != nullptr && effects->effects == effects_.get())
    {
        effects->effects = nullptr;
    }
}

BattleView* BattleView::Find()
{
    return BattleContext::Current().FindSlot<BattleView>();
}

void BattleView::Install(std::shared_ptr<const ViewArt> art, int width, int height)
{
    services_.SetArt(std::move(art));
    auto& scene = services_.Scene();
    GameObject& cameraObject = scene.CreateGameObject({.name = "BattleCamera"});
    engineCamera_ = &cameraObject.AddComponent<dm::engine::render::Camera>();
    engineCamera_->fieldOfView = Camera3D::kDefaultFieldOfView;
    engineCamera_->farClipPlane = 2000.0f;
    engineCamera_->SetTargetSize(width, height);
    // The camera looks down at the arena from the viewer's side, the negative z side of the floor.
    GameObject& focus = scene.CreateGameObject({.name = "CameraFocus"});
    camera_ = &cameraObject.AddComponent<Camera3D>();
    camera_->gameCamera = engineCamera_;
    camera_->focusPoint = &focus;
    camera_->screenShakeEnabled = true;
    GameObject& palette = scene.CreateGameObject({.name = "ColorManager"});
    colors_ = &palette.AddComponent<ColorManager>();
    colors_->UseBattleDefaults();
    services_.camera = camera_;
    services_.colors = colors_;
    services_.gameCamera = engineCamera_;
    // The camera takes its zoom bounds now, before the level's ready step resets it to the level.
    scene.RunStarts();

    context_.Slot<EntityViews>().make = [this](Entity& entity) { return MakeView(entity); };
    effects_ = std::make_unique<BattleViewEffects>(services_);
    if (PlayerEffects& slot = context_.Slot<PlayerEffects>(); slot.effects == nullptr)
    {
        slot.effects = effects_.get();
    }
    if (auto* engine = context_.FindSlot<World::BattleEngine>(); engine != nullptr && engine->loop != nullptr)
    {
        std::weak_ptr<int> alive = alive_;
        BattleContext* context = &context_;
        engine->loop->AddHook(dm::engine::loop::FramePhase::LateUpdate,
                              [alive, context]
                              {
                                  if (alive.expired())
                                  {
                                      return;
                                  }
                                  BattleContextScope bound(*context);
                                  if (BattleView* view = context->FindSlot<BattleView>())
                                  {
                                      view->Frame();
                                  }
                              });
    }
    installed_ = true;
}

std::shared_ptr<IAppearance> BattleView::MakeView(Entity& entity)
{
    if (!installed_ || entity.appearPath.empty())
    {
        return nullptr;
    }
    const std::string key = ViewArt::KeyOf(entity.appearPath);
    const ViewOf* of = nullptr;
    for (const ViewOf& v : kViews)
    {
        if (v.path == key)
        {
            of = &v;
            break;
        }
    }
    const std::string_view templateName = of != nullptr ? of->templateName : std::string_view(key);
    const ViewKind kind = of != nullptr ? of->kind : ViewKind::Common;
    GameObject* object = services_.Spawn(templateName, &services_.AppearanceParent(), {});
    if (object == nullptr)
    {
        // A view without its template still follows its entity; the missing name was logged once.
        object = &services_.Scene().CreateGameObject(
            {.name = std::string(templateName), .parent = &services_.AppearanceParent()});
    }
    object->GetOrAddComponent<ViewAnchor>();
    std::shared_ptr<Appearance> view;
    switch (kind)
    {
        case ViewKind::Hero:
            view = std::make_shared<PlayerAppear>(*object);
            break;
        case ViewKind::Monster:
            view = std::make_shared<MonsterAppear>(*object);
            break;
        case ViewKind::PlayerDisc:
            view = std::make_shared<PlayerDiscAppear>(*object);
            break;
        case ViewKind::Disc:
            view = std::make_shared<DiscAppear>(*object);
            break;
        case ViewKind::Projectile:
            view = std::make_shared<AbilityProjectileAppear>(*object);
            break;
        case ViewKind::Actor:
            view = std::make_shared<ActorAppear>(*object);
            break;
        case ViewKind::Common:
            view = std::make_shared<CommonAppear>(*object);
            break;
    }
    view->BindEntity(entity);
    ++viewsMade_;
    return view;
}

void BattleView::Frame()
{
    if (!installed_)
    {
        return;
    }
    const auto* engine = context_.FindSlot<World::BattleEngine>();
    dm::engine::scene::FrameTime time{};
    if (engine != nullptr && engine->loop != nullptr)
    {
        time = engine->loop->GetWorld().Time();
    }
    services_.Frame(time);
    services_.EndFrame();
}

void BattleView::Draw(DrawList& out, int width, int height, std::string_view caption)
{
    if (!installed_)
    {
        return;
    }
    engineCamera_->SetTargetSize(width, height);
    FramePainter painter(*engineCamera_, out, camera_->renderSettings);
    PaintArena(services_.Art(), painter);
    renderer_.Collect(services_.Scene(), width, height, camera_->renderSettings, out);
    DrawBars(out, *engineCamera_);
    DrawCaption(out, height, caption);
    out.Sort();
}

void BattleView::DrawBars(DrawList& out, const dm::engine::render::Camera& camera)
{
    World::GameWorld* world = BattleReads::CurrentWorld();
    if (world == nullptr)
    {
        return;
    }
    std::vector<Actor*> actors;
    if (world->playerControl)
    {
        actors.insert(actors.end(), world->playerControl->players.begin(),
                      world->playerControl->players.end());
    }
    if (world->monsterControl)
    {
        const auto& monsters = world->monsterControl->monsters();
        actors.insert(actors.end(), monsters.begin(), monsters.end());
    }
    const dm::engine::render::RenderSettings clear;
    FramePainter painter(camera, out, clear);
    for (Actor* actor : actors)
    {
        auto* view = actor != nullptr ? actor->Appearance<ActorAppear>() : nullptr;
        // A fighter not shown (appearing, hidden in grass from its enemies) shows no bar either.
        if (view == nullptr || !actor->isAlive() || !actor->active() || view->ViewObject() == nullptr ||
            !view->ViewObject()->ActiveInHierarchy() || view->Model() == nullptr ||
            !view->Model()->IsVisible())
        {
            continue;
        }
        const float limit = actor->HpLimit().ToFloat();
        const float share = limit > 0.0f ? std::clamp(actor->HP().ToFloat() / limit, 0.0f, 1.0f) : 0.0f;
        const dm::engine::scene::Transform* hud = view->GetJoint(JointDefine::Hud);
        const Vector3 at = hud != nullptr ? hud->Position() : view->ViewObject()->GetTransform().Position();
        const Color fill =
            colors_ != nullptr ? colors_->GetTeamColor(*actor, true) : Color{0.3f, 1.0f, 0.3f, 1.0f};
        const float hx = kBarWidth * 0.5f;
        const float hy = kBarHeight * 0.5f;
        // The bar lies in the camera's view plane over the fighter, so it reads flat whatever the slant.
        const Vector3 right = camera.GetTransform().Right();
        const Vector3 up = camera.GetTransform().Up();
        const auto corner = [&](float x, float y) { return at + right * x + up * y; };
        painter.Quad({corner(-hx - 0.04f, -hy - 0.04f), corner(hx + 0.04f, -hy - 0.04f),
                      corner(hx + 0.04f, hy + 0.04f), corner(-hx - 0.04f, hy + 0.04f)},
                     nullptr, {0.05f, 0.05f, 0.06f, 0.85f}, kBarOrder);
        const float x1 = -hx + 2.0f * hx * share;
        painter.Quad({corner(-hx, -hy), corner(x1, -hy), corner(x1, hy), corner(-hx, hy)}, nullptr, fill,
                     kBarOrder + 1);
    }
}

void BattleView::DrawCaption(DrawList& out, int height, std::string_view caption)
{
    if (caption.empty())
    {
        return;
    }
    const ViewArt& art = services_.Art();
    const float scale = 2.0f;
    float x = 12.0f;
    const float y = static_cast<float>(height) - 12.0f - 15.0f * scale;
    float width = 0.0f;
    for (char c : caption)
    {
        width += c == ' ' ? 8.0f * scale : 12.0f * scale;
    }
    out.Add(ScreenQuad(x - 6.0f, y - 6.0f, width + 12.0f, 15.0f * scale + 12.0f, {0.0f, 0.0f, 0.0f, 0.55f},
                       nullptr, 0));
    for (char c : caption)
    {
        if (c == ' ')
        {
            x += 8.0f * scale;
            continue;
        }
        std::string name = "font_";
        name += c == ':'   ? std::string("colon")
                : c == '-' ? std::string("dash")
                : c == '/' ? std::string("slash")
                           : std::string(1, c);
        if (auto glyph = art.FindSprite(name))
        {
            out.Add(ScreenQuad(x, y, 11.0f * scale, 15.0f * scale, {1.0f, 1.0f, 1.0f, 1.0f}, glyph.get(), 1));
        }
        x += 12.0f * scale;
    }
}

void InstallBattleView(BattleContext& context, std::shared_ptr<const ViewArt> art, int width, int height)
{
    context.Slot<BattleView>().Install(std::move(art), width, height);
}

}  // namespace GamePlay
