#include "lobby/base/views/ILModelPicture.h"

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include "core/pools/SceneWorld.h"
#include "core/util/KernoExt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quillmere::UI
{

namespace
{

using dm::engine::scene::GameObject;

// The picture's size at scale 1, in canvas units.
constexpr dm::engine::scene::Vector2 kPictureSize{300.0f, 390.0f};
// A picture seen edge-on would vanish: it narrows to this at most.
constexpr float kThinnest = 0.12f;

}  // namespace

std::map<std::string, std::vector<dm::engine::scene::Ref<GameObject>>>& ILModelPicture::Pool()
{
    // Pictures of a scene that was replaced are gone with it.
    if (poolGeneration_ != Quillmere::Core::SceneWorld::Generation())
    {
        pool_.clear();
        poolGeneration_ = Quillmere::Core::SceneWorld::Generation();
    }
    return pool_;
}

bool ILModelPicture::Show(GameObject* slot, const std::string& sprite, float scale,
                          const std::function<std::shared_ptr<dm::engine::render::Sprite>()>& source)
{
    Hide();
    if (slot == nullptr)
    {
        return false;
    }
    GameObject* picture = nullptr;
    auto& waiting = Pool()[sprite];
    while (picture == nullptr && !waiting.empty())
    {
        // One destroyed with its old window is dropped.
        picture = waiting.back().Get();
        waiting.pop_back();
    }
    if (picture == nullptr)
    {
        auto* world = Quillmere::Core::SceneWorld::TryGet();
        if (world == nullptr)
        {
            return false;
        }
        picture = &world->CreateGameObject({.name = "model", .parent = &slot->GetTransform()});
        auto& rect = picture->AddComponent<dm::engine::ui::RectTransform>();
        // As tall as the slot it stands on, the picture's shape kept.
        rect.sizeDelta = kPictureSize;
        if (const auto* area = slot->GetComponent<dm::engine::ui::RectTransform>();
            area != nullptr && area->sizeDelta.y > 0.0f)
        {
            rect.sizeDelta = {kPictureSize.x * area->sizeDelta.y / kPictureSize.y, area->sizeDelta.y};
        }
        auto& image = picture->AddComponent<dm::engine::ui::Image>();
        image.raycastTarget = false;
        // The picture's own art first; only without it do the canvas' atlases look for the name.
        if (source)
        {
            image.sprite = source();
        }
        if (image.sprite == nullptr)
        {
            KernoExt::SetSprite(image, sprite);
        }
    }
    if (const auto* image = picture->GetComponent<dm::engine::ui::Image>();
        image == nullptr || !image->sprite)
    {
        // A picture without its sprite would be a plain white box.
        Pool()[sprite].emplace_back(picture);
        picture->SetActive(false);
        return false;
    }
    picture->GetTransform().SetParent(&slot->GetTransform(), false);
    picture->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    picture->SetActive(true);
    picture_ = picture;
    sprite_ = sprite;
    scale_ = scale;
    yaw_ = 0.0f;
    ApplyPose();
    return true;
}

void ILModelPicture::Hide()
{
    if (GameObject* picture = picture_.Get())
    {
        picture->SetActive(false);
        Pool()[sprite_].emplace_back(picture);
    }
    picture_ = nullptr;
    sprite_.clear();
    scale_ = 0.0f;
    yaw_ = 0.0f;
}

std::size_t ILModelPicture::Pooled(const std::string& sprite)
{
    auto& pool = Pool();
    const auto it = pool.find(sprite);
    if (it == pool.end())
    {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const auto& ref) { return ref.Get() != nullptr; }));
}

void ILModelPicture::ApplyPose()
{
    GameObject* picture = picture_.Get();
    if (picture == nullptr)
    {
        return;
    }
    // Turning about the upright axis: the picture narrows with the cosine and mirrors past 90°.
    const float c = std::cos(yaw_ * std::numbers::pi_v<float> / 180.0f);
    const float width = std::copysign(std::max(std::abs(c), kThinnest), c);
    picture->GetTransform().SetLocalScale({scale_ * width, scale_, 1.0f});
}

void ILModelPicture::Drag(float pixels)
{
    if (picture_.Get() == nullptr)
    {
        return;
    }
    yaw_ = std::fmod(yaw_ - pixels * kDragDegreesPerPixel, 360.0f);
    ApplyPose();
}

void ILModelPicture::Face()
{
    yaw_ = 0.0f;
    ApplyPose();
}

}  // namespace Quillmere::UI
