/*
 * Loads a physics scene file, prints its colliders, advances it and prints the contacts that
 * remain. RunDump drives this: PhysicsScene::Parse builds the scene, PrintColliders lists it
 * before the first step, and one DumpListener attached to the scene's bodies prints the callbacks
 * raised while stepping. The listener refers to the scene and the output stream and lives on
 * RunDump's stack, so it is detached before RunDump returns. Names and tags from the file go
 * through Printable on their way to the output.
 */
#include "app/cli/PhysicsDumpCommand.h"

#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsScene.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace dm::app
{

namespace
{

using engine::physics::BodyType;
using engine::physics::ColliderHandle;
using engine::physics::ContactEvent;
using engine::physics::PhysicsScene;
using engine::physics::ShapeKind;
using engine::text::Printable;

// Upper limit of --steps; the lower one is 0, which lists the colliders and contacts without
// advancing.
constexpr int kMaxSteps = 100000;
// Scene files are small hand-written texts; anything larger is refused before it is read.
constexpr std::size_t kMaxSceneBytes = 16 * 1024 * 1024;

// The switch has no default label, so a compiler can warn about a new enumerator without a name;
// "?" covers values outside the enum.
const char* ShapeName(ShapeKind kind)
{
    switch (kind)
    {
        case ShapeKind::Circle:
            return "circle";
        case ShapeKind::Box:
            return "box";
        case ShapeKind::Polygon:
            return "polygon";
        case ShapeKind::EdgeChain:
            return "chain";
    }
    return "?";
}

// Built like ShapeName, for the same reason.
const char* TypeName(BodyType type)
{
    switch (type)
    {
        case BodyType::Static:
            return "static";
        case BodyType::Kinematic:
            return "kinematic";
        case BodyType::Dynamic:
            return "dynamic";
    }
    return "?";
}

// Prints each callback as one line; every body shares it.
class DumpListener : public engine::physics::ContactListener
{
public:
    DumpListener(const PhysicsScene& scene, std::ostream& out) : scene_(scene), out_(out) {}

    // Set by RunDump before each Advance, so the lines printed during it carry that step's number,
    // counted from 1.
    int step = 0;

    void OnTriggerEnter(const ContactEvent& e) override { Line("trigger enter", e); }
    void OnTriggerStay(const ContactEvent& e) override { Line("trigger stay", e); }
    void OnTriggerExit(const ContactEvent& e) override { Line("trigger exit", e); }
    void OnCollisionEnter(const ContactEvent& e) override
    {
        char normal[64];
        // Four significant digits: 0.707107 prints as 0.7071. The casts only make the float to
        // double promotion explicit.
        std::snprintf(normal, sizeof normal, " normal (%.4g, %.4g)", static_cast<double>(e.normal.x),
                      static_cast<double>(e.normal.y));
        Line("collision enter", e, normal);
    }

private:
    void Line(const char* what, const ContactEvent& e, const char* extra = "")
    {
        out_ << "  step " << step << ": " << what << ' ' << Name(e.self) << " <- " << Name(e.other) << extra
             << '\n';
    }

    std::string Name(ColliderHandle c) const
    {
        // Serial 0 means the collider no longer exists when its callback is printed, so its name
        // is not looked up.
        const std::uint64_t serial = scene_.world->SerialOf(c);
        return serial == 0 ? std::string("(removed)")
                           : Printable(scene_.NameOf(c)) + "#" + std::to_string(serial);
    }

    // Both are borrowed and must outlive the listener.
    const PhysicsScene& scene_;
    std::ostream& out_;
};

void PrintColliders(const PhysicsScene& scene, std::ostream& out)
{
    const auto& world = *scene.world;
    const auto colliders = world.Colliders();
    out << "colliders: " << colliders.size() << '\n';
    for (const ColliderHandle c : colliders)
    {
        const auto bounds = world.BoundsOf(c);
        const int layer = world.LayerOf(c);
        const std::string layerName = Printable(world.Layers().NameOf(layer));
        // Stays as it is for a collider without bounds, and is overwritten otherwise.
        char box[160] = "disabled";
        if (bounds)
        {
            std::snprintf(box, sizeof box, "bounds (%.4g, %.4g)-(%.4g, %.4g)",
                          static_cast<double>(bounds->min.x), static_cast<double>(bounds->min.y),
                          static_cast<double>(bounds->max.x), static_cast<double>(bounds->max.y));
        }
        // The dereferences need live handles; these come from Colliders() above, and nothing
        // changes the world in between.
        out << "  " << Printable(scene.NameOf(c)) << '#' << world.SerialOf(c) << ' '
            << TypeName(*world.TypeOf(world.BodyOf(c))) << ' ' << ShapeName(*world.ShapeOf(c)) << " layer "
            << layer << (layerName.empty() ? "" : " (" + layerName + ")");
        if (!world.TagOf(c).empty())
        {
            out << " tag \"" << Printable(world.TagOf(c)) << '"';
        }
        out << (world.IsTrigger(c) ? " trigger" : "") << ' ' << box << '\n';
    }
}

// Returns kExitUsage when the file cannot be read, kExitFailed when its content is no valid scene,
// and 0 once the dump is complete.
int RunDump(const std::string& path, std::optional<int> steps, std::ostream& out, std::ostream& err)
{
    const engine::text::FileRead text = engine::text::ReadFile(path, kMaxSceneBytes);
    if (!text)
    {
        err << "drakmoor physics-dump: " << text.error << '\n';
        return kExitUsage;
    }
    std::string error;
    std::optional<PhysicsScene> scene = PhysicsScene::Parse(text.bytes, error);
    if (!scene)
    {
        err << "drakmoor physics-dump: " << Printable(path) << ": " << Printable(error) << '\n';
        return kExitFailed;
    }
    // The option wins over the file: a scene with 60 steps run with --steps 0 does not move at
    // all.
    const int count = steps.value_or(scene->steps);
    PrintColliders(*scene, out);
    DumpListener listener(*scene, out);
    // Attached before the first Advance, so contacts that begin in step 1 are printed too.
    for (const auto& body : scene->bodies)
    {
        scene->world->SetListener(body.handle, &listener);
    }
    out << "stepping " << count << " x " << scene->dt << " s\n";
    for (int i = 1; i <= count; ++i)
    {
        listener.step = i;
        scene->Advance();
    }
    const auto pairs = scene->world->TouchingPairs();
    out << "contacts after " << count << " steps: " << pairs.size() << '\n';
    for (const auto& [a, b] : pairs)
    {
        // One trigger in the pair is enough to list the contact as a trigger.
        out << "  " << Printable(scene->NameOf(a)) << '#' << scene->world->SerialOf(a) << " - "
            << Printable(scene->NameOf(b)) << '#' << scene->world->SerialOf(b)
            << (scene->world->IsTrigger(a) || scene->world->IsTrigger(b) ? " trigger" : " solid") << '\n';
    }
    // The listener is declared after the scene and so destroyed first; without this the bodies
    // would hold a pointer to a dead object.
    for (const auto& body : scene->bodies)
    {
        scene->world->SetListener(body.handle, nullptr);
    }
    return 0;
}

}  // namespace

Subcommand PhysicsDumpCommand()
{
    return {"physics-dump", "Load a physics scene file, step it, and print its colliders and contacts",
            [](CLI::App& command)
            {
                auto path = std::make_shared<std::string>();
                // Stays empty unless --steps is typed, which lets RunDump fall back to the file's
                // count.
                auto steps = std::make_shared<std::optional<int>>();
                command.add_option("scene", *path, "Scene file (JSON)")->required()->check(InputFile());
                command.add_option("--steps", *steps, "Steps to run (default: the file's \"steps\", else 1)")
                    ->check(CLI::Range(0, kMaxSteps));
                return [path, steps](std::ostream& out, std::ostream& err)
                { return RunDump(*path, *steps, out, err); };
            }};
}

}  // namespace dm::app
