#pragma once

#include <array>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace dm::tests
{

/// What a resource the content lacks leaves in a run's log: the name lookup's, the resource search's,
/// the asset loader's and the audio manager's lines.
inline constexpr std::array<std::string_view, 5> kMissingResourceLines = {
    "资源未找到:", "Search Load File not exist:", "加载失败：", "没有找到音频片段：", "没有找到音效片段："};

/// The lines of `log` that tell of a missing resource, in order.
inline std::vector<std::string> MissingResources(std::string_view log)
{
    std::vector<std::string> found;
    std::istringstream lines{std::string(log)};
    for (std::string line; std::getline(lines, line);)
    {
        for (const std::string_view kind : kMissingResourceLines)
        {
            if (line.find(kind) != std::string::npos)
            {
                found.push_back(line);
                break;
            }
        }
    }
    return found;
}

/// "" when `log` tells of no missing resource, else `who` and every such line, for a failure message.
inline std::string MissingResourceReport(std::string_view who, std::string_view log)
{
    const std::vector<std::string> found = MissingResources(log);
    if (found.empty())
    {
        return {};
    }
    std::string report =
        std::string(who) + ": the log names " + std::to_string(found.size()) + " missing resource line(s):";
    for (const std::string& line : found)
    {
        report += "\n  " + line;
    }
    return report;
}

}  // namespace dm::tests
