/*
 * Queues debug shapes and turns them into screen quads during the GUI pass, and works out lines
 * along a mesh's normals. A shape asked for through GizmosPro waits in a reusable record until
 * OnGUI flattens it into pairs of points, draws each pair as a thin quad and frees the record. A
 * non-empty key is accepted once until Update clears the counts. The Drawing helpers draw at once
 * instead, bending the pass's matrix around a unit square and then restoring it.
 * MeshNormalWatcherView stands apart, caching world-space lines that it recalculates when its
 * settings change.
 */
#include "battle/view/debug/DebugDrawing.h"

#include "engine/fixmath/EngineRandom.h"
#include "engine/render/Renderers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include "core/log/BDebug.h"

#include <cmath>
#include <limits>

namespace
{

using dm::engine::render::DrawItem;
using dm::engine::render::Vertex;
using dm::engine::scene::Color;
using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

constexpr float kTwoPi = 6.2831855f;
constexpr float kDegToRad = 0.017453292f;

// Draws of one pass keep their submission order; the lines go on top of the world.
void AddQuad(GuiPass& gui, std::string source, const std::array<Vector2, 4>& corners, Color color)
{
    if (gui.draws == nullptr)
    {
        return;
    }
    DrawItem item;
    item.source = std::move(source);
    item.pass = dm::engine::render::DrawPass::Canvas;
    item.sortingOrder = std::numeric_limits<int>::max();
    for (const Vector2& c : corners)
    {
        Vertex v;
        v.position = Vector3{c.x, c.y, 0.0f};
        v.color = color;
        item.vertices.push_back(v);
    }
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must be given in
    // order around the outline.
    item.indices = {0, 1, 2, 0, 2, 3};
    gui.draws->Add(std::move(item));
}

// A one-pixel-wide segment in screen pixels.
void AddSegment(GuiPass& gui, Vector2 a, Vector2 b, Color color)
{
    const Vector2 d = b - a;
    const float length = d.Magnitude();
    // Half a pixel to each side, at right angles to the segment: from (0, 0) to (10, 0) this is
    // (0, 0.5), giving a quad 10 wide and 1 high. A segment of no length takes a fixed offset to
    // avoid dividing by zero, and its quad has no area.
    const Vector2 n =
        length > 0.0f ? Vector2{-d.y / length * 0.5f, d.x / length * 0.5f} : Vector2{0.5f, 0.0f};
    AddQuad(gui, "GizmosPro", {a + n, b + n, b - n, a - n}, color);
}

}  // namespace

// ---- GUI pass ----

Vector2 GuiPass::Apply(Vector2 p) const
{
    // The matrix is two rows of three, with the shift in elements 2 and 5; the third row is taken
    // as 0, 0, 1.
    return {matrix[0] * p.x + matrix[1] * p.y + matrix[2], matrix[3] * p.x + matrix[4] * p.y + matrix[5]};
}

namespace
{

// The product applies b first and then a, so the order of the arguments matters.
GuiPass::Matrix Multiply(const GuiPass::Matrix& a, const GuiPass::Matrix& b)
{
    return {a[0] * b[0] + a[1] * b[3], a[0] * b[1] + a[1] * b[4], a[0] * b[2] + a[1] * b[5] + a[2],
            a[3] * b[0] + a[4] * b[3], a[3] * b[1] + a[4] * b[4], a[3] * b[2] + a[4] * b[5] + a[5]};
}

}  // namespace

void GuiPass::ScaleAroundPivot(Vector2 scale, Vector2 pivot)
{
    // The shift keeps the pivot in place: with scale 3 and pivot 10 it is -20, so 10 stays at 10
    // and 11 goes to 13.
    const Matrix around = {scale.x, 0.0f,    pivot.x - scale.x * pivot.x,
                           0.0f,    scale.y, pivot.y - scale.y * pivot.y};
    matrix = Multiply(around, matrix);
}

