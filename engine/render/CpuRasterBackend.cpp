#include "engine/render/CpuRasterBackend.h"

#include "engine/render/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace dm::engine::render
{

namespace
{

int ToByte(float v)
{
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Colour8
{
    int r = 255;
    int g = 255;
    int b = 255;
    int a = 255;
};

Colour8 ToColour8(const Color& c)
{
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// One pixel of source colour over the target, alpha 0..255.
inline void Blend(std::uint8_t* d, int r, int g, int b, int a)
{
    if (a >= 255)
    {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = 255;
        return;
    }
    if (a <= 0)
    {
        return;
    }
    // (s·a + d·(255 − a)) / 255, rounded, with integer maths.
    const auto mix = [a](int s, int t)
    {
        const int v = s * a + t * (255 - a) + 128;
        return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
    };
    d[0] = mix(r, d[0]);
    d[1] = mix(g, d[1]);
    d[2] = mix(b, d[2]);
    const int da = a + d[3] * (255 - a) / 255;
    d[3] = static_cast<std::uint8_t>(std::min(255, da));
}

std::uint32_t Pack(int r, int g, int b, int a)
{
    const std::array<std::uint8_t, 4> bytes = {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                               static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a)};
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data(), 4);
    return word;
}

// A screen-space vertex: x right, y down in pixel rows.
struct Point
{
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    Colour8 c;
};

// An attribute's value across the triangle: a + dx·(x − x0) + dy·(y − y0).
struct Plane
{
    float a = 0.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

Plane PlaneOf(const Point& p0, const Point& p1, const Point& p2, float a0, float a1, float a2, float inv)
{
    Plane p;
    p.a = a0;
    p.dx = ((a1 - a0) * (p2.y - p0.y) - (a2 - a0) * (p1.y - p0.y)) * inv;
    p.dy = ((a2 - a0) * (p1.x - p0.x) - (a1 - a0) * (p2.x - p0.x)) * inv;
    return p;
}

struct Clip
{
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // exclusive
    int y1 = 0;
};

class Rasterizer
{
public:
    // Rows need no bound here: every span is clipped before it is drawn.
    Rasterizer(std::uint8_t* pixels, int width) : pixels_(pixels), width_(width) {}

    void Triangle(const Point& p0, const Point& p1, const Point& p2, const Texture* texture, const Clip& clip)
    {
        const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
        if (!(std::abs(area) > 1e-6f))
        {
            return;
        }
        const float inv = 1.0f / area;
        const float minY = std::min({p0.y, p1.y, p2.y});
        const float maxY = std::max({p0.y, p1.y, p2.y});
        const int rowBegin = std::max(clip.y0, static_cast<int>(std::ceil(minY - 0.5f)));
        const int rowEnd = std::min(clip.y1, static_cast<int>(std::ceil(maxY - 0.5f)));
        if (rowBegin >= rowEnd)
        {
            return;
        }
        // Fully transparent corners blend nothing anywhere between them (hidden labels, templates).
        if (p0.c.a == 0 && p1.c.a == 0 && p2.c.a == 0)
        {
            return;
        }
        const bool flat = p0.c.r == p1.c.r && p0.c.r == p2.c.r && p0.c.g == p1.c.g && p0.c.g == p2.c.g &&
                          p0.c.b == p1.c.b && p0.c.b == p2.c.b && p0.c.a == p1.c.a && p0.c.a == p2.c.a;
        const bool textured = texture != nullptr && !(texture->Width() == 1 && texture->Height() == 1 &&
                                                      texture->GetPixelRgba(0, 0) == 0xFFFFFFFFu);
        const Plane u = PlaneOf(p0, p1, p2, p0.u, p1.u, p2.u, inv);
        const Plane v = PlaneOf(p0, p1, p2, p0.v, p1.v, p2.v, inv);
        Plane cr;
        Plane cg;
        Plane cb;
        Plane ca;
        if (!flat)
        {
            cr = PlaneOf(p0, p1, p2, static_cast<float>(p0.c.r), static_cast<float>(p1.c.r),
                         static_cast<float>(p2.c.r), inv);
            cg = PlaneOf(p0, p1, p2, static_cast<float>(p0.c.g), static_cast<float>(p1.c.g),
                         static_cast<float>(p2.c.g), inv);
            cb = PlaneOf(p0, p1, p2, static_cast<float>(p0.c.b), static_cast<float>(p1.c.b),
                         static_cast<float>(p2.c.b), inv);
            ca = PlaneOf(p0, p1, p2, static_cast<float>(p0.c.a), static_cast<float>(p1.c.a),
                         static_cast<float>(p2.c.a), inv);
        }
        const std::array<const Point*, 3> corner = {&p0, &p1, &p2};
        const int tw = textured ? texture->Width() : 1;
        const int th = textured ? texture->Height() : 1;
        const std::uint8_t* texels = textured ? texture->Pixels().data() : nullptr;
        const float fw = static_cast<float>(tw);
        const float fh = static_cast<float>(th);
        for (int row = rowBegin; row < rowEnd; ++row)
        {
            const float yc = static_cast<float>(row) + 0.5f;
            float left = 1e30f;
            float right = -1e30f;
            for (int e = 0; e < 3; ++e)
            {
                const Point& a = *corner[static_cast<std::size_t>(e)];
                const Point& b = *corner[static_cast<std::size_t>((e + 1) % 3)];
                if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y))
                {
                    const float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (left > right)
            {
                continue;
            }
            const int colBegin = std::max(clip.x0, static_cast<int>(std::ceil(left - 0.5f)));
            const int colEnd = std::min(clip.x1, static_cast<int>(std::ceil(right - 0.5f)));
            if (colBegin >= colEnd)
            {
                continue;
            }
            const float fx = static_cast<float>(colBegin) + 0.5f - p0.x;
            const float fy = yc - p0.y;
            std::uint8_t* d = pixels_ + (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                         static_cast<std::size_t>(colBegin)) *
                                            4;
            const int count = colEnd - colBegin;
            if (flat && !textured)
            {
                const Colour8& c = p0.c;
                if (c.a >= 255)
                {
                    const std::uint32_t word = Pack(c.r, c.g, c.b, 255);
                    for (int i = 0; i < count; ++i, d += 4)
                    {
                        std::memcpy(d, &word, 4);
                    }
                    continue;
                }
                for (int i = 0; i < count; ++i, d += 4)
                {
                    Blend(d, c.r, c.g, c.b, c.a);
                }
                continue;
            }
            float uu = (u.a + u.dx * fx + u.dy * fy) * fw;
            float vv = (v.a + v.dx * fx + v.dy * fy) * fh;
            const float du = u.dx * fw;
            const float dv = v.dx * fh;
            if (flat)
            {
                const Colour8& c = p0.c;
                const int mr = c.r + (c.r >> 7);
                const int mg = c.g + (c.g >> 7);
                const int mb = c.b + (c.b >> 7);
                const int ma = c.a + (c.a >> 7);
                const float lastU = uu + du * static_cast<float>(count - 1);
                const float lastV = vv + dv * static_cast<float>(count - 1);
                const bool inside = uu >= 0.0f && lastU >= 0.0f && uu < fw && lastU < fw && vv >= 0.0f &&
                                    lastV >= 0.0f && vv < fh && lastV < fh;
                if (inside && dv == 0.0f)
                {
                    // A span along one texel row (axis-aligned sprites and tiles): no clamps.
                    const std::uint8_t* rowTexels = texels + static_cast<std::size_t>(static_cast<int>(vv)) *
                                                                 static_cast<std::size_t>(tw) * 4;
                    const bool white = mr == 256 && mg == 256 && mb == 256 && ma == 256;
                    for (int i = 0; i < count; ++i, d += 4, uu += du)
                    {
                        const std::uint8_t* t =
                            rowTexels + static_cast<std::size_t>(static_cast<int>(uu)) * 4;
                        if (white)
                        {
                            Blend(d, t[0], t[1], t[2], t[3]);
                        }
                        else
                        {
                            Blend(d, (t[0] * mr) >> 8, (t[1] * mg) >> 8, (t[2] * mb) >> 8, (t[3] * ma) >> 8);
                        }
                    }
                    continue;
                }
                for (int i = 0; i < count; ++i, d += 4, uu += du, vv += dv)
                {
                    const int tx =
                        inside ? static_cast<int>(uu) : std::clamp(static_cast<int>(uu), 0, tw - 1);
                    const int ty =
                        inside ? static_cast<int>(vv) : std::clamp(static_cast<int>(vv), 0, th - 1);
                    const std::uint8_t* t =
                        texels + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) +
                                  static_cast<std::size_t>(tx)) *
                                     4;
                    Blend(d, (t[0] * mr) >> 8, (t[1] * mg) >> 8, (t[2] * mb) >> 8, (t[3] * ma) >> 8);
                }
                continue;
            }
            float rr = cr.a + cr.dx * fx + cr.dy * fy;
            float gg = cg.a + cg.dx * fx + cg.dy * fy;
            float bb = cb.a + cb.dx * fx + cb.dy * fy;
            float aa = ca.a + ca.dx * fx + ca.dy * fy;
            for (int i = 0; i < count; ++i, d += 4, uu += du, vv += dv)
            {
                int tr = 255;
                int tg = 255;
                int tb = 255;
                int ta = 255;
                if (textured)
                {
                    const int tx = std::clamp(static_cast<int>(uu), 0, tw - 1);
                    const int ty = std::clamp(static_cast<int>(vv), 0, th - 1);
                    const std::uint8_t* t =
                        texels + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) +
                                  static_cast<std::size_t>(tx)) *
                                     4;
                    tr = t[0];
                    tg = t[1];
                    tb = t[2];
                    ta = t[3];
                }
                const auto scale = [](int texel, float c)
                { return texel * std::clamp(static_cast<int>(c), 0, 255) / 255; };
                Blend(d, scale(tr, rr), scale(tg, gg), scale(tb, bb), scale(ta, aa));
                rr += cr.dx;
                gg += cg.dx;
                bb += cb.dx;
                aa += ca.dx;
            }
        }
    }

