#pragma once

#include "assets/loader/Assets.h"

#include <functional>
#include <memory>
#include <string>

namespace dm::tests
{

class WindowHarness;

/// The sample monsters' models for a lobby test: lookup rows for their templates under
/// content/assets, a loader that reads those templates, and the battle's sprites in the harness's
/// sprite library so their pictures draw. Put back when it ends.
class MonsterTemplates
{
public:
    explicit MonsterTemplates(WindowHarness& harness);
    ~MonsterTemplates();
    MonsterTemplates(const MonsterTemplates&) = delete;
    MonsterTemplates& operator=(const MonsterTemplates&) = delete;

private:
    std::function<std::shared_ptr<Resvault::Asset>(const std::string&, Resvault::AssetType)> previous_;
};

}  // namespace dm::tests
