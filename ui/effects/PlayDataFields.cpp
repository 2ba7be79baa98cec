#include "ui/effects/PlayDataFields.h"

#include "ui/effects/ParticlePlayData.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Quillmere::Tool
{

using dm::engine::scene::ComponentRegistry;
using dm::engine::scene::FieldReadContext;
using dm::engine::scene::GameObject;
using nlohmann::json;

namespace
{

// A list of parts named by their paths below the effect's root; each names an object that has the part.
template <class T>
auto PartList(std::vector<dm::engine::scene::Ref<T>> ParticlePlayData::*member, const char* part)
{
    return [member, part](ParticlePlayData& data, const json& j, FieldReadContext& ctx) -> std::string
    {
        if (!j.is_array())
        {
            return "expected a list of paths below the effect";
        }
        auto& list = data.*member;
        list.assign(j.size(), {});
        for (std::size_t i = 0; i < j.size(); ++i)
        {
            if (!j[i].is_string())
            {
                return "expected a list of paths below the effect";
            }
            ctx.Defer(j[i],
                      [&list, i, part, path = j[i].get<std::string>()](GameObject& go) -> std::string
                      {
                          T* found = nullptr;
                          if constexpr (std::is_same_v<T, GameObject>)
                          {
                              found = &go;
                          }
                          else
                          {
                              found = go.GetComponent<T>();
                          }
                          if (found == nullptr)
                          {
                              return "\"" + path + "\" has no " + part;
                          }
                          list[i] = found;
                          return {};
                      });
        }
        return {};
    };
}

std::string Seconds(const json& j, float& out)
{
    if (!j.is_number())
    {
        return "expected a number of seconds";
    }
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < 0.0 || v > 1e6)
    {
        return "expected seconds from 0 to 1000000, not " + j.dump();
    }
    out = static_cast<float>(v);
    return {};
}

}  // namespace

void RegisterParticlePlayData(ComponentRegistry& registry)
{
    registry.Register<ParticlePlayData>("ParticlePlayData")
        .Custom("time_max",
                [](ParticlePlayData& d, const json& j, FieldReadContext&) { return Seconds(j, d.time_max); })
        .Custom("delays",
                [](ParticlePlayData& d, const json& j, FieldReadContext&) -> std::string
                {
                    if (!j.is_array())
                    {
                        return "expected a list of seconds";
                    }
                    d.delays.assign(j.size(), 0.0f);
                    for (std::size_t i = 0; i < j.size(); ++i)
                    {
                        if (std::string why = Seconds(j[i], d.delays[i]); !why.empty())
                        {
                            return "[" + std::to_string(i) + "]: " + why;
                        }
                    }
                    return {};
                })
        .Field("renderOrders", &ParticlePlayData::renderOrders)
        .Field("ignoreTimeScale", &ParticlePlayData::ignoreTimeScale)
        .Field("loop", &ParticlePlayData::loop)
        .Custom("particleSystems", PartList(&ParticlePlayData::particleSystems, "particle system"))
        .Custom("animators", PartList(&ParticlePlayData::animators, "animator"))
        .Custom("animations", PartList(&ParticlePlayData::animations, "animation"))
        .Custom("renders", PartList(&ParticlePlayData::renders, "renderer"))
        .Custom("trailRenders", PartList(&ParticlePlayData::trailRenders, "trail"))
        .Custom("gos", PartList(&ParticlePlayData::gos, "object"));
}

}  // namespace Quillmere::Tool
