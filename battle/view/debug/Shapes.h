#pragma once

#include "engine/scene/Quaternion.h"
#include "engine/scene/Vector2.h"
#include "engine/scene/Vector3.h"

#include <span>
#include <string>

/// 2D geometry value types of the debug drawing: floats in the caller's units, y up, angles in degrees.

struct TCircle;

/// A rectangle by centre, full size and a rotation about z; the edges, overlaps and limits ignore the
/// rotation.
struct TRect
{
    using Vector2 = dm::engine::scene::Vector2;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;

    TRect() = default;
    TRect(Vector2 center, Vector2 size, float angle_);
    TRect(float x_, float y_, float width_, float height_, float angle_);
    /// x, y, width, height, angle from the first five values (missing ones stay 0).
    explicit TRect(std::span<const float> values);

    Vector2 center() const { return {x, y}; }
    void center(Vector2 c);
    Vector2 size() const { return {width, height}; }
    void size(Vector2 s);
    float left() const { return x - width * 0.5f; }
    float right() const { return x + width * 0.5f; }
    float top() const { return y + height * 0.5f; }
    float bottom() const { return y - height * 0.5f; }
    dm::engine::scene::Quaternion rotation() const;
    /// The corner (left or right, bottom or top) turned by the rotation about the origin, not the centre.
    dm::engine::scene::Vector3 leftBottom() const;
    dm::engine::scene::Vector3 rightBottom() const;
    dm::engine::scene::Vector3 leftTop() const;
    dm::engine::scene::Vector3 rightTop() const;

    /// Touching edges overlap.
    bool IsOverLapWith(const TRect& other) const;
    /// Strictly inside.
    bool IsOverLapWith(Vector2 point) const;
    /// Moved onto the edge along the line from the centre (unchanged inside).
    Vector2 LimitInside(Vector2 point) const;
    /// Clamped to the edges.
    Vector2 LimitInside2(Vector2 point) const;
    TCircle LimitInside(const TCircle& circle) const;
    TCircle LimitInside2(const TCircle& circle) const;
    TRect LimitInside(const TRect& r) const;
    TRect LimitInside2(const TRect& r) const;
    Vector2 LerpPoint(Vector2 f) const;
    static TRect Lerp(const TRect& a, const TRect& b, float t);
    std::string ToString() const;
};

TRect operator*(const TRect& r, float s);
TRect operator+(const TRect& a, const TRect& b);

struct TCircle
{
    using Vector2 = dm::engine::scene::Vector2;

    float x = 0.0f;
    float y = 0.0f;
    float radius = 0.0f;

    TCircle() = default;
    TCircle(Vector2 center, float radius_);
    TCircle(float x_, float y_, float radius_);

    Vector2 center() const { return {x, y}; }
    void center(Vector2 c);
    TRect boundingRect() const;
    float surfaceArea() const { return radius * radius * 3.1415927f; }
    float perimeter() const { return radius * 6.2831855f; }

    /// Strictly inside.
    bool IsOverLapWith(Vector2 point) const;
    bool IsOverLapWith(const TCircle& other) const;
    /// The rectangle taken axis-aligned.
    bool IsOverLapWith(const TRect& rect) const;
    TCircle LimitInside(const TCircle& t) const;
    Vector2 LimitInside(Vector2 point) const;
    static TCircle Lerp(const TCircle& a, const TCircle& b, float t);
    std::string ToString() const;
};

TCircle operator*(const TCircle& c, float s);

/// An axis-aligned ellipse by centre and full size.
struct TEllipse
{
    using Vector2 = dm::engine::scene::Vector2;

    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    TEllipse() = default;
    TEllipse(float x_, float y_, float width_, float height_);
    TEllipse(Vector2 center, Vector2 size);
    /// The rectangle's centre and size; its angle is ignored.
    explicit TEllipse(const TRect& rect);
    /// The circle's centre, width and height both the radius (not the diameter).
    explicit TEllipse(const TCircle& circle);

    Vector2 center() const { return {x, y}; }
    void center(Vector2 c);
    Vector2 size() const { return {width, height}; }
    void size(Vector2 s);
    float left() const { return x - width * 0.5f; }
    float right() const { return x + width * 0.5f; }
    float top() const { return y + height * 0.5f; }
    float bottom() const { return y - height * 0.5f; }
    TRect boundingRect() const { return TRect(x, y, width, height, 0.0f); }
    /// Equal sides count as vertical.
    bool IsHorizontal() const { return width > height; }
    float a() const;
    float b() const;
    float xRadius() const { return width * 0.5f; }
    float yRadius() const { return height * 0.5f; }
    float c() const;
    float e() const;
    Vector2 f1() const;
    Vector2 f2() const;
    float surfaceArea() const { return a() * 3.1415927f * b(); }
    float perimeter() const { return b() * 6.2831855f + 4.0f * (a() - b()); }
    float perimeter2() const;

    /// The approximate test: the other squashed into a circle, this grown by its radius.
    bool IsOverLapWith(const TEllipse& other) const;
    bool IsOverLapWith(const TCircle& circle) const;
    bool IsOverLapWith(Vector2 point) const;
    static TEllipse Lerp(const TEllipse& a, const TEllipse& b, float t);
    std::string ToString() const;
};

TEllipse operator*(const TEllipse& e, float s);

/// The line a·x + b·y + c = 0, kept with b = 1, or a = 1 and b = 0 when vertical.
struct TLine
{
    using Vector2 = dm::engine::scene::Vector2;

    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;

    TLine() = default;
    TLine(float a_, float b_, float c_);
    TLine(Vector2 p1, Vector2 p2);

    /// Not a number for a vertical line.
    float k() const;
    bool IsParallel(const TLine& l) const;
    /// Both coordinates not a number for parallel lines.
    Vector2 CrossWith(const TLine& l) const;
    std::string ToString() const;
};

/// The text form of a 2D vector in the shapes' texts: "(x.xx, y.yy)".
std::string VectorText(dm::engine::scene::Vector2 v);
