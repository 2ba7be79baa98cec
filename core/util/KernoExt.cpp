#include "core/util/KernoExt.h"

#include "engine/scene/LoadError.h"

#include "core/log/BDebug.h"
#include "core/util/UtilText.h"

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

Transform* KernoExt::FindChildDeep(Transform& aParent, std::string_view aName)
{
    if (Transform* found = aParent.Find(aName))
    {
        return found;
    }
    for (Transform* child : aParent.Children())
    {
        if (Transform* found = FindChildDeep(*child, aName))
        {
            return found;
        }
    }
    return nullptr;
}

Vector2 KernoExt::Round(Vector2 V, int digits)
{
    return {static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.x), digits)),
            static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.y), digits))};
}

Vector3 KernoExt::Round(Vector3 V, int digits)
{
    return {static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.x), digits)),
            static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.y), digits)),
            static_cast<float>(Util::RoundDoubleDigits(static_cast<double>(V.z), digits))};
}

bool KernoExt::IsUniformScale(const Transform& tf)
{
    const Vector3 s = tf.LocalScale();
    return s.x == s.y && s.y == s.z;
}

GameObject* KernoExt::CopyAsLastChild(Transform& parent, const GameObject& original,
                                      dm::engine::scene::Instantiator& instantiator)
{
    dm::engine::scene::LoadError error;
    GameObject* copy = instantiator.Instantiate(original, &parent, error);
    if (!copy)
    {
        BDebug::LogError("cannot copy " + original.Name() + ": " + error.message);
        return nullptr;
    }
    const Transform& from = original.GetTransform();
    Transform& to = copy->GetTransform();
    to.SetAsLastSibling();
    to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
    return copy;
}

Transform* KernoExt::GetOrInstantiateChild(Transform& parent, int index,
                                           dm::engine::scene::Instantiator& instantiator)
{
    if (parent.ChildCount() == 0)
    {
        BDebug::Log("childCount is zero");
        return nullptr;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < parent.ChildCount())
    {
        return parent.GetChild(static_cast<std::size_t>(index));
    }
    GameObject* copy = CopyAsLastChild(parent, parent.GetChild(0)->GetGameObject(), instantiator);
    return copy ? &copy->GetTransform() : nullptr;
}