void GuiPass::RotateAroundPivot(float degrees, Vector2 pivot)
{
    const float c = std::cos(degrees * kDegToRad);
    const float s = std::sin(degrees * kDegToRad);
    // Turns about the pivot, which stays put: 90 degrees about (1, 0) takes (2, 0) to (1, 1).
    const Matrix around = {c, -s, pivot.x - c * pivot.x + s * pivot.y,
                           s, c,  pivot.y - s * pivot.x - c * pivot.y};
    matrix = Multiply(around, matrix);
}

void GuiPass::DrawTexture(float x, float y, float width, float height)
{
    const auto screen = [this](Vector2 p)
    {
        const Vector2 q = Apply(p);
        // The matrix works with y counted down from the top, while the quads count it up from the
        // bottom, so the flip comes after Apply: at a height of 1080, y 100 becomes 980.
        return Vector2{q.x, static_cast<float>(screenHeight) - q.y};
    };
    AddQuad(
        *this, "Drawing",
        {screen({x, y}), screen({x + width, y}), screen({x + width, y + height}), screen({x, y + height})},
        color);
}

// ---- Records ----

void GizmosProGraph::Show(Vector2 from, Vector2 to, Color color)
{
    Show(std::vector<Vector2>{from, to}, color);
}

// Each shape has its own field, and m_type tells Draw which one to read. Setting isShow_ keeps
// CreateGraph from handing the record out again before it is drawn.
void GizmosProGraph::Show(std::vector<Vector2> points, Color color)
{
    m_points = std::move(points);
    m_color = color;
    m_type = EGraphType::Line;
    isShow_ = true;
}

void GizmosProGraph::Show(const TRect& rect, Color color)
{
    m_rect = rect;
    m_color = color;
    m_type = EGraphType::Rect;
    isShow_ = true;
}

void GizmosProGraph::Show(const TCircle& circle, Color color)
{
    m_circle = circle;
    m_color = color;
    m_type = EGraphType::Circle;
    isShow_ = true;
}

void GizmosProGraph::Show(const TEllipse& ellipse, Color color)
{
    m_ellipse = ellipse;
    m_color = color;
    m_type = EGraphType::Ellipse;
    isShow_ = true;
}

void GizmosProGraph::Draw(GuiPass& gui)
{
    switch (m_type)
    {
        case EGraphType::Line:
            DrawScreenLine(gui);
            break;
        case EGraphType::Rect:
            DrawScreenRect(gui);
            break;
        case EGraphType::Circle:
            DrawScreenCircle(gui);
            break;
        case EGraphType::Ellipse:
            // The ellipse helper only adds segments, so Begin and End must surround it here; the
            // other shapes do this in their own methods.
            Begin(gui, m_color);
            DrawScreenEllipse(gui, m_ellipse, 50);
            End(gui);
            break;
        case EGraphType::None:
            break;
    }
    // One Show gives one drawing; clearing the flag also returns the record for reuse.
    isShow_ = false;
}

void GizmosProGraph::Begin(GuiPass&, Color color)
{
    lineList_.clear();
    drawing_ = color;
}

void GizmosProGraph::End(GuiPass& gui)
{
    // Points are read in pairs, and an odd one at the end is skipped. They are taken as screen
    // pixels, without the pass's matrix or the flip in DrawTexture.
    for (std::size_t i = 0; i + 1 < lineList_.size(); i += 2)
    {
        AddSegment(gui, lineList_[i], lineList_[i + 1], drawing_);
    }
    lineList_.clear();
}

void GizmosProGraph::Segment(Vector2 a, Vector2 b)
{
    lineList_.push_back(a);
    lineList_.push_back(b);
}

void GizmosProGraph::DrawScreenLine(GuiPass& gui)
{
    Begin(gui, m_color);
    lineList_ = m_points;
    End(gui);
}

void GizmosProGraph::DrawScreenRect(GuiPass& gui)
{
    Begin(gui, m_color);
    const TRect& r = m_rect;
    Segment({r.left(), r.top()}, {r.left(), r.bottom()});
    Segment({r.left(), r.bottom()}, {r.right(), r.bottom()});
    Segment({r.right(), r.bottom()}, {r.right(), r.top()});
    Segment({r.right(), r.top()}, {r.left(), r.top()});
    End(gui);
}

