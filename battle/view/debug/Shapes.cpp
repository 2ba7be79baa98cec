/*
 * Implements plain value arithmetic for rectangles, circles, ellipses and lines: overlap tests,
 * limiting one shape to another, interpolation and text output. The limiting functions that take a
 * whole shape reduce the problem to a point by shrinking the container and then limiting the
 * shape's centre. Pulling a point towards a rectangle's centre relies on the line type, whose
 * intersection yields not-a-number when there is no single crossing. The ellipse tests for circles
 * and points convert their argument step by step until a single ellipse test decides. Apart from
 * the setters, the functions leave their operands unchanged and return new values.
 */
#include "battle/view/debug/Shapes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace
{

using dm::engine::scene::Vector2;
using dm::engine::scene::Vector3;

// Marks "no such value" for slopes and crossings. Every ordered comparison with it is false, so a
// range check on such a crossing fails without a separate test.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float Clamp01(float t)
{
    return std::clamp(t, 0.0f, 1.0f);
}

float Lerp1(float a, float b, float t)
{
    return a + (b - a) * t;
}

// The shortest text that reads back as the same float.
std::string FloatText(float v)
{
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the end pointer it returns.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

std::string VectorText(Vector2 v)
{
    char buf[64];
    // snprintf ends the text within the buffer in any case; two values near the float limit would
    // be cut short rather than overrun it.
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

// ---- TRect ----

TRect::TRect(Vector2 center_, Vector2 size_, float angle_)
    : x(center_.x), y(center_.y), width(size_.x), height(size_.y), angle(angle_)
{
}

TRect::TRect(float x_, float y_, float width_, float height_, float angle_)
    : x(x_), y(y_), width(width_), height(height_), angle(angle_)
{
}

TRect::TRect(std::span<const float> values)
{
    float* fields[] = {&x, &y, &width, &height, &angle};
    for (std::size_t i = 0; i < 5 && i < values.size(); ++i)
    {
        *fields[i] = values[i];
    }
}

void TRect::center(Vector2 c)
{
    x = c.x;
    y = c.y;
}

void TRect::size(Vector2 s)
{
    width = s.x;
    height = s.y;
}

dm::engine::scene::Quaternion TRect::rotation() const
{
    return dm::engine::scene::Quaternion::AngleAxis(angle, Vector3{0.0f, 0.0f, 1.0f});
}

Vector3 TRect::leftBottom() const
{
    return rotation() * Vector3{left(), bottom(), 0.0f};
}

Vector3 TRect::rightBottom() const
{
    return rotation() * Vector3{right(), bottom(), 0.0f};
}

Vector3 TRect::leftTop() const
{
    return rotation() * Vector3{left(), top(), 0.0f};
}

Vector3 TRect::rightTop() const
{
    return rotation() * Vector3{right(), top(), 0.0f};
}

bool TRect::IsOverLapWith(const TRect& other) const
{
    // Two intervals meet when their centres are no further apart than half the sum of their
    // lengths. Widths 4 and 2 meet up to a centre distance of 3, with 3 itself included.
    if (std::abs(y - other.y) > (height + other.height) * 0.5f)
    {
        return false;
    }
    return std::abs(x - other.x) <= (width + other.width) * 0.5f;
}

bool TRect::IsOverLapWith(Vector2 point) const
{
    return std::abs(point.x - x) < width * 0.5f && std::abs(point.y - y) < height * 0.5f;
}

// Intersects the line from the centre to the point with the edge the point lies beyond, and
// accepts the crossing only if it falls within that edge. For a 4 by 2 rectangle at the origin,
// (4, 1) becomes (2, 0.5). The point (4, 4) crosses x = 2 at y = 2, outside the edge, so the
// vertical step takes over and gives (1, 1).
Vector2 TRect::LimitInside(Vector2 p) const
{
    const TLine line(center(), p);
    const auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    if (p.x < left())
    {
        const Vector2 cross = line.CrossWith(TLine(1.0f, 0.0f, -left()));
        if (within(cross.y, bottom(), top()))
        {
            p = {left(), cross.y};
        }
    }
    else if (p.x > right())
    {
        const Vector2 cross = line.CrossWith(TLine(1.0f, 0.0f, -right()));
        if (within(cross.y, bottom(), top()))
        {
            p = {right(), cross.y};
        }
    }
    // Tests the possibly moved point. A point already placed on the left or right edge has its y
    // in range, so this step leaves it alone.
    if (p.y < bottom())
    {
        const Vector2 cross = line.CrossWith(TLine(0.0f, 1.0f, -bottom()));
        if (within(cross.x, left(), right()))
        {
            p = {cross.x, bottom()};
        }
    }
    else if (p.y > top())
    {
        const Vector2 cross = line.CrossWith(TLine(0.0f, 1.0f, -top()));
        if (within(cross.x, left(), right()))
        {
            p = {cross.x, top()};
        }
    }
    return p;
}

Vector2 TRect::LimitInside2(Vector2 p) const
{
    // std::clamp requires its lower bound not to exceed the upper one; ordering the edges first
    // keeps that true even for a negative width or height.
    return {std::clamp(p.x, std::min(left(), right()), std::max(left(), right())),
            std::clamp(p.y, std::min(bottom(), top()), std::max(bottom(), top()))};
}

TCircle TRect::LimitInside(const TCircle& circle) const
{
    // The circle fits when its centre stays one radius away from each edge. A 10 by 6 rectangle
    // and radius 2 leave a 6 by 2 area for the centre. Flooring at zero makes an oversized circle
    // settle on the middle of that axis instead of inverting the area.
    const TRect inner(x, y, std::max(0.0f, width - 2.0f * circle.radius),
                      std::max(0.0f, height - 2.0f * circle.radius), 0.0f);
    return TCircle(inner.LimitInside(circle.center()), circle.radius);
}

TCircle TRect::LimitInside2(const TCircle& circle) const
{
    const TRect inner(x, y, std::max(0.0f, width - 2.0f * circle.radius),
                      std::max(0.0f, height - 2.0f * circle.radius), 0.0f);
    return TCircle(inner.LimitInside2(circle.center()), circle.radius);
}

TRect TRect::LimitInside(const TRect& r) const
{
    const TRect inner(x, y, width - r.width * 0.5f, height - r.height * 0.5f, 0.0f);
    return TRect(inner.LimitInside(r.center()), r.size(), 0.0f);
}

TRect TRect::LimitInside2(const TRect& r) const
{
    // The centre may move over the difference of the sizes: a width of 10 holding a width of 4
    // leaves a range of 6. The result has angle 0, whatever the angle of the argument.
    const TRect inner(x, y, std::max(0.0f, width - r.width), std::max(0.0f, height - r.height), 0.0f);
    return TRect(inner.LimitInside2(r.center()), r.size(), 0.0f);
}

// Maps fractions of the size to a position, with (0, 0) at the left bottom and (1, 1) at the right
// top. Fractions are not clamped, so values outside 0 to 1 give points outside the rectangle.
Vector2 TRect::LerpPoint(Vector2 f) const
{
    return {left() + width * f.x, bottom() + height * f.y};
}

// The factor is clamped, so the result does not overshoot either end. Angles are not interpolated;
// the result has angle 0.
TRect TRect::Lerp(const TRect& a, const TRect& b, float t)
{
    t = Clamp01(t);
    return TRect(Lerp1(a.x, b.x, t), Lerp1(a.y, b.y, t), Lerp1(a.width, b.width, t),
                 Lerp1(a.height, b.height, t), 0.0f);
}

std::string TRect::ToString() const
{
    return "Pos:" + VectorText(center()) + " Size:" + VectorText(size());
}

TRect operator*(const TRect& r, float s)
{
    return TRect(r.x, r.y, r.width * s, r.height * s, r.angle);
}

TRect operator+(const TRect& a, const TRect& b)
{
    const float w = std::max(std::abs(a.right() - b.left()), std::abs(b.right() - a.left()));
    const float h = std::max(std::abs(a.bottom() - b.top()), std::abs(b.bottom() - a.top()));
    return TRect((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, w, h, 0.0f);
}

// ---- TCircle ----

TCircle::TCircle(Vector2 center_, float radius_) : x(center_.x), y(center_.y), radius(radius_) {}

TCircle::TCircle(float x_, float y_, float radius_) : x(x_), y(y_), radius(radius_) {}

void TCircle::center(Vector2 c)
{
    x = c.x;
    y = c.y;
}

TRect TCircle::boundingRect() const
{
    return TRect(x, y, 2.0f * radius, 2.0f * radius, 0.0f);
}

bool TCircle::IsOverLapWith(Vector2 point) const
{
    const float dx = point.x - x;
    const float dy = point.y - y;
    return dx * dx + dy * dy < radius * radius;
}

// Compares squared distances to avoid a square root. Circles that just touch do not overlap,
// unlike rectangles.
bool TCircle::IsOverLapWith(const TCircle& other) const
{
    const float dx = other.x - x;
    const float dy = other.y - y;
    const float r = radius + other.radius;
    return dx * dx + dy * dy < r * r;
}

bool TCircle::IsOverLapWith(const TRect& rect) const
{
    const float dx = std::abs(x - rect.x);
    const float dy = std::abs(y - rect.y);
    const float hw = rect.width * 0.5f;
    const float hh = rect.height * 0.5f;
    if (dx > hw + radius || dy > hh + radius)
    {
        return false;
    }
    // Past the rejection above, a centre level with the rectangle on either axis is close enough
    // to an edge to overlap. What remains lies diagonally off a corner.
    if (dx <= hw || dy <= hh)
    {
        return true;
    }
    // Distance from the nearest corner. With half sizes 2 and 1, radius 1 and centre offset (2.8,
    // 1.8), the excess is (0.8, 0.8); its square sum 1.28 exceeds 1, so there is no overlap
    // although the outer check passed.
    const float ex = dx - hw;
    const float ey = dy - hh;
    return ex * ex + ey * ey <= radius * radius;
}

TCircle TCircle::LimitInside(const TCircle& t) const
{
    const float dx = t.x - x;
    const float dy = t.y - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Concentric circles give no direction to move along, and dividing by the distance would be
    // 0/0.
    if (distance <= 0.0f)
    {
        return TCircle(x, y, t.radius);
    }
    const float reach = std::min(distance, radius - t.radius);
    return TCircle(x + dx / distance * reach, y + dy / distance * reach, t.radius);
}

Vector2 TCircle::LimitInside(Vector2 point) const
{
    if (IsOverLapWith(point))
    {
        return point;
    }
    // Scales the offset to the radius: for radius 5 at the origin, (6, 8) at distance 10 becomes
    // (3, 4).
    const float dx = point.x - x;
    const float dy = point.y - y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= 0.0f)
    {
        return center();
    }
    return {x + dx / distance * radius, y + dy / distance * radius};
}

TCircle TCircle::Lerp(const TCircle& a, const TCircle& b, float t)
{
    t = Clamp01(t);
    return TCircle(Lerp1(a.x, b.x, t), Lerp1(a.y, b.y, t), Lerp1(a.radius, b.radius, t));
}

std::string TCircle::ToString() const
{
    return "Pos:" + VectorText(center()) + " Radius:" + FloatText(radius);
}

TCircle operator*(const TCircle& c, float s)
{
    return TCircle(c.x, c.y, c.radius * s);
}

// ---- TEllipse ----

TEllipse::TEllipse(float x_, float y_, float width_, float height_)
    : x(x_), y(y_), width(width_), height(height_)
{
}

TEllipse::TEllipse(Vector2 center_, Vector2 size_)
    : x(center_.x), y(center_.y), width(size_.x), height(size_.y)
{
}

TEllipse::TEllipse(const TRect& rect) : x(rect.x), y(rect.y), width(rect.width), height(rect.height) {}

TEllipse::TEllipse(const TCircle& circle)
    : x(circle.x), y(circle.y), width(circle.radius), height(circle.radius)
{
}

void TEllipse::center(Vector2 c)
{
    x = c.x;
    y = c.y;
}

void TEllipse::size(Vector2 s)
{
    width = s.x;
    height = s.y;
}

float TEllipse::a() const
{
    return IsHorizontal() ? width * 0.5f : height * 0.5f;
}

float TEllipse::b() const
{
    return IsHorizontal() ? height * 0.5f : width * 0.5f;
}

// Half the distance between the foci. The larger half axis comes first, so the difference under
// the root is not negative; a 10 by 8 ellipse gives 5, 4 and 3.
float TEllipse::c() const
{
    return std::sqrt(a() * a() - b() * b());
}

float TEllipse::e() const
{
    return c() / a();
}

Vector2 TEllipse::f1() const
{
    return IsHorizontal() ? Vector2{x - c(), y} : Vector2{x, y - c()};
}

Vector2 TEllipse::f2() const
{
    return IsHorizontal() ? Vector2{x + c(), y} : Vector2{x, y + c()};
}

// Approximates the perimeter from the root mean square of the half axes, which is exact for a
// circle.
float TEllipse::perimeter2() const
{
    return 6.2831855f * std::sqrt((a() * a() + b() * b()) * 0.5f);
}

bool TEllipse::IsOverLapWith(const TEllipse& other) const
{
    // The floor keeps the division by the other's height away from zero. The point test depends on
    // it, since it arrives here with size 0.
    const float w1 = std::max(width, 0.001f);
    const float h1 = std::max(height, 0.001f);
    const float w2 = std::max(other.width, 0.001f);
    const float h2 = std::max(other.height, 0.001f);
    const float r2 = w2 * 0.5f;
    // Scaling y by this factor turns the other ellipse into a circle of radius r2. A 2 by 4
    // ellipse has r2 = 1 and a factor of 0.5.
    const float m = r2 / (h2 * 0.5f);
    const float A = r2 + w1 * 0.5f;
    const float B = r2 + h1 * 0.5f * m;
    const float y1 = y * m;
    const float y2 = other.y * m;
    Vector2 p1;
    Vector2 p2;
    float major = 0.0f;
    if (A > B)
    {
        const float f = std::sqrt(A * A - B * B);
        p1 = {x - f, y1};
        p2 = {x + f, y1};
        major = A;
    }
    else
    {
        const float f = std::sqrt(B * B - A * A);
        p1 = {x, y1 - f};
        p2 = {x, y1 + f};
        major = B;
    }
    // A point is inside an ellipse when its distances to the two foci sum to less than the major
    // axis. For a 4 by 2 ellipse at the origin and a 2 by 2 one at (2.5, 0), the grown half axes
    // are 3 and 2; the sum is 5, below 6, so they overlap.
    const Vector2 q{other.x, y2};
    return (q - p1).Magnitude() + (q - p2).Magnitude() < 2.0f * major;
}

bool TEllipse::IsOverLapWith(const TCircle& circle) const
{
    // Goes through the bounding rectangle to get the full diameter as size; converting the circle
    // directly would take the radius as its width and height.
    return IsOverLapWith(TEllipse(circle.boundingRect()));
}

bool TEllipse::IsOverLapWith(Vector2 point) const
{
    return IsOverLapWith(TCircle(point, 0.0f));
}

TEllipse TEllipse::Lerp(const TEllipse& a, const TEllipse& b, float t)
{
    t = Clamp01(t);
    return TEllipse(Lerp1(a.x, b.x, t), Lerp1(a.y, b.y, t), Lerp1(a.width, b.width, t),
                    Lerp1(a.height, b.height, t));
}

std::string TEllipse::ToString() const
{
    return "Pos:" + VectorText(center()) + " Size:" + VectorText(size());
}

TEllipse operator*(const TEllipse& e, float s)
{
    return TEllipse(e.x, e.y, e.width * s, e.height * s);
}

// ---- TLine ----

TLine::TLine(float a_, float b_, float c_)
{
    // Dividing by b, or by a when vertical, gives each line one normal form, which the slope
    // comparison relies on. TLine(2, 4, 6) is stored as 0.5, 1, 1.5. With b_ zero, a_ must be
    // non-zero.
    if (b_ == 0.0f)
    {
        a = 1.0f;
        b = 0.0f;
        c = c_ / a_;
    }
    else
    {
        a = a_ / b_;
        b = 1.0f;
        c = c_ / b_;
    }
}

TLine::TLine(Vector2 p1, Vector2 p2)
{
    if (p1.x != p2.x)
    {
        // Rewrites y = k·x + n as -k·x + y - n = 0. The points (0, 1) and (2, 5) give k = 2 and
        // the stored values -2, 1, -1.
        const float k = (p1.y - p2.y) / (p1.x - p2.x);
        a = -k;
        b = 1.0f;
        c = k * p1.x - p1.y;
    }
    else
    {
        a = 1.0f;
        b = 0.0f;
        c = -p1.x;
    }
}

float TLine::k() const
{
    return b == 0.0f ? kNaN : -a / b;
}

bool TLine::IsParallel(const TLine& l) const
{
    // Vertical lines are settled first because their slope is not a number and would compare
    // unequal even to itself. The remaining slopes are compared exactly, without a tolerance, and
    // identical lines count as parallel.
    if (b == 0.0f && l.b == 0.0f)
    {
        return true;
    }
    if (b == 0.0f || l.b == 0.0f)
    {
        return false;
    }
    return k() == l.k();
}

Vector2 TLine::CrossWith(const TLine& l) const
{
    if (IsParallel(l))
    {
        return {kNaN, kNaN};
    }
    // Solves the two equations by determinants. The parallel check must come first, as it excludes
    // the case where d is zero for normalised lines.
    const float d = a * l.b - b * l.a;
    return {(b * l.c - c * l.b) / d, (c * l.a - a * l.c) / d};
}

std::string TLine::ToString() const
{
    return "EQ: " + FloatText(a) + "x + " + FloatText(b) + "y + " + FloatText(c) + " = 0";
}
