#pragma once

#include <string>
#include <vector>

namespace Quillmere::Core
{

/// What the client put right by itself and the person running it should hear of, not only the log: a
/// stored table set aside for its defaults, a built-in window left out. Each is logged when told (an
/// error or a warning); the commands take them and print them on standard error. Any thread.
class Notices
{
public:
    Notices() = delete;

    enum class Level
    {
        Warning,
        Error,
    };
    static void Tell(const std::string& text, Level level = Level::Warning);
    /// The notices told since the last call, oldest first.
    static std::vector<std::string> Take();
};

}  // namespace Quillmere::Core
