#include "app/cli/EngineDemoCommand.h"

#include "engine/loop/FrameLoop.h"
#include "engine/platform/VirtualClock.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace dm::app
{

namespace
{

constexpr double kDemoFps = 60.0;
constexpr double kDemoFixedStep = 0.02;  // not a whole number of frames, so some frames run none
constexpr int kMaxFrames = 1'000'000;

// What one frame's callbacks were, by kind, in call order.
using FrameRecord = std::map<std::string, std::vector<std::string>>;

class DemoComponent : public engine::scene::Component
{
public:
    DemoComponent(std::string name, FrameRecord& record) : name_(std::move(name)), record_(record) {}

protected:
    void Start() override { record_["start"].push_back(name_); }
    void FixedUpdate() override { record_["fixed"].push_back(name_); }
    void Update() override { record_["update"].push_back(name_); }
    void LateUpdate() override { record_["late"].push_back(name_); }

private:
    std::string name_;
    FrameRecord& record_;
};

std::string Join(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
    {
        out += (out.empty() ? "" : " ") + n;
    }
    return out;
}

int RunDemo(int frames, std::ostream& out)
{
    engine::scene::World world;
    engine::platform::VirtualClock clock({.frameStep = 1.0 / kDemoFps});
    engine::loop::FrameLoop loop(world, clock, nullptr, nullptr, {.fixedStep = kDemoFixedStep});

    FrameRecord record;
    engine::scene::GameObject& go = world.CreateGameObject({.name = "Demo"});
    go.AddComponent<DemoComponent>("Alpha", record);
    go.AddComponent<DemoComponent>("Beta", record);

    char line[160];
    std::snprintf(line, sizeof line,
                  "engine-demo: %d frames at %.0f fps on the virtual clock, fixed step %.3f s\n", frames,
                  kDemoFps, kDemoFixedStep);
    out << line;
    for (int i = 0; i < frames; ++i)
    {
        record.clear();
        loop.Frame();
        const engine::scene::FrameTime& t = world.Time();
        std::snprintf(line, sizeof line, "frame %d t=%.4f fixed steps=%d:", static_cast<int>(t.frameCount),
                      t.time, loop.FixedStepsLastFrame());
        out << line;
        for (const char* kind : {"start", "fixed", "update", "late"})
        {
            auto it = record.find(kind);
            if (it != record.end())
            {
                out << ' ' << kind << '[' << Join(it->second) << ']';
            }
        }
        out << '\n';
    }
    return 0;
}

}  // namespace

Subcommand EngineDemoCommand()
{
    return {"engine-demo",
            "Tick a two-component scene on the virtual clock and print the callbacks of each frame",
            [](CLI::App& command)
            {
                auto frames = std::make_shared<int>(10);
                command.add_option("--frames", *frames, "Frames to run")
                    ->check(CLI::Range(0, kMaxFrames))
                    ->capture_default_str();
                return [frames](std::ostream& out, std::ostream&) { return RunDemo(*frames, out); };
            }};
}

}  // namespace dm::app