private:
    std::uint8_t* pixels_;
    int width_;
};

}  // namespace

void CpuRasterBackend::Render(const DrawList& frame, int width, int height, Color clear)
{
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    const Colour8 c = ToColour8(clear);
    const std::uint32_t word = Pack(c.r, c.g, c.b, c.a);
    auto* words = reinterpret_cast<std::uint32_t*>(pixels_.data());
    std::fill(words, words + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), word);
    triangles_ = 0;
    for (const auto& item : frame.Items())
    {
        DrawOne(item);
    }
}

void CpuRasterBackend::DrawOne(const DrawItem& item)
{
    Clip clip{0, 0, width_, height_};
    if (item.clip)
    {
        // The clip is in pixels with y up; rows count down.
        const Rect& r = *item.clip;
        clip.x0 = std::max(0, static_cast<int>(std::floor(r.x)));
        clip.x1 = std::min(width_, static_cast<int>(std::ceil(r.XMax())));
        clip.y0 = std::max(0, static_cast<int>(std::floor(static_cast<float>(height_) - r.YMax())));
        clip.y1 = std::min(height_, static_cast<int>(std::ceil(static_cast<float>(height_) - r.y)));
    }
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1)
    {
        return;
    }
    const Texture* texture = item.texture.get();
    Rasterizer raster(pixels_.data(), width_);
    const auto& v = item.vertices;
    const auto point = [&](std::uint32_t i)
    {
        const Vertex& s = v[i];
        return Point{s.position.x, static_cast<float>(height_) - s.position.y, s.uv[0].x, s.uv[0].y,
                     ToColour8(s.color)};
    };
    for (std::size_t i = 0; i + 2 < item.indices.size(); i += 3)
    {
        const std::uint32_t a = item.indices[i];
        const std::uint32_t b = item.indices[i + 1];
        const std::uint32_t c = item.indices[i + 2];
        if (a >= v.size() || b >= v.size() || c >= v.size())
        {
            continue;
        }
        raster.Triangle(point(a), point(b), point(c), texture, clip);
        ++triangles_;
    }
}

