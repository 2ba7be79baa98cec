/*
 * Turns an integer into a row of child images, reusing them from one number to the next. SetData
 * formats the number, fills slots from the front, switches off the rest and ends with Adjust,
 * which scales and places the active ones. The slots hold references that can go null when an
 * image is destroyed elsewhere, so they are checked before use.
 */
#include "ui/text/ImageNumber.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/util/KernoExt.h"
#include "core/util/MonoUtils.h"

#include <algorithm>
#include <cstdlib>

using dm::engine::ui::Image;
using dm::engine::ui::RectTransform;

std::string ImageNumber::Format(int number, int zeroFill)
{
    // Widened first because the smallest int has no positive counterpart in int. The sign is added
    // after the padding and does not count towards the width: -7 with zeroFill 3 gives "-007".
    const long long magnitude = std::llabs(static_cast<long long>(number));
    std::string digits = std::to_string(magnitude);
    // The width is at most a screenful of digits.
    const auto width = static_cast<std::size_t>(std::clamp(zeroFill, 0, 64));
    if (digits.size() < width)
    {
        digits.insert(0, width - digits.size(), '0');
    }
    return number < 0 ? "-" + digits : digits;
}

void ImageNumber::Awake()
{
    FindRect();
    Clear();
}

void ImageNumber::FindRect()
{
    if (!recttransf)
    {
        recttransf = &GetGameObject().GetOrAddComponent<RectTransform>();
    }
}

void ImageNumber::Clear()
{
    for (auto& ref : imgs)
    {
        if (Image* image = ref.Get())
        {
            GetWorld().Destroy(image->GetGameObject());
        }
    }
    imgs.clear();
}

Image* ImageNumber::CreateImage()
{
    auto& go = GetWorld().CreateGameObject({.name = "Image", .parent = &GetTransform()});
    go.AddComponent<RectTransform>();
    auto& image = go.AddComponent<Image>();
    image.raycastTarget = false;
    imgs.emplace_back(&image);
    return &image;
}

// Appends images until the index exists, so the returned pointer is usable for any index.
Image* ImageNumber::EnsureImage(std::size_t index)
{
    while (imgs.size() <= index)
    {
        CreateImage();
    }
    Image* image = imgs[index].Get();
    if (image == nullptr)
    {
        // Someone destroyed it; make its slot anew.
        auto& go = GetWorld().CreateGameObject({.name = "Image", .parent = &GetTransform()});
        go.AddComponent<RectTransform>();
        image = &go.AddComponent<Image>();
        image->raycastTarget = false;
        imgs[index] = image;
    }
    return image;
}

void ImageNumber::SetData(int number, const std::string& headIcon)
{
    FindRect();
    std::size_t next = 0;
    if (!headIcon.empty())
    {
        Image* icon = EnsureImage(0);
        MonoUtils::SetActive(icon, true);
        icon->GetGameObject().SetName(headIcon);
        KernoExt::SetSprite(*icon, headIcon);
        icon->color = color;
        // The icon takes slot 0 and pushes the digits on by one. A slot may hold an icon in one
        // call and a digit in the next, which is why name, sprite and colour are set afresh each
        // time.
        next = 1;
    }
    for (char c : Format(number, zeroFill))
    {
        Image* image = EnsureImage(next++);
        MonoUtils::SetActive(image, true);
        std::string name = imageNameFormat;
        // Only the first "{0}" is replaced, and the minus sign goes through here like a digit. A
        // format without the marker gives the same sprite name for every character.
        const auto at = name.find("{0}");
        if (at != std::string::npos)
        {
            name.replace(at, 3, 1, c);
        }
        image->GetGameObject().SetName(name);
        KernoExt::SetSprite(*image, name);
        image->color = color;
    }
    for (std::size_t i = next; i < imgs.size(); ++i)
    {
        if (Image* image = imgs[i].Get())
        {
            MonoUtils::SetActive(image, false);
        }
    }
    Adjust();
}

void ImageNumber::Adjust()
{
    FindRect();
    RectTransform* rect = recttransf.Get();
    if (rect == nullptr)
    {
        return;
    }
    rect->Layout();  // its own size now, not the last frame's
    const dm::engine::render::Rect r = rect->GetRect();
    const float W = r.width;
    const float H = r.height;
    std::size_t n = 0;
    float total = 0.0f;
    for (const auto& ref : imgs)
    {
        const Image* image = ref.Get();
        if (image != nullptr && image->GetGameObject().ActiveSelf())
        {
            ++n;
            total += size.x + space;
        }
    }
    // The loop added a gap after the last image too; it is taken off here. Three images of 100
    // with space 10 add up to 330, then 320.
    total = n > 0 ? total - space : 0.0f;
    const float tallest = n > 0 ? size.y : 0.0f;
    float scale = 1.0f;
    // Three images of 100 by 100 without gaps in a 240 by 60 rect: the width gives scale 0.8, then
    // 80 is still taller than 60, so the height lowers it to 0.6. Without bestfit only the height
    // limits the scale.
    if (bestfit && total > W && total > 0.0f)
    {
        scale = W / total;
    }
    if (tallest * scale > H && tallest > 0.0f)
    {
        scale = H / tallest;
    }
    // The left edge of the row, measured from the rect's centre. With the total of 300 at scale
    // 0.6 and centre alignment it is -90, and the images land at -60, 0 and 60.
    float x = alignment == 0 ? -W / 2.0f : alignment == 1 ? -total * scale / 2.0f : W / 2.0f - total * scale;
    // SetData activates slots from the front without gaps, so the first n are the active ones.
    for (std::size_t i = 0; i < n && i < imgs.size(); ++i)
    {
        Image* image = imgs[i].Get();
        if (image == nullptr)
        {
            continue;
        }
        auto& ir = image->GetRectTransform();
        ir.sizeDelta = {size.x * scale, size.y * scale};
        ir.anchoredPosition = {x + size.x * scale / 2.0f, 0.0f};
        x += space * scale + size.x * scale;
    }
}
