/*
 * Numbers the scenes, with None standing for no scene.
 */
#pragma once

#include <cstdint>

namespace Quillmere::Define
{

enum class SceneType : std::int32_t
{
    None = 0,
    Login = 1,
    Home = 2,
    Battle = 3,
};

}  // namespace Quillmere::Define
