#pragma once

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventTrigger.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// A picture standing for a 3D model on the canvas, which has no 3D stage: it stands under its slot as
/// tall as the slot, at a uniform size, and a drag turns it about its upright axis (it narrows and
/// mirrors as it turns). A picture given back waits in a pool by sprite for the next model of that
/// sprite; pictures of a replaced scene are dropped. Main thread.
class ILModelPicture
{
public:
    /// Degrees of turn per pixel dragged.
    static constexpr float kDragDegreesPerPixel = 0.5f;

    /// Shows `sprite` under `slot` at `scale`, facing front; a shown picture goes back first. The picture
    /// is taken from `source` when given (the model's own art), else, or when it has none, looked up by
    /// name in the canvas' atlases. Nothing is shown without a slot, a scene or a sprite (false).
    bool Show(dm::engine::scene::GameObject* slot, const std::string& sprite, float scale,
              const std::function<std::shared_ptr<dm::engine::render::Sprite>()>& source = {});
    /// The shown picture goes back to its pool.
    void Hide();
    /// Turns the picture by a horizontal drag of `pixels`.
    void Drag(float pixels);
    /// Turns it back to the front.
    void Face();

    dm::engine::scene::GameObject* Get() const { return picture_.Get(); }
    float Yaw() const { return yaw_; }
    float Scale() const { return scale_; }

    /// Pictures waiting in the pool under a sprite name.
    static std::size_t Pooled(const std::string& sprite);

private:
    void ApplyPose();
    static std::map<std::string, std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>>>& Pool();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> picture_;
    std::string sprite_;
    float yaw_ = 0.0f;
    float scale_ = 0.0f;
    static inline std::map<std::string, std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>>>
        pool_;
    static inline std::uint64_t poolGeneration_ = 0;
};

/// A horizontal drag over `area` turns the view's model while the view lives.
template <class View>
void TurnOnDrag(dm::engine::scene::GameObject* area, std::weak_ptr<View> view)
{
    if (area == nullptr)
    {
        return;
    }
    area->GetOrAddComponent<dm::engine::ui::EventTrigger>()
        .Entry(dm::engine::ui::EventTriggerType::Drag)
        .AddListener(
            [view](dm::engine::ui::PointerEventData& e)
            {
                if (auto shown = view.lock())
                {
                    shown->Drag(e.delta.x);
                }
            });
}

}  // namespace Quillmere::UI
