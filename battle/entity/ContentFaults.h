#pragma once

#include <set>
#include <string>
#include <vector>

namespace GamePlay
{

/// What the battle's content could not give it (a behaviour tree or an ability document that was
/// refused or is missing): each is logged where it happens and noted here once, so that the battle's
/// host can tell that the run did not play the content it was given. A context slot.
class ContentFaults
{
public:
    /// Notes the fault in the calling thread's battle.
    static void Note(const std::string& what);
    const std::vector<std::string>& Notes() const { return notes_; }

private:
    std::vector<std::string> notes_;
    std::set<std::string> seen_;
};

}  // namespace GamePlay