void GizmosProGraph::DrawScreenCircle(GuiPass& gui)
{
    Begin(gui, m_color);
    DrawScreenEllipse(gui, m_circle.center(), m_circle.radius, m_circle.radius, smooth);
    End(gui);
}

void GizmosProGraph::DrawScreenEllipse(GuiPass& gui, const TEllipse& ellipse, std::int32_t segments)
{
    DrawScreenEllipse(gui, ellipse.center(), ellipse.xRadius(), ellipse.yRadius(), segments);
}

void GizmosProGraph::DrawScreenEllipse(GuiPass&, Vector2 center, float xRadius, float yRadius,
                                       std::int32_t segments)
{
    // Also keeps the division below from meeting zero.
    if (segments < 1)
    {
        return;
    }
    const float step = kTwoPi / static_cast<float>(segments);
    const auto at = [&](float phi) {
        return Vector2{center.x + std::cos(phi) * xRadius, center.y + std::sin(phi) * yRadius};
    };
    for (std::int32_t i = 0; i < segments; ++i)
    {
        // The last segment ends at angle 0 itself rather than at a rounded full turn, so the
        // outline closes exactly on its first point. With 4 segments the ends are about 1.57,
        // 3.14, 4.71 and then 0.
        const float end = i + 1 == segments ? 0.0f : step * static_cast<float>(i + 1);
        Segment(at(step * static_cast<float>(i)), at(end));
    }
}

// ---- GizmosPro ----

void GizmosPro::Awake()
{
    // One more than the maximum, because CreateGraph still adds a record when the list is exactly
    // at MAX_GRAPH_COUNT.
    graphList.reserve(MAX_GRAPH_COUNT + 1);
}

bool GizmosPro::IsShow()
{
    GizmosPro* g = ins();
    return g != nullptr && g->GetGameObject().ActiveInHierarchy();
}

// Answering true also uses the key up: a second request with the same key gets false until Update
// sets its count back to 0. An empty key is not limited.
bool GizmosPro::CheckDrawCount(std::string_view key)
{
    if (key.empty())
    {
        return true;
    }
    const auto it = m_drawCounts.find(key);
    if (it == m_drawCounts.end())
    {
        m_drawCounts.emplace(std::string(key), 1);
        return true;
    }
    if (it->second < 1)
    {
        it->second = 1;
        return true;
    }
    return false;
}

// Reuses a record that is not waiting to be drawn before it makes a new one, and gives null when
// the list is full. The record is not marked as taken here, so the caller must call Show on it
// before asking for another.
GizmosProGraph* GizmosPro::CreateGraph(bool isRandom)
{
    std::vector<GizmosProGraph*> free;
    for (const auto& g : graphList)
    {
        if (!g->isShow())
        {
            free.push_back(g.get());
        }
    }
    if (!free.empty())
    {
        if (!isRandom)
        {
            return free.front();
        }
        // A presentation-only pick; nothing of the battle depends on it.
        return free[static_cast<std::size_t>(pick_.Range(0, static_cast<std::int32_t>(free.size())))];
    }
    if (static_cast<std::int32_t>(graphList.size()) > MAX_GRAPH_COUNT)
    {
        return nullptr;
    }
    // Records are held by pointer, so those already handed out keep their address when the list
    // grows.
    graphList.push_back(std::make_unique<GizmosProGraph>());
    return graphList.back().get();
}

template <typename Shape>
void GizmosPro::Queue(const Shape& shape, Color color, std::string_view key)
{
    GizmosPro* g = ins();
    // The key check comes last because it uses the key up; a missing or inactive instance must not
    // spend it.
    if (g == nullptr || !g->GetGameObject().ActiveInHierarchy() || !g->CheckDrawCount(key))
    {
        return;
    }
    if (GizmosProGraph* record = g->CreateGraph(false))
    {
        record->Show(shape, color);
    }
}

