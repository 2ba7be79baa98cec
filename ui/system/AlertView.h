#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/IPoolObject.h"
#include "core/pools/ResourceObjectPool.h"

#include "ui/text/TextRe.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

class AlertView;

/// One floating notice: pops in, climbs one slot per newer notice, fades and shrinks, and is gone after
/// its column's duration. Every animation runs on real time. Pooled.
class AlertTextView : public Quillmere::Resource::IPoolObject
{
public:
    static constexpr float SHOW_TIME = 0.15f;
    static constexpr float SHOW_TIME_Y = 0.2f;
    static constexpr float START_SCALE = 0.55f;
    static constexpr float FADE_TIME = 0.35f;
    static constexpr float FADE_LEAD = 0.5f;
    static constexpr float FADE_SCALE = 0.65f;
    static constexpr float SLOT_GAP = 2.0f;

    dm::engine::scene::Ref<dm::engine::ui::RectTransform> root;
    dm::engine::scene::Ref<dm::engine::ui::CanvasGroup> canvasGroup;
    dm::engine::scene::Ref<TextRe> header;
    AlertView* view = nullptr;
    float timer = 0.0f;
    float duration = 0.0f;
    bool isFadingOut = false;
    dm::engine::scene::Vector3 targetPos{};

    void Init(dm::engine::ui::RectTransform& message);
    /// The text as a term, shown translated into the current language.
    void ShowAlert(AlertView& column, const std::string& text, float alertDuration);
    /// Counts from start to end between the texts when the label can count; else shows the end number.
    void ShowNumberAlert(AlertView& column, int start, int end, const std::string& prefix,
                         const std::string& suffix, float alertDuration);
    void MoveUp();
    /// `unscaledDelta` seconds of real time.
    void Tick(float unscaledDelta);
    void Cleanup() override;

private:
    void Start(AlertView& column, float alertDuration);
};

/// One column of the alert window ("Top", "Bottom" or "NumberJump"): up to `maxNum` notices, oldest
/// first, made from the column's child "template". Pooled.
class AlertView : public Quillmere::Resource::IPoolObject
{
public:
    /// Makes another message object like the template under the column (the window's template source).
    using MakeMessage = std::function<dm::engine::scene::GameObject*(AlertView&)>;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> template_;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    float alertDuration = 0.0f;
    int maxNum = 0;
    std::vector<std::shared_ptr<AlertTextView>> shows;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> pools;
    dm::engine::scene::Vector2 initPosition{};
    MakeMessage makeMessage;

    virtual void Init(dm::engine::scene::GameObject& column, float duration, int maxCount);
    void ShowAlert(const std::string& text);
    void ShowNumberAlert(int start, int end, const std::string& prefix, const std::string& suffix);
    int ShowCount() const { return static_cast<int>(shows.size()); }
    /// Newest first.
    void Tick(float unscaledDelta);
    void ReleaseToPool(AlertTextView& message);
    dm::engine::scene::Transform* GetTemplateTransform() const;
    void Cleanup() override;

private:
    std::shared_ptr<AlertTextView> GetTextView();
    void ShowingViewMoveUp(std::shared_ptr<AlertTextView> message);
};

}  // namespace Quillmere::UI
