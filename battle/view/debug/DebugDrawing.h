#pragma once

#include "engine/fixmath/EngineRandom.h"
#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include "core/pools/SingletonMono.h"

#include "battle/view/debug/Shapes.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One immediate-mode GUI pass over a screen: the GUI's transformation and colours, and the draw list
/// its lines go into (screen pixels, y up, as the render back ends take them). GUI coordinates have
/// their origin at the top-left with y down, like the toolkit's.
struct GuiPass
{
    /// A 2D affine transformation: (x, y) ↦ (m[0]·x + m[1]·y + m[2], m[3]·x + m[4]·y + m[5]).
    using Matrix = std::array<float, 6>;
    static constexpr Matrix kIdentity = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f};

    int screenWidth = 0;
    int screenHeight = 0;
    dm::engine::render::DrawList* draws = nullptr;
    Matrix matrix = kIdentity;
    dm::engine::scene::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    dm::engine::scene::Color contentColor{1.0f, 1.0f, 1.0f, 1.0f};

    dm::engine::scene::Vector2 Apply(dm::engine::scene::Vector2 p) const;
    /// The matrix scaled about a pivot, or rotated about it by degrees (the GUI utility's operations).
    void ScaleAroundPivot(dm::engine::scene::Vector2 scale, dm::engine::scene::Vector2 pivot);
    void RotateAroundPivot(float degrees, dm::engine::scene::Vector2 pivot);
    /// A filled GUI rectangle through the matrix in the GUI colour (a 1×1 texture drawn into it).
    void DrawTexture(float x, float y, float width, float height);
};

/// One queued outline shape of GizmosPro.
class GizmosProGraph
{
public:
    enum class EGraphType : std::int32_t
    {
        None = 0,
        Line = 1,
        Rect = 2,
        Circle = 3,
        Ellipse = 4,
    };

    bool isShow() const { return isShow_; }
    std::int32_t smooth = 50;
    dm::engine::scene::Color m_color{1.0f, 1.0f, 1.0f, 1.0f};
    EGraphType m_type = EGraphType::None;
    std::vector<dm::engine::scene::Vector2> m_points;
    TRect m_rect;
    TCircle m_circle;
    TEllipse m_ellipse;

    void Show(dm::engine::scene::Vector2 from, dm::engine::scene::Vector2 to, dm::engine::scene::Color color);
    void Show(std::vector<dm::engine::scene::Vector2> points, dm::engine::scene::Color color);
    void Show(const TRect& rect, dm::engine::scene::Color color);
    void Show(const TCircle& circle, dm::engine::scene::Color color);
    void Show(const TEllipse& ellipse, dm::engine::scene::Color color);
    /// Draws the stored shape as screen-space lines, then is free again.
    void Draw(GuiPass& gui);

    void Begin(GuiPass& gui, dm::engine::scene::Color color);
    void End(GuiPass& gui);
    void DrawScreenLine(GuiPass& gui);
    void DrawScreenRect(GuiPass& gui);
    void DrawScreenCircle(GuiPass& gui);
    void DrawScreenEllipse(GuiPass& gui, const TEllipse& ellipse, std::int32_t segments);
    void DrawScreenEllipse(GuiPass& gui, dm::engine::scene::Vector2 center, float xRadius, float yRadius,
                           std::int32_t segments);

private:
    void Segment(dm::engine::scene::Vector2 a, dm::engine::scene::Vector2 b);

    bool isShow_ = false;
    // The line list between Begin and End, in screen pixels.
    std::vector<dm::engine::scene::Vector2> lineList_;
    dm::engine::scene::Color drawing_{};
};

/// The debug outline drawer of a scene: shapes asked for from anywhere (screen pixels, origin at the
/// bottom-left, y up) are drawn in the next GUI pass, each request once. At most 101 records are kept;
/// a key limits its shape to one a frame.
class GizmosPro : public SingletonMono<GizmosPro>
{
public:
    static constexpr std::int32_t MAX_GRAPH_COUNT = 100;