// Repeats the checks of Queue because a line is passed to Show as two points, not as one shape.
void GizmosPro::DrawLine(Vector2 from, Vector2 to, Color color, std::string_view key)
{
    GizmosPro* g = ins();
    if (g == nullptr || !g->GetGameObject().ActiveInHierarchy() || !g->CheckDrawCount(key))
    {
        return;
    }
    if (GizmosProGraph* record = g->CreateGraph(false))
    {
        record->Show(from, to, color);
    }
}

void GizmosPro::DrawRect(const TRect& rect, Color color, std::string_view key)
{
    Queue(rect, color, key);
}

void GizmosPro::DrawCircle(const TCircle& circle, Color color, std::string_view key)
{
    Queue(circle, color, key);
}

void GizmosPro::DrawEllipse(const TEllipse& ellipse, Color color, std::string_view key)
{
    Queue(ellipse, color, key);
}

void GizmosPro::Update()
{
    for (auto& [key, count] : m_drawCounts)
    {
        // Counts are reset rather than erased, so a known key keeps its entry and CheckDrawCount
        // takes its second branch next time.
        count = 0;
    }
}

void GizmosPro::OnGUI(GuiPass& gui)
{
    for (const auto& g : graphList)
    {
        if (g->isShow())
        {
            g->Draw(gui);
        }
    }
}

std::size_t GizmosPro::Waiting() const
{
    std::size_t n = 0;
    for (const auto& g : graphList)
    {
        n += g->isShow() ? 1 : 0;
    }
    return n;
}

// ---- Drawing ----

float Drawing::LineAngle(Vector2 pointA, Vector2 pointB)
{
    const Vector2 d = pointB - pointA;
    const float length = d.Magnitude();
    if (length <= 0.0f)
    {
        return 0.0f;
    }
    // The arc cosine gives 0 to 180 degrees, and the sign then comes from which point has the
    // larger y: from (0, 0), the point (0, 10) gives 90 and (0, -10) gives -90. The clamp keeps a
    // rounding error just past 1 from producing NaN.
    const float angle = std::acos(std::clamp(d.x / length, -1.0f, 1.0f)) / kDegToRad;
    return pointA.y > pointB.y ? -angle : angle;
}

void Drawing::DrawLine(GuiPass& gui, Vector2 pointA, Vector2 pointB, Color color, float width)
{
    const GuiPass::Matrix matrix = gui.matrix;
    const Color saved = gui.color;
    gui.color = color;
    const float angle = LineAngle(pointA, pointB);
    // Stretches the unit square at pointA to the line's length and width, the thickness growing
    // evenly from the square's middle. With no earlier matrix, (0, 0) to (10, 0) at width 2 covers
    // x 0 to 10 and y -0.5 to 1.5.
    gui.ScaleAroundPivot({(pointB - pointA).Magnitude(), width}, {pointA.x, pointA.y + 0.5f});
    // Must follow the scaling, since each step acts on the result of the one before; turned first,
    // the square would be stretched along the x axis instead of along the line.
    gui.RotateAroundPivot(angle, pointA);
    gui.DrawTexture(pointA.x, pointA.y, 1.0f, 1.0f);
    // The pass is shared with later drawing, so both the matrix and the colour are put back.
    gui.matrix = matrix;
    gui.color = saved;
}

void Drawing::DrawLine(GuiPass& gui, dm::engine::render::Rect rect)
{
    DrawLine(gui, rect, gui.contentColor, 1.0f);
}

void Drawing::DrawLine(GuiPass& gui, dm::engine::render::Rect rect, Color color, float width)
{
    // The line is the rectangle's diagonal, from its origin to the opposite corner; a negative
    // width or height makes it run the other way.
    DrawLine(gui, Vector2{rect.x, rect.y}, Vector2{rect.x + rect.width, rect.y + rect.height}, color, width);
}

void Drawing::DrawLine(GuiPass& gui, dm::engine::render::Rect rect, Color color)
{
    DrawLine(gui, rect, color, 1.0f);
}

