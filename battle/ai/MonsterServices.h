#pragma once

#include "engine/bt/NodeRegistry.h"
#include "engine/bt/TreeAsset.h"
#include "engine/bt/TreeLoader.h"
#include "engine/physics/PhysicsHandles.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/DamageDefine.h"
#include "battle/entity/IBattlePresentation.h"
#include "battle/entity/IEntityWorld.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace GamePlay
{

class Actor;
class IDiscContact;
class Monster;

/// A monster's head bar as the battle presentation keeps it.
class IMonsterHud : public IEntityHud
{
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Refreshes the HP bar from the monster's HP.
    virtual void HpFill() = 0;
    /// Hides the bar after `delay` seconds (0: at once).
    virtual void HideBar(float delay) = 0;
};

/// A monster's view beyond the animator triggers ("Underground", "Spawn", "Die") every view takes.
class IMonsterAppear : public virtual IAppearance
{
public:
    virtual void ShowModel(bool show) = 0;
    /// The burst effect of a death, at the view.
    virtual void PlayBurst() = 0;
};

/// The analytics of monster kills ("kill" when the local hero kills); none sends nothing.
class IMonsterAnalytics
{
public:
    virtual ~IMonsterAnalytics() = default;
    virtual void KillEvent(const Actor& killer, const Actor& dead, DamegeSource deathType) = 0;
};

/// The monsters' per-battle seams and shared assets (a context slot, MonsterServices::Current()).
struct MonsterServices
{
    /// Loads a monster's abilities into its ability manager at its set-up (the ability system fills
    /// it, see InstallMonsterAbilities); empty: monsters have no abilities.
    std::function<void(Monster& monster)> setupAbilities;
    IMonsterAnalytics* analytics = nullptr;
    /// The disc behind a projectile collider, or none (the hero's discs fill it).
    std::function<IDiscContact*(dm::engine::physics::ColliderHandle)> discOf;
    /// The text of the behaviour-tree file called `name` ("Designer/SlimeBrain"); none when missing.
    dm::engine::bt::TreeSource treeSource;
    /// The task classes tree files may name: the composites and every monster task.
    dm::engine::bt::NodeRegistry registry;
    /// Whether the ability names trees give are abilities of the battle's content (the ability system
    /// fills it, see InstallMonsterAbilities); empty: names are taken as they are.
    dm::engine::bt::NameCheck treeNames;

    MonsterServices();
    static MonsterServices& Current();

    /// The tree of that name, loaded once per battle and shared by every monster of the kind; none, with
    /// the refusal logged once, when it is missing or refused.
    std::shared_ptr<const dm::engine::bt::TreeAsset> Tree(std::string_view name);
    /// Why the tree was refused ("Designer/X: root.children[0]: unknown task class ..."), or empty.
    std::string TreeError(std::string_view name) const;

private:
    struct Loaded
    {
        std::shared_ptr<const dm::engine::bt::TreeAsset> asset;
        std::string error;
    };
    std::map<std::string, Loaded, std::less<>> trees_;
};

/// Tree files from a folder: name "Designer/X" reads `folder`/Designer/X.bytes. Names that are not
/// plain relative ones are refused before they touch the file system.
dm::engine::bt::TreeSource TreeFolder(std::string folder);

}  // namespace GamePlay
