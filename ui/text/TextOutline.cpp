/*
 * Rewrites a label's mesh so that one draw can show glyph and outline together. Awake enables the
 * needed vertex channels on the nearest canvas and works out the scaled width; from then on the
 * setters change a value and mark the graphic dirty. ModifyMesh runs the triangle list through
 * ProcessVertices, which enlarges the triangles and packs the outline data into each vertex. The
 * working list is static, shared by all outlines, and refilled on each call.
 */
#include "ui/text/TextOutline.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include "core/util/AppConfig.h"

#include <algorithm>
#include <cmath>

namespace Quillmere::UI
{

using dm::engine::render::Color;
using dm::engine::render::Vector2;
using dm::engine::render::Vertex;

namespace
{

float Dot(Vector2 a, Vector2 b)
{
    return a.x * b.x + a.y * b.y;
}

float Length(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vector2 Normalised(Vector2 v)
{
    const float l = Length(v);
    return l > 1e-5f ? Vector2{v.x / l, v.y / l} : Vector2{0.0f, 0.0f};
}

Vector2 Min3(Vector2 a, Vector2 b, Vector2 c)
{
    return {std::min(std::min(a.x, b.x), c.x), std::min(std::min(a.y, b.y), c.y)};
}

Vector2 Max3(Vector2 a, Vector2 b, Vector2 c)
{
    return {std::max(std::max(a.x, b.x), c.x), std::max(std::max(a.y, b.y), c.y)};
}

void SetNewPosAndUV(Vertex& v, float w, Vector2 centre, Vector2 triX, Vector2 triY, Vector2 uvX, Vector2 uvY,
                    Vector2 uvMin, Vector2 uvMax)
{
    // Each vertex moves away from the centre by w on both axes; one exactly on the centre line
    // goes left or down.
    const float dx = v.position.x > centre.x ? w : -w;
    const float dy = v.position.y > centre.y ? w : -w;
    v.position.x += dx;
    v.position.y += dy;
    // The signs cancel the direction in which the edge was walked, because its texture step is
    // reversed along with it.
    const float sx = Dot(triX, {1.0f, 0.0f}) > 0.0f ? 1.0f : -1.0f;
    const float sy = Dot(triY, {0.0f, 1.0f}) > 0.0f ? 1.0f : -1.0f;
    const float lx = Length(triX);
    const float ly = Length(triY);
    // A degenerate edge has no texture direction to extrapolate along.
    const float kx = lx > 1e-6f ? 1.0f / lx : 0.0f;
    const float ky = ly > 1e-6f ? 1.0f / ly : 0.0f;
    // Extends the texture at its existing rate per unit. For a glyph 10 wide with u from 0.2 to
    // 0.3 and w 2, the left side moves by -2 * 0.1 / 10 to 0.18 and the right side to 0.32.
    v.uv[0].x += dx * uvX.x * kx * sx + dy * uvY.x * ky * sy;
    v.uv[0].y += dx * uvX.y * kx * sx + dy * uvY.y * ky * sy;
    v.uv[1] = uvMin;
    v.uv[2] = uvMax;
}

}  // namespace

float TextOutline::CalOutlineWith(float serioutlineWidth, float screenHeight)
{
    // With a design height of 1080, a width of 2 becomes 4 on a 2160 screen. On a 540 screen it
    // would be 1 and is raised to 1.5, while a width of 0 stays 0.
    float width = serioutlineWidth * screenHeight / static_cast<float>(Quillmere::Config::AppConfig::APPDH);
    if (serioutlineWidth > 0.0f)
    {
        width = std::max(width, 1.5f);
    }
    return width;
}

void TextOutline::ProcessVertices(std::vector<Vertex>& list, float width, Color outline, float slopeXK,
                                  float slopeYK)
{
    // Written as i + 3 <= size because size - 3 would wrap round for a list of fewer than three
    // vertices.
    for (std::size_t i = 0; i + 3 <= list.size(); i += 3)
    {
        Vertex& a = list[i];
        Vertex& b = list[i + 1];
        Vertex& c = list[i + 2];
        const Vector2 pa{a.position.x, a.position.y};
        const Vector2 pb{b.position.x, b.position.y};
        const Vector2 pc{c.position.x, c.position.y};
        // The centre of the bounding box, not of the three points: both halves of a rectangular
        // glyph quad have the same box, so their shared corners move alike and the quad does not
        // split.
        const Vector2 lo = Min3(pa, pb, pc);
        const Vector2 hi = Max3(pa, pb, pc);
        const Vector2 centre{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
        const Vector2 e1{pb.x - pa.x, pb.y - pa.y};
        const Vector2 e2{pc.x - pb.x, pc.y - pb.y};
        Vector2 triX;
        Vector2 triY;
        Vector2 uvX;
        Vector2 uvY;
        // The more horizontal of edges a-b and b-c becomes the x direction, the other the y
        // direction. For a (0,0), b (0,10), c (10,10) that is b-c. Each texture step is taken
        // along the same edge as its position step.
        if (std::abs(Dot(Normalised(e1), {1.0f, 0.0f})) <= std::abs(Dot(Normalised(e2), {1.0f, 0.0f})))
        {
            triX = e2;
            triY = e1;
            uvX = {c.uv[0].x - b.uv[0].x, c.uv[0].y - b.uv[0].y};
            uvY = {b.uv[0].x - a.uv[0].x, b.uv[0].y - a.uv[0].y};
        }
        else
        {
            triX = e1;
            triY = e2;
            uvX = {b.uv[0].x - a.uv[0].x, b.uv[0].y - a.uv[0].y};
            uvY = {c.uv[0].x - b.uv[0].x, c.uv[0].y - b.uv[0].y};
        }
        // Taken before the loop moves the coordinates, so the rect sent along is the glyph's own
        // and not the enlarged one.
        const Vector2 uvMin = Min3(a.uv[0], b.uv[0], c.uv[0]);
        const Vector2 uvMax = Max3(a.uv[0], b.uv[0], c.uv[0]);
        for (Vertex* v : {&a, &b, &c})
        {
            SetNewPosAndUV(*v, width, centre, triX, triY, uvX, uvY, uvMin, uvMax);
            v->normal = {0.0f, 0.0f, width};
            v->tangent = {0.0f, 0.0f, outline.b, outline.a};
            v->uv[3] = {outline.r, outline.g};
            // The order matters when both slopes are set, since x is shifted by the y already
            // changed. With slopeYK 0.1 and slopeXK 0.2, the point (100, 50) gets y 60 and then x
            // 112.
            if (slopeYK != 0.0f)
            {
                v->position.y += slopeYK * v->position.x;
            }
            if (slopeXK != 0.0f)
            {
                v->position.x += slopeXK * v->position.y;
            }
        }
    }
}

void TextOutline::SetOutlineColor(Color color)
{
    OutlineColor = color;
    _Refresh();
}

// Turning gray off brings back the colour recorded in Start, so that has to have run first.
void TextOutline::SetOutlineColorToGray(bool toGray)
{
    SetOutlineColor(toGray ? outlineGrayColor : originOutlineColor);
}

void TextOutline::SetOutlineWidth(float width)
{
    serioutlineWidth = width;
    RefreshOutlineWith();
}

void TextOutline::RefreshOutlineWith()
{
    // Until a screen height is known the design height stands in, which leaves the authored width
    // unscaled.
    const int screen = Quillmere::Config::AppConfig::APPH > 0 ? Quillmere::Config::AppConfig::APPH
                                                              : Quillmere::Config::AppConfig::APPDH;
    _outlineWidth = CalOutlineWith(serioutlineWidth, static_cast<float>(screen));
    _Refresh();
}

void TextOutline::_Refresh()
{
    if (auto* graphic = GetGameObject().GetComponent<dm::engine::ui::Graphic>())
    {
        graphic->SetVerticesDirty();
    }
}

void TextOutline::ModifyMesh(dm::engine::ui::VertexHelper& vh)
{
    vh.GetUIVertexStream(m_VetexList);
    ProcessVertices(m_VetexList, _outlineWidth, OutlineColor, slopeXK, slopeYK);
    vh.AddUIVertexTriangleStream(m_VetexList);
}

void TextOutline::Awake()
{
    if (GetGameObject().GetComponent<dm::engine::ui::Graphic>() == nullptr)
    {
        return;
    }
    // Only the nearest canvas up the hierarchy is changed, and channels already enabled there are
    // kept. The packed outline data travels in the ones added here.
    for (dm::engine::scene::Transform* t = &GetTransform(); t != nullptr; t = t->Parent())
    {
        if (auto* canvas = t->GetGameObject().GetComponent<dm::engine::ui::Canvas>())
        {
            canvas->additionalShaderChannels |=
                dm::engine::ui::kChannelTexCoord1 | dm::engine::ui::kChannelTexCoord2 |
                dm::engine::ui::kChannelTexCoord3 | dm::engine::ui::kChannelTangent |
                dm::engine::ui::kChannelNormal;
            break;
        }
    }
    RefreshOutlineWith();
}

// Whatever colour is set by now, including one assigned before the start, becomes the colour to
// return to from gray.
void TextOutline::Start()
{
    originOutlineColor = OutlineColor;
}

}  // namespace Quillmere::UI