void Drawing::DrawLine(GuiPass& gui, dm::engine::render::Rect rect, float width)
{
    DrawLine(gui, rect, gui.contentColor, width);
}

void Drawing::DrawLine(GuiPass& gui, Vector2 pointA, Vector2 pointB)
{
    DrawLine(gui, pointA, pointB, gui.contentColor, 1.0f);
}

void Drawing::DrawLine(GuiPass& gui, Vector2 pointA, Vector2 pointB, Color color)
{
    DrawLine(gui, pointA, pointB, color, 1.0f);
}

void Drawing::DrawLine(GuiPass& gui, Vector2 pointA, Vector2 pointB, float width)
{
    DrawLine(gui, pointA, pointB, gui.contentColor, width);
}

// ---- Mesh normals ----

void MeshNormalWatcherView::OnEnable()
{
    _normalLines.emplace();
    // Without a filter the mesh stays unset, and the calculation below leaves an empty list.
    if (auto* filter = GetGameObject().GetComponent<dm::engine::render::MeshFilter>())
    {
        _mesh = filter->sharedMesh;
    }
    CalculateNormalLine();
}

void MeshNormalWatcherView::OnDisable()
{
    // With the mesh gone OnDrawGizmos adds nothing, until OnEnable picks a mesh up again.
    _mesh.reset();
    _normalLines.reset();
}

void MeshNormalWatcherView::Update()
{
    // The threshold is so small that in practice any change of length counts. Only these two
    // settings are watched; the cached points stay as the transform placed them at the last
    // calculation.
    if (std::abs(lineLength - _lineLengthCache) > 1.401298e-45f || isViewColorNormal != _isViewColorNormal)
    {
        CalculateNormalLine();
        BDebug::Log("CalculateNormalLine");
    }
}

void MeshNormalWatcherView::CalculateNormalLine()
{
    if (!_normalLines)
    {
        _normalLines.emplace();
    }
    _normalLines->clear();
    recalculations_ += 1;
    if (_mesh)
    {
        const auto& transform = GetTransform();
        const std::size_t n = _mesh->normals.size();
        // Stops at the shorter of the two lists, so a normal without a vertex is not read.
        for (std::size_t i = 0; i < n && i < _mesh->vertices.size(); ++i)
        {
            Vector3 d = _mesh->normals[i];
            if (isViewColorNormal)
            {
                if (i >= _mesh->colors.size())
                {
                    break;
                }
                const Color c = _mesh->colors[i];
                // Unpacks a direction stored as a colour, from 0..1 to -1..1: (0.5, 0.5, 1)
                // becomes (0, 0, 1).
                d = Vector3{c.r * 2.0f - 1.0f, c.g * 2.0f - 1.0f, c.b * 2.0f - 1.0f};
            }
            const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
            // Normalising makes lineLength alone set the local length; a zero direction stays
            // zero, and both ends of its line coincide.
            const Vector3 unit = len > 0.0f ? Vector3{d.x / len, d.y / len, d.z / len} : Vector3{};
            const Vector3 v = _mesh->vertices[i];
            // The end point is offset in local space before the transform, so the object's scale
            // also stretches the line.
            _normalLines->push_back(
                {transform.TransformPoint(v),
                 transform.TransformPoint(Vector3{v.x + unit.x * lineLength, v.y + unit.y * lineLength,
                                                  v.z + unit.z * lineLength})});
        }
    }
    // Remembering the values used here is what stops Update from recalculating every frame.
    _lineLengthCache = lineLength;
    _isViewColorNormal = isViewColorNormal;
}

void MeshNormalWatcherView::OnDrawGizmos(std::vector<std::pair<NormalLine, Color>>& out) const
{
    if (!_mesh || !_normalLines)
    {
        return;
    }
    for (const NormalLine& line : *_normalLines)
    {
        // Lines are appended, so whatever the caller already has in the list stays.
        out.emplace_back(line, Color{1.0f, 0.0f, 1.0f, 1.0f});
    }
}
