#pragma once

#include <string_view>

namespace Quillmere::UI
{

/// The guide's log: written only while switched on (nothing in the lobby switches it on; tests and the
/// developer console may). Failures that lose a step are logged by the engine as warnings regardless.
class ILGuideLog
{
public:
    static inline bool enableLog = false;
    static void Log(std::string_view text);
};

}  // namespace Quillmere::UI
