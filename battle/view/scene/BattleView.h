#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"

#include "battle/player/PlayerViews.h"
#include "battle/view/core/ViewArt.h"
#include "battle/view/core/ViewServices.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class BattleContext;
class Camera3D;
class ViewCombatPresentation;
class ViewBattlePresentation;
class ViewLevelPresentation;
class ViewAbilityPresentation;
class ViewMapObjectPresentation;
class ColorManager;
class Border;
class Entity;
class FoliagePatch;
class BattleFont;

/// The bundles of the packaged content that hold the battle's art.
inline constexpr std::array<std::string_view, 6> kArtBundles = {
    "art", "art_controllers", "materials_battle", "prefab_views", "prefab_models", "prefab_effect"};

/// Reads the battle's art from the bundles in `bundleFolder` through the asset layer: the atlas, the
/// animator controllers, the materials and the view and model templates. Never null; whatever does not
/// read gives one line in `problems` naming the asset (or the bundle), and the battle draws a
/// placeholder where it is missing.
std::shared_ptr<const ViewArt> LoadBattleArt(const std::filesystem::path& bundleFolder,
                                             std::vector<std::string>& problems);
/// Builds art from sources read by other means (tests, tools).
std::shared_ptr<const ViewArt> BuildBattleArt(ViewArtSource source, std::vector<std::string>& problems);

/// The camera and effect requests of the hero, its disc and the views, answered by the battle's
/// presentation: pooled effects through the particle manager, splats through the decals, the camera
/// shakes and target weights and the palette.
class BattleViewEffects : public IBattleEffects, public IViewEffects
{
public:
    explicit BattleViewEffects(ViewServices& services) : services_(services) {}
    EffectHandle PlayPFX(PFXType type, dm::engine::fixmath::FloatVector3 position,
                         dm::engine::scene::Color colour, const Entity* parent,
                         float rotationDegrees) override;
    void StopPFXAndRecycle(EffectHandle effect) override;
    void SpawnSplatDecal(dm::engine::fixmath::FloatVector3 position, MovingFloor* movingFloor) override;
    void PlayImpactLine(dm::engine::fixmath::FloatVector3 position, float angle) override;
    std::uint64_t Play(std::string_view effect, dm::engine::scene::Vector3 position,
                       dm::engine::scene::Transform* parent) override;
    void StopAndRecycle(std::uint64_t id) override;
    void CameraShake(float intensity, float duration) override;
    void SetCameraTargetInfluence(const Entity& target, float influence, float duration) override;
    dm::engine::scene::Color ColourOf(std::string_view name) override;

private:
    ViewServices& services_;
};

/// One battle's presentation, a battle context slot: its scene of views, the battle camera and the
/// colours, the making of each entity's view from its appearPath, the frame step after the battle's own
/// update, and the frame's draws (the arena, the scene, the head bars and a caption). Installed only
/// for a battle that is drawn; a battle without it runs the same steps and ends on the same hash.
class BattleView
{
public:
    explicit BattleView(BattleContext& context);
    ~BattleView();
    BattleView(const BattleView&) = delete;
    BattleView& operator=(const BattleView&) = delete;

    /// The calling thread's battle's, or none.
    static BattleView* Find();

    /// The frame size the camera frames for until a draw names another.
    static constexpr int kFrameWidth = 960;
    static constexpr int kFrameHeight = 720;

    /// The presentation services with the art, the camera and colours, the view factory, the effects
    /// seam and the frame step on the battle's loop (when it has one); the camera frames for pictures
    /// of that size from the first step, so the level's zoom bounds suit them.
    void Install(std::shared_ptr<const ViewArt> art, int width = kFrameWidth, int height = kFrameHeight);
    bool Installed() const { return installed_; }

    /// The view of an entity by its appearPath, bound to it; none for an empty path.
    std::shared_ptr<IAppearance> MakeView(Entity& entity);
    /// The presentation scene's frame; the battle's loop calls it after the battle's update.
    void Frame();
    /// A presentation frame while the battle's loop is held (the player's pause): the battle's time
    /// stands still and only what runs on real time (the pause's camera zoom) moves on by `seconds`.
    void HeldFrame(float seconds);
    /// The frame's draws in painter's order, for a target of that size.
    void Draw(dm::engine::render::DrawList& out, int width, int height, std::string_view caption);

    ViewServices& Services() { return services_; }
    Camera3D* Camera() const { return camera_; }
    ColorManager* Colors() const { return colors_; }
    /// Views made so far.
    std::size_t ViewsMade() const { return viewsMade_; }

private:
    void Frame(const dm::engine::scene::FrameTime& time);
    /// Every hero and monster of the world has its HUD; those gone are dropped.
    void SyncHuds();
    /// Every HUD and damage number let go of (their fighters go: the world is disposed).
    void DropHuds();
    /// The current level's scene environment, applied when the level changes.
    void ApplyEnvironment();
    /// The level's tall grass bends away from the heroes walking through it (`dt` frame seconds).
    void BendGrass(float dt);
    /// The outline pass: each lit model sprite drawn from `first` on gets a widened dark silhouette
    /// behind it, the outline width in force wide (pixels of a 1080-line screen, scaled to `height`).
    void DrawOutlines(dm::engine::render::DrawList& out, std::size_t first, int height);
    void DrawHuds(dm::engine::render::DrawList& out);
    /// The circle wipes of round ends and the match's end, closing on their focus.
    void DrawWipes(dm::engine::render::DrawList& out, int width, int height);
    void DrawCaption(dm::engine::render::DrawList& out, int height, std::string_view caption);

    BattleContext& context_;
    ViewServices& services_;
    Camera3D* camera_ = nullptr;
    ColorManager* colors_ = nullptr;
    Border* border_ = nullptr;
    dm::engine::render::Camera* engineCamera_ = nullptr;
    std::unique_ptr<BattleFont> font_;
    std::unique_ptr<BattleViewEffects> effects_;
    std::unique_ptr<ViewCombatPresentation> combat_;
    std::unique_ptr<ViewBattlePresentation> screen_;
    std::unique_ptr<ViewLevelPresentation> level_;
    std::unique_ptr<ViewAbilityPresentation> ability_;
    std::unique_ptr<ViewMapObjectPresentation> objects_;
    dm::engine::render::SceneRenderer renderer_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool installed_ = false;
    std::size_t viewsMade_ = 0;
    dm::engine::scene::ObjectId environment_{};
    // Kept from frame to frame so that a warm frame allocates nothing.
    std::vector<dm::engine::scene::Transform*> grassInfluencers_;
    std::vector<FoliagePatch*> grassPatches_;
};

}  // namespace GamePlay