    std::vector<std::unique_ptr<GizmosProGraph>> graphList;
    std::map<std::string, std::int32_t, std::less<>> m_drawCounts;

    static GizmosPro* ins() { return instance(); }
    static bool IsShow();
    static void DrawLine(dm::engine::scene::Vector2 from, dm::engine::scene::Vector2 to,
                         dm::engine::scene::Color color, std::string_view key = {});
    static void DrawRect(const TRect& rect, dm::engine::scene::Color color, std::string_view key = {});
    static void DrawCircle(const TCircle& circle, dm::engine::scene::Color color, std::string_view key = {});
    static void DrawEllipse(const TEllipse& ellipse, dm::engine::scene::Color color,
                            std::string_view key = {});

    /// False when the key was already drawn this frame (an empty key is never limited).
    bool CheckDrawCount(std::string_view key);
    /// A free record (the first, or a random one among the free), a new one below the limit, or none.
    GizmosProGraph* CreateGraph(bool isRandom);
    /// Draws and frees every waiting record, in list order.
    void OnGUI(GuiPass& gui);
    /// Records waiting for the next GUI pass.
    std::size_t Waiting() const;

protected:
    void Awake() override;
    void Update() override;

private:
    template <typename Shape>
    static void Queue(const Shape& shape, dm::engine::scene::Color color, std::string_view key);

    dm::engine::fixmath::EngineRandom pick_{1};
};

/// Straight lines of a colour and width inside GUI code.
class Drawing
{
public:
    Drawing() = delete;

    static void DrawLine(GuiPass& gui, dm::engine::render::Rect rect);
    static void DrawLine(GuiPass& gui, dm::engine::render::Rect rect, dm::engine::scene::Color color,
                         float width);
    static void DrawLine(GuiPass& gui, dm::engine::render::Rect rect, dm::engine::scene::Color color);
    static void DrawLine(GuiPass& gui, dm::engine::render::Rect rect, float width);
    static void DrawLine(GuiPass& gui, dm::engine::scene::Vector2 pointA, dm::engine::scene::Vector2 pointB,
                         dm::engine::scene::Color color, float width);
    static void DrawLine(GuiPass& gui, dm::engine::scene::Vector2 pointA, dm::engine::scene::Vector2 pointB);
    static void DrawLine(GuiPass& gui, dm::engine::scene::Vector2 pointA, dm::engine::scene::Vector2 pointB,
                         dm::engine::scene::Color color);
    static void DrawLine(GuiPass& gui, dm::engine::scene::Vector2 pointA, dm::engine::scene::Vector2 pointB,
                         float width);
    /// The turn the line draws with, in degrees: the angle from +x, negative when A is below B in GUI
    /// coordinates (A.y > B.y).
    static float LineAngle(dm::engine::scene::Vector2 pointA, dm::engine::scene::Vector2 pointB);
};

/// One short line per vertex of its object's mesh, along the vertex normal (or the normal stored in the
/// vertex colour), shown in the gizmo pass in magenta.
class MeshNormalWatcherView : public dm::engine::scene::Component
{
public:
    struct NormalLine
    {
        dm::engine::scene::Vector3 posFrom;
        dm::engine::scene::Vector3 posTo;
    };

    float lineLength = 0.1f;
    bool isViewColorNormal = false;

    const std::optional<std::vector<NormalLine>>& normalLines() const { return _normalLines; }
    void CalculateNormalLine();
    /// The lines of the gizmo pass with their colour; nothing without a mesh.
    void OnDrawGizmos(std::vector<std::pair<NormalLine, dm::engine::scene::Color>>& out) const;
    /// How often the lines were recomputed since enabled.
    std::int32_t recalculations() const { return recalculations_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::shared_ptr<dm::engine::render::Mesh> _mesh;
    std::optional<std::vector<NormalLine>> _normalLines;
    float _lineLengthCache = 0.1f;
    bool _isViewColorNormal = false;
    std::int32_t recalculations_ = 0;
};
