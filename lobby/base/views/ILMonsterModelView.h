#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"

#include "core/pools/ILObject.h"

#include "lobby/base/views/ILModelPicture.h"

#include <cstdint>
#include <map>
#include <string>

struct ILMonsterCfg;

namespace Quillmere::UI
{

/// One monster's model on a window (the tower's battle window, the treasure raid's boss), under the
/// window's "RoleSlot": the picture of the monster's model (the sprite its template's body draws) at the
/// monster's display size, turned by the window's drag. An id without a row, or a template without a
/// picture, shows nothing and is logged once. Main thread.
class ILMonsterModelView : public Quillmere::Core::ILObject
{
public:
    /// The rotation a 3D model would be spawned with (x 85°, y −30°, z 180°); a picture stands upright.
    static const dm::engine::scene::Quaternion MODEL_ANGLE;

    ILMonsterModelView();

    void Init(dm::engine::scene::GameObject* parent);
    /// The monster of that "Monster" row id; the shown one stays when it is that monster.
    void SetModel(std::int32_t monsterId);
    void SetModel(const ILMonsterCfg* row);
    /// Gives the shown model back; the view then shows no monster.
    void RecycleModel();
    /// The shown model's node, for a drag-to-turn control; none without a model.
    dm::engine::scene::GameObject* GetModelTransf() const { return model_.Get(); }
    void Drag(float pixels) { model_.Drag(pixels); }
    void Cleanup() override;
    void Destroy() { Cleanup(); }

    std::int32_t ModelID() const { return modelID; }
    /// The display size of a monster row id (1 for a monster without its own).
    float ScaleOf(std::int32_t monsterId) const;
    const ILModelPicture& Picture() const { return model_; }
    /// The sprite a template's body draws ("" when it draws none or does not load).
    static std::string SpriteOf(const std::string& resource);
    /// The battle's atlas, which holds the monsters' pictures.
    static constexpr std::string_view kBattleAtlas = "Assets/HotfixRes/Art/Battle.spriteatlas";

    std::map<std::int32_t, float> modelscale;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> modelParent;
    std::int32_t modelID = 0;

private:
    ILModelPicture model_;
};

}  // namespace Quillmere::UI
