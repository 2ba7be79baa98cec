#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace GamePlay
{

class BattleContext;

/// The check of the skill series and powerup rows a battle may use, made once at its set-up: a series
/// whose type names no class (nor a PowerupType member), that has no levels, names a missing row, or
/// has a row with too few fields for its class, a negative duration, count or ultimate timing, or an
/// attribute entry of fewer than three numbers is refused with a message naming the series and the
/// row. Refused series are never offered and never added (a context slot, Current()).
class PowerupCatalog
{
public:
    explicit PowerupCatalog(BattleContext& context);

    static PowerupCatalog& Current();

    /// Reads every series of the tables (again) and logs each problem once.
    void Check();
    bool Checked() const { return checked_; }
    /// The reason the series was refused, or null.
    const std::string* Refused(std::int32_t seriesId);
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    void Refuse(std::int32_t seriesId, std::string why);

    bool checked_ = false;
    std::map<std::int32_t, std::string> refused_;
    std::vector<std::string> problems_;
};

}  // namespace GamePlay