bool CpuRasterBackend::SavePng(const std::filesystem::path& path, std::string& error) const
{
    if (pixels_.empty())
    {
        error = path.string() + ": no frame drawn to save";
        return false;
    }
    std::string why;
    const SdlLibrary* sdl = SdlLibrary::Get(why);
    if (sdl == nullptr)
    {
        error = path.string() + ": cannot write PNG: " + why;
        return false;
    }
    SDL_Surface* surface =
        sdl->SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
    {
        error = path.string() + ": cannot write PNG: " + sdl->SDL_GetError();
        return false;
    }
    sdl->SDL_LockSurface(surface);
    for (int y = 0; y < height_; ++y)
    {
        std::memcpy(
            static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) * 4,
            static_cast<std::size_t>(width_) * 4);
    }
    sdl->SDL_UnlockSurface(surface);
    const bool ok = sdl->IMG_SavePNG(surface, path.string().c_str()) == 0;
    if (!ok)
    {
        error = path.string() + ": cannot write PNG: " + sdl->SDL_GetError();
    }
    sdl->SDL_FreeSurface(surface);
    return ok;
}

std::uint32_t CpuRasterBackend::PixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || pixels_.empty())
    {
        return 0;
    }
    const std::uint8_t* p =
        pixels_.data() +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace dm::engine::render
