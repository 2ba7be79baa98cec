// Hostile tree files: the loader must refuse or accept without crashing, and whatever it accepts
// must build and tick.
#include "engine/bt/BehaviorTree.h"
#include "engine/bt/NodeRegistry.h"
#include "engine/bt/TreeLoader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{

using namespace dm::engine::bt;

constexpr std::array<std::pair<std::string_view, TaskStatus>, 3> kStatusNames = {{
    {"Success", TaskStatus::Success},
    {"Failure", TaskStatus::Failure},
    {"Running", TaskStatus::Running},
}};

// Answers its script in turn and writes through its shared fields, so bindings get exercised.
class Script : public Action
{
public:
    std::vector<TaskStatus> answers;
    SharedFloat f;
    SharedInt i;
    SharedBool b;
    SharedString s;
    SharedVector v;
    SharedInt64 l;
    std::vector<SharedString> strings;
    std::vector<Vector3> points;

    static void Describe(FieldTable<Script>& t)
    {
        t.Add("answers", &Script::answers, EnumNames<TaskStatus>(kStatusNames));
        t.Add("f", &Script::f);
        t.Add("i", &Script::i);
        t.Add("b", &Script::b);
        t.Add("s", &Script::s);
        t.Add("v", &Script::v);
        t.Add("l", &Script::l);
        t.Add("strings", &Script::strings);
        t.Add("points", &Script::points);
    }

    TaskStatus OnUpdate() override
    {
        i.SetValue(i.Value() + 1);
        l.SetValue(l.Value() - 1);
        b.SetValue(!b.Value());
        if (!strings.empty())
        {
            s.SetValue(strings[static_cast<std::size_t>(next_) % strings.size()].Value());
        }
        const TaskStatus status = answers.empty() ? TaskStatus::Success : answers[next_ % answers.size()];
        ++next_;
        return status;
    }

private:
    std::size_t next_ = 0;
};

class Check : public Conditional
{
public:
    SharedBool answer;

    static void Describe(FieldTable<Check>& t) { t.Add("answer", &Check::answer); }
    TaskStatus OnUpdate() override { return answer.Value() ? TaskStatus::Success : TaskStatus::Running; }
};

const NodeRegistry& Registry()
{
    static const NodeRegistry registry = []
    {
        NodeRegistry r;
        r.Register<Script>("Fuzz.Script");
        r.Register<Check>("Fuzz.Check");
        return r;
    }();
    return registry;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const TreeSource source = [&text](std::string_view name) -> std::optional<std::string>
    {
        if (name == "self")
        {
            return text;
        }
        if (name == "leaf")
        {
            return std::string(R"({"variables": {"n": {"type": "int"}},
                                   "root": {"type": "Fuzz.Script", "fields": {"i": {"var": "n"}}}})");
        }
        return std::nullopt;
    };
    const TreeLoader loader(Registry(), source, {.maxBytes = 1 << 16, .maxNodes = 512});
    LoadError error;
    auto asset = loader.Parse("fuzz", text, error);
    if (!asset)
    {
        static_cast<void>(error.Describe());
        return 0;
    }
    BehaviorTree tree;
    tree.restartWhenComplete = (size & 1) != 0;
    tree.SetExternalBehavior(asset);
    tree.SetVariable("n", std::int32_t{3});
    tree.SetVariable("f", 1.5f);
    tree.EnableBehavior();
    for (int frame = 0; frame < 8; ++frame)
    {
        tree.Tick(1.0f / 30.0f);
        if (frame == 3)
        {
            tree.DisableBehavior(true);
            tree.EnableBehavior();
        }
    }
    tree.Reset();
    tree.SetExternalBehavior(asset);
    tree.EnableBehavior();
    tree.Tick(1.0f / 30.0f);
    tree.DisableBehavior();
    return 0;
}
