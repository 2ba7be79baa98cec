/*
 * Starts a coroutine on enabling that builds a panel with an Image and a Button as a sibling of
 * this element, and on disabling stops it and destroys the panel. mMaskGo ties the steps together:
 * it is empty until Build finishes, and DestroyMask empties it again.
 */
#include "ui/system/BackgroundMask.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;

void BackgroundMask::OnEnable()
{
    auto* runner = Quillmere::Core::SceneWorld::Coroutines();
    if (runner == nullptr)
    {
        BDebug::LogError("BackgroundMask: no task runner bound; " + GetGameObject().Name() + " gets no mask");
        return;
    }
    // A build still waiting from an earlier enabling is stopped first, so two builds cannot
    // overlap and leave two panels.
    runner->Stop(task_);
    task_ = runner->Start(Build(), this);
}

void BackgroundMask::OnDisable()
{
    if (auto* runner = Quillmere::Core::SceneWorld::Coroutines())
    {
        runner->Stop(task_);
    }
    task_ = {};
    DestroyMask();
}

void BackgroundMask::DestroyMask()
{
    if (GameObject* mask = mMaskGo.Get())
    {
        mask->GetWorld().Destroy(*mask);
    }
    mMaskGo = {};
}

dm::engine::loop::Routine BackgroundMask::Build()
{
    co_await dm::engine::loop::WaitFrame();
    m_tranform = GetGameObject().GetComponent<dm::engine::ui::RectTransform>();
    auto* parent = GetTransform().Parent();
    m_parentTransform = parent != nullptr ? &parent->GetGameObject() : nullptr;
    DestroyMask();
    co_await dm::engine::loop::WaitFrame();
    // The parent is resolved again through its Ref because it may have been destroyed during the
    // second wait; without a parent there is nowhere to put the panel.
    GameObject* parentObject = m_parentTransform.Get();
    if (mMaskGo || parentObject == nullptr)
    {
        co_return;
    }
    auto& mask = GetWorld().CreateGameObject({.name = GetGameObject().Name() + "(MASK)"});
    auto& rect = mask.AddComponent<dm::engine::ui::RectTransform>();
    mask.GetTransform().SetParent(&parentObject->GetTransform(), false);
    rect.anchoredPosition = {0.0f, 0.0f};
    // Only the element's z is carried over; x and y stay at zero under the parent.
    const float z = GetTransform().LocalPosition().z;
    mask.GetTransform().SetLocalPosition({0.0f, 0.0f, z});
    mask.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    rect.sizeDelta = {MASK_SIZE, MASK_SIZE};
    // Just before the element among its siblings, so it is drawn behind it.
    mask.GetTransform().SetSiblingIndex(GetTransform().SiblingIndex());
    auto& image = mask.AddComponent<dm::engine::ui::Image>();
    image.color = color;
    mask.AddComponent<dm::engine::ui::Button>();
    mMaskGo = &mask;
}

}  // namespace Quillmere::UI
