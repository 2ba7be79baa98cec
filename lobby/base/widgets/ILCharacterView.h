#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Quaternion.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"

#include "core/pools/ILObject.h"

#include "lobby/base/views/ILModelPicture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILCharacterCfg;

namespace Quillmere::UI
{

class ILCharacterData;

/// The hero model cell of the lobby's hero windows. The canvas has no 3D stage, so the "model" is the
/// hero's picture (the row's `spriteName`) standing under the window's "RoleSlot" node, sized by the
/// row's `resourceSize`; a drag turns it about its upright axis (the picture narrows and mirrors as it
/// turns). Switching heroes gives the shown picture back to a pool keyed by sprite and takes the new
/// one from it; the hero's disc equipment and disc count are kept for the picture's disc badge; the
/// appearance effects of the eight model families are placed as named nodes (the bones they follow do
/// not exist on a picture, so they stand at the picture's root). Main thread.
class ILCharacterView : public Quillmere::Core::ILObject
{
public:
    /// The rotation a 3D model would be spawned with (x 85°, y 0°, z 90°); a picture stands upright.
    static const dm::engine::scene::Quaternion MODEL_ANGLE;
    /// Degrees of turn per pixel dragged.
    static constexpr float kDragDegreesPerPixel = ILModelPicture::kDragDegreesPerPixel;

    /// One appearance effect of a model family: its name, the bone it stands at ("" the root; a joint
    /// as "joint:RightHand"), whether it follows that bone, and whether it is lifted a little.
    struct EffectRow
    {
        std::string_view name;
        std::string_view point;
        bool follow = false;
        bool enhance = false;
    };
    /// The effects of a `Resource` name, in spawn order; none for a name outside the table.
    static std::vector<EffectRow> EffectsOf(std::string_view resource);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> characterParent;
    /// The shown picture, or none.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> character;
    std::int32_t modelID = 0;
    const ILCharacterCfg* cfg = nullptr;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> pfxs;

    ~ILCharacterView() override;

    void Init(dm::engine::scene::GameObject* parent);
    /// Shows the hero's model unless it is the one shown; none is ignored.
    void SetCharacter(const ILCharacterData* cdata);
    /// Shows the model of the row (the shown one stays), then gives it its default disc again.
    void SetCharacter(std::int32_t modelId);
    /// Loads the row's picture; nothing for none or the shown row.
    virtual void SetCharacter(const ILCharacterCfg* ccfg);
    /// Plays the appearance: the pose turns back to the front and the effects are placed.
    void Appear();
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    /// The shown picture's node, for a drag-to-turn control; none without a model.
    dm::engine::scene::GameObject* GetCharacterTransform() const { return character.Get(); }
    /// 2 when a skill of the hero belongs to an "ExtraDisc" series, else 1 (also without a row).
    std::int32_t DiscCount() const;
    static std::int32_t DiscCountOf(const ILCharacterCfg& row);
    void RestoreEquipment(std::int32_t equipmentId, std::int32_t discCount);
    void RecycleCharacter();
    void OnAppearAnimStart() { PlayApperPFX(); }
    void PlayApperPFX();
    void AddPFX(std::string_view path, dm::engine::scene::GameObject* point, bool follow, bool enhance);
    void RecyclePFX();
    /// Turns the model by a horizontal drag of `pixels`.
    void Drag(float pixels);
    void Cleanup() override;
    void Destroy() { Cleanup(); }

    float Yaw() const { return picture_.Yaw(); }
    std::int32_t EquipmentId() const { return equipmentId_; }
    std::int32_t Discs() const { return discs_; }
    /// The uniform size of the shown model (from `resourceSize`), 0 without one.
    float ModelScale() const { return picture_.Scale(); }
    /// The last trigger set on the shown model.
    const std::string& LastTrigger() const { return trigger_; }

    /// Pictures waiting in the pool under a sprite name (for tests).
    static std::size_t Pooled(const std::string& sprite) { return ILModelPicture::Pooled(sprite); }

private:
    ILModelPicture picture_;
    std::int32_t equipmentId_ = 0;
    std::int32_t discs_ = 0;
    std::string trigger_;
};

}  // namespace Quillmere::UI
