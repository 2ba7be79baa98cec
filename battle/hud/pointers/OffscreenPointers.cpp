/*
 * Draws arrows that point to players and monsters, as plain triangles added to a draw list.
 * DrawOffscreenPointers first checks that the battle is in a state that shows them, then projects
 * each living actor's pointer target through the game camera. MarkFor turns the projected point
 * into a place, angle and colour, leaving the decision to show it to PlacePointer, and DrawPointer
 * adds the triangles. Nothing is kept between calls, so marks are worked out afresh each time.
 */
#include "battle/hud/pointers/OffscreenPointers.h"

#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleDefine.h"
#include "battle/hud/core/HudReads.h"
#include "battle/hud/pointers/PointerPlacement.h"
#include "battle/view/color/ColorManager.h"
#include "battle/view/core/ViewServices.h"
#include "battle/view/hud/UIGameplayManager.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/MonsterControl.h"
#include "battle/world/PlayerControl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Quillmere::UI
{

using dm::engine::render::Color;
using dm::engine::render::DrawItem;
using dm::engine::render::DrawList;
using dm::engine::render::Vector2;

namespace
{

// Lifted onto the floor plane the pointers are measured from (the views stand 0.25 lower).
constexpr dm::engine::scene::Vector3 kTargetZOffset{0.0f, 0.0f, -1.0f};
constexpr Color kMonsterColour{1.0f, 0.55f, 0.15f, 1.0f};
// Also the fallback for players in a team battle when no colour manager is present.
constexpr Color kFreeForAllColour{1.0f, 0.0f, 0.0f, 1.0f};

// Adds one triangle as its own draw item, with corners given around the origin, turned by `angle`
// degrees and then moved to `at`.
void Triangle(DrawList& out, const std::array<Vector2, 3>& corners, Vector2 at, float angle, Color colour,
              int order)
{
    DrawItem& item = out.NextEmpty();
    item.source = "offscreenPointer";
    item.pass = dm::engine::render::DrawPass::Canvas;
    item.sortingOrder = order;
    item.texture = dm::engine::render::Texture::White();
    const float r = angle * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(r);
    const float s = std::sin(r);
    for (const Vector2& p : corners)
    {
        dm::engine::render::Vertex v;
        // A counterclockwise turn: at 90 degrees the tip (0, 17) becomes (-17, 0), so an arrow
        // that pointed up points left.
        v.position = {at.x + p.x * c - p.y * s, at.y + p.x * s + p.y * c, 0.0f};
        v.color = colour;
        item.vertices.push_back(v);
    }
    item.indices.assign({0, 1, 2});
}

}  // namespace

PointerMark MarkFor(Vector2 viewport, Vector2 targetScreen, Vector2 screen, bool player, Color colour)
{
    PointerMark mark;
    // Holds the point inside the margin on both axes before scaling to pixels. A viewport x of 1.4
    // lies beyond the right edge and becomes 1 - kPointerMargin, times the screen width.
    const Vector2 edge{std::clamp(viewport.x, kPointerMargin, 1.0f - kPointerMargin) * screen.x,
                       std::clamp(viewport.y, kPointerMargin, 1.0f - kPointerMargin) * screen.y};
    const PointerPlacement placed = PlacePointer(viewport, screen, targetScreen, edge);
    if (!placed.shown)
    {
        return mark;
    }
    mark.shown = true;
    // PlacePointer answers relative to the screen's centre, while drawing counts from the corner:
    // on a screen 1000 wide, an anchored x of -450 becomes 50.
    mark.at = {placed.anchored.x + screen.x * 0.5f, placed.anchored.y + screen.y * 0.5f};
    mark.angle = placed.angle;
    mark.colour = colour;
    if (player)
    {
        // The distance-independent cap of 1 comes before the multiplication, so a player's pointer
        // is never more opaque than its colour. Monster pointers keep their colour's own alpha.
        mark.colour.a = std::min(1.0f, PlayerPointerAlpha(targetScreen, screen)) * colour.a;
    }
    return mark;
}

void DrawPointer(DrawList& out, const PointerMark& mark, int order)
{
    if (!mark.shown || mark.colour.a <= 0.0f)
    {
        return;
    }
    // A dark rim under the coloured arrow, pointing up before the turn.
    Triangle(out, {Vector2{0.0f, 17.0f}, Vector2{-13.0f, -10.0f}, Vector2{13.0f, -10.0f}}, mark.at,
             mark.angle, {0.0f, 0.0f, 0.0f, 0.6f * mark.colour.a}, order);
    // These corners lie within the rim's, with the tip at 13 against 17, so a dark border stays
    // visible all round. The rim takes 0.6 of the same alpha, so both fade together.
    Triangle(out, {Vector2{0.0f, 13.0f}, Vector2{-9.5f, -7.5f}, Vector2{9.5f, -7.5f}}, mark.at, mark.angle,
             mark.colour, order);
}

int DrawOffscreenPointers(DrawList& out)
{
    GamePlay::ViewServices* views = GamePlay::ViewServices::Find();
    GamePlay::World::GameWorld* world = HudReads::World();
    BattleManager* battle = BattleManager::instance();
    // The null tests come first because the later conditions and the code below use these
    // pointers. King of the Hill matches draw no pointers here.
    if (views == nullptr || views->gameCamera == nullptr || views->huds == nullptr || world == nullptr ||
        battle == nullptr || !battle->IsState(GamePlay::BattleState::Playing) ||
        HudReads::Match() == MatchDefinition::KingOfTheHill)
    {
        return 0;
    }
    const dm::engine::render::Camera& camera = *views->gameCamera;
    const auto rect = camera.PixelRect();
    const Vector2 screen{rect.width, rect.height};
    // An empty camera area has no edge to place arrows on.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
    {
        return 0;
    }
    int drawn = 0;
    // Shared by both loops below. It accepts a null actor and leaves quietly when the actor is
    // dead or has no pointer or target, so the lists need no filtering first.
    const auto mark = [&](const GamePlay::Actor* actor, bool player)
    {
        const GamePlay::OffscreenPointer* pointer =
            actor != nullptr && actor->isAlive() ? views->huds->GetPointer(*actor) : nullptr;
        const dm::engine::scene::GameObject* target = pointer != nullptr ? pointer->target.Get() : nullptr;
        if (target == nullptr)
        {
            return;
        }
        const auto world3 = target->GetTransform().Position() + kTargetZOffset;
        const auto v = camera.WorldToViewportPoint(world3);
        const auto s = camera.WorldToScreenPoint(world3);
        Color colour = kMonsterColour;
        if (player)
        {
            colour = GamePlay::BattleDefine::IsTeam() && views->colors != nullptr
                         ? views->colors->GetTeamColor(*actor, false)
                         : kFreeForAllColour;
        }
        // Screen points include the camera rectangle's origin, which is taken off to match
        // `screen`: with rect.x at 200, a point at 500 becomes 300.
        const PointerMark m = MarkFor({v.x, v.y}, {s.x - rect.x, s.y - rect.y}, screen, player, colour);
        if (m.shown)
        {
            DrawPointer(out, m, -9);
            ++drawn;
        }
    };
    if (world->playerControl)
    {
        for (const GamePlay::Actor* p : world->playerControl->players)
        {
            mark(p, true);
        }
    }
    // Monsters are added after the players, so their arrows come later in the draw list.
    if (world->monsterControl)
    {
        for (const GamePlay::Actor* m : world->monsterControl->monsters())
        {
            mark(m, false);
        }
    }
    return drawn;
}

}  // namespace Quillmere::UI
