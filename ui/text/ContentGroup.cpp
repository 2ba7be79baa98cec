/*
 * Lets a container's children stand for list entries by index: ItemAt finds or makes the child,
 * Fill runs the action and activates it, and DeactivateFrom hides the rest. With 3 children, a
 * count of 5 reuses 0 to 2 and makes two more; a count of 2 switches off child 2.
 */
#include "ui/text/ContentGroup.h"

#include "core/log/BDebug.h"
#include "core/util/MonoUtils.h"

ContentGroup::GameObject* ContentGroup::ItemAt(int i)
{
    Transform& self = GetTransform();
    if (i >= 0 && static_cast<std::size_t>(i) < self.ChildCount())
    {
        return &self.GetChild(static_cast<std::size_t>(i))->GetGameObject();
    }
    // At most one item is made per call, so indices must be asked for in rising order for item i
    // to become child i.
    if (instantiate)
    {
        return instantiate(self);
    }
    GameObject* original = m_objectTemplate.Get();
    GameObject* copy = original != nullptr ? MonoUtils::InstantiateGameObject(*original) : nullptr;
    if (copy == nullptr)
    {
        BDebug::LogError("ContentGroup " + GetGameObject().Name() + ": no item template to make item " +
                         std::to_string(i) + " from");
        return nullptr;
    }
    copy->GetTransform().SetParent(&self, false);
    return copy;
}

void ContentGroup::Fill(GameObject* item, bool setActive, const std::function<void()>& call, bool hasAction)
{
    // The action runs before activation, so an inactive item is filled before it appears.
    if (hasAction)
    {
        call();
    }
    if (setActive)
    {
        MonoUtils::SetActive(item, true);
    }
}

void ContentGroup::SetList(int count, const std::function<void(int, Transform&)>& action, bool setActive)
{
    int i = 0;
    for (; i < count; ++i)
    {
        GameObject* item = ItemAt(i);
        Fill(
            item, setActive,
            [&]
            {
                if (item != nullptr)
                {
                    action(i, item->GetTransform());
                }
            },
            static_cast<bool>(action));
    }
    DeactivateFrom(i);
}

void ContentGroup::DeactivateFrom(int n)
{
    Transform& self = GetTransform();
    for (std::size_t k = static_cast<std::size_t>(std::max(n, 0)); k < self.ChildCount(); ++k)
    {
        MonoUtils::SetActive(&self.GetChild(k)->GetGameObject(), false);
    }
}
