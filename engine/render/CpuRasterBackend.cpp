#include "engine/render/CpuRasterBackend.h"

#include "engine/render/PixelSpans.h"
#include "engine/render/SdlLibrary.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

namespace dm::engine::render
{

namespace
{

// lround(clamp(v, 0, 1) × 255) without the library call (a frame converts every vertex's colour): the
// product is at most 255 and not negative, so adding a half in double is exact and truncating it rounds
// halves up as lround does. Not a number gives 0, as lround's cast does here.
int ToByte(float v)
{
    if (!(v > 0.0f))
    {
        return 0;
    }
    const float scaled = std::min(v, 1.0f) * 255.0f;
    return static_cast<int>(static_cast<double>(scaled) + 0.5);
}

// A coordinate as a whole pixel, truncated; far outside any picture (or not a number) it stops at a bound
// a picture never reaches, where a plain cast would be undefined.
inline int ToPixel(float v)
{
    constexpr float kBound = 1073741824.0f;  // 2^30
    if (!(v > -kBound))
    {
        return -(1 << 30);
    }
    if (!(v < kBound))
    {
        return 1 << 30;
    }
    return static_cast<int>(v);
}

// ToPixel(std::ceil(v)) without the library call: inside the bounds a truncation and one step up.
inline int CeilPixel(float v)
{
    constexpr float kBound = 1073741824.0f;
    if (!(v > -kBound))
    {
        return -(1 << 30);
    }
    if (!(v < kBound))
    {
        return 1 << 30;
    }
    const int i = static_cast<int>(v);
    return static_cast<float>(i) < v ? i + 1 : i;
}

// Pixels a span is blended in at once, in a buffer on the stack.
constexpr int kChunk = 256;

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
        const int rowBegin = std::max(clip.y0, CeilPixel(minY - 0.5f));
        const int rowEnd = std::min(clip.y1, CeilPixel(maxY - 0.5f));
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
        // Each edge as the rows see it: the rows whose centres it spans and its run across them.
        struct Edge
        {
            float x;
            float y;
            float dx;
            float dy;
            float top;
            float bottom;
        };
        std::array<Edge, 3> edges{};
        int edgeCount = 0;
        {
            const std::array<const Point*, 3> corner = {&p0, &p1, &p2};
            for (int e = 0; e < 3; ++e)
            {
                const Point& a = *corner[static_cast<std::size_t>(e)];
                const Point& b = *corner[static_cast<std::size_t>((e + 1) % 3)];
                if (a.y != b.y)
                {
                    edges[static_cast<std::size_t>(edgeCount++)] = {
                        a.x, a.y, b.x - a.x, b.y - a.y, std::min(a.y, b.y), std::max(a.y, b.y)};
                }
            }
        }
        const int tw = textured ? texture->Width() : 1;
        const int th = textured ? texture->Height() : 1;
        const std::uint8_t* texels = textured ? texture->Pixels().data() : nullptr;
        const float fw = static_cast<float>(tw);
        const float fh = static_cast<float>(th);
        const Colour8& flatColour = p0.c;
        const std::array<std::uint16_t, 4> m = {
            static_cast<std::uint16_t>(flatColour.r + (flatColour.r >> 7)),
            static_cast<std::uint16_t>(flatColour.g + (flatColour.g >> 7)),
            static_cast<std::uint16_t>(flatColour.b + (flatColour.b >> 7)),
            static_cast<std::uint16_t>(flatColour.a + (flatColour.a >> 7))};
        const bool white = m[0] == 256 && m[1] == 256 && m[2] == 256 && m[3] == 256;
        for (int row = rowBegin; row < rowEnd; ++row)
        {
            const float yc = static_cast<float>(row) + 0.5f;
            float left = 1e30f;
            float right = -1e30f;
            for (int e = 0; e < edgeCount; ++e)
            {
                const Edge& g = edges[static_cast<std::size_t>(e)];
                if (g.top <= yc && yc < g.bottom)
                {
                    const float x = g.x + (yc - g.y) * g.dx / g.dy;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
            if (left > right)
            {
                continue;
            }
            const int colBegin = std::max(clip.x0, CeilPixel(left - 0.5f));
            const int colEnd = std::min(clip.x1, CeilPixel(right - 0.5f));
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
                    std::fill_n(reinterpret_cast<std::uint32_t*>(d), count, Pack(c.r, c.g, c.b, 255));
                    continue;
                }
                if (c.a <= 0)
                {
                    continue;
                }
                const std::uint32_t word = Pack(c.r, c.g, c.b, c.a);
                std::fill_n(chunk_.data(), std::min(count, kChunk), word);
                for (int done = 0; done < count; done += kChunk, d += kChunk * 4)
                {
                    BlendRow(d, reinterpret_cast<const std::uint8_t*>(chunk_.data()),
                             std::min(kChunk, count - done));
                }
                continue;
            }
            float uu = (u.a + u.dx * fx + u.dy * fy) * fw;
            float vv = (v.a + v.dx * fx + v.dy * fy) * fh;
            const float du = u.dx * fw;
            const float dv = v.dx * fh;
            if (flat)
            {
                const float lastU = uu + du * static_cast<float>(count - 1);
                const float lastV = vv + dv * static_cast<float>(count - 1);
                const bool inside = uu >= 0.0f && lastU >= 0.0f && uu < fw && lastU < fw && vv >= 0.0f &&
                                    lastV >= 0.0f && vv < fh && lastV < fh;
                // The texels are gathered a chunk at a time (walking u and v exactly as one pixel after
                // another would), then modulated and blended in loops the compiler vectorises.
                const bool oneRow = inside && dv == 0.0f;
                const std::uint8_t* rowTexels =
                    oneRow ? texels + static_cast<std::size_t>(static_cast<int>(vv)) *
                                          static_cast<std::size_t>(tw) * 4
                           : texels;
                for (int done = 0; done < count; done += kChunk, d += kChunk * 4)
                {
                    const int n = std::min(kChunk, count - done);
                    std::uint32_t* out = chunk_.data();
                    if (oneRow)
                    {
                        // A span along one texel row (axis-aligned sprites and tiles): only its end clamped.
                        for (int i = 0; i < n; ++i, uu += du)
                        {
                            // Stepping u adds up rounding the span's end did not: it can reach tw.
                            std::memcpy(
                                out + i,
                                rowTexels +
                                    static_cast<std::size_t>(std::min(static_cast<int>(uu), tw - 1)) * 4,
                                4);
                        }
                    }
                    else
                    {
                        for (int i = 0; i < n; ++i, uu += du, vv += dv)
                        {
                            const int tx = inside ? std::min(static_cast<int>(uu), tw - 1)
                                                  : std::clamp(ToPixel(uu), 0, tw - 1);
                            const int ty = inside ? std::min(static_cast<int>(vv), th - 1)
                                                  : std::clamp(ToPixel(vv), 0, th - 1);
                            std::memcpy(
                                out + i,
                                texels + (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) +
                                          static_cast<std::size_t>(tx)) *
                                             4,
                                4);
                        }
                    }
                    auto* bytes = reinterpret_cast<std::uint8_t*>(out);
                    if (!white)
                    {
                        ModulateRow(bytes, n, m);
                    }
                    BlendRow(d, bytes, n);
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
                    const int tx = std::clamp(ToPixel(uu), 0, tw - 1);
                    const int ty = std::clamp(ToPixel(vv), 0, th - 1);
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
                { return texel * std::clamp(ToPixel(c), 0, 255) / 255; };
                BlendPixel(d, scale(tr, rr), scale(tg, gg), scale(tb, bb), scale(ta, aa));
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
    alignas(16) std::array<std::uint32_t, kChunk> chunk_;  // filled before each use
};

}  // namespace

// A small pool that shares out the jobs of one batch (0 .. count − 1) among its threads and the caller.
// The caller takes jobs too and returns once every job is done, without waiting for a thread the
// machine has not woken yet: a job is claimed by raising a ticket that carries its batch, so a late
// thread finds the batch over and claims nothing.
struct CpuRasterBackend::Workers
{
    // How long an alerted thread waits awake for its batch: more than a frame's preparation takes.
    static constexpr std::chrono::microseconds kAlertedWait{1500};

    explicit Workers(int extra)
    {
        for (int i = 0; i < extra; ++i)
        {
            threads.emplace_back([this] { Serve(); });
        }
    }
    ~Workers()
    {
        {
            const std::lock_guard lock(mutex);
            quit = true;
        }
        go.notify_all();
        for (auto& t : threads)
        {
            t.join();
        }
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    // Wakes the threads ahead of a batch: they wait for it awake (a while at most), so the batch does
    // not also wait for the machine to wake them while the caller makes it ready.
    void Alert()
    {
        {
            const std::lock_guard lock(mutex);
            ++alerts;
        }
        go.notify_all();
    }

    void Run(const std::function<void(std::uint32_t)>& work, std::uint32_t count)
    {
        std::uint32_t batch = 0;
        {
            const std::lock_guard lock(mutex);
            batch = static_cast<std::uint32_t>(++generation);
            job = &work;
            jobs = count;
            finished.store(0, std::memory_order_relaxed);
            ticket.store(std::uint64_t{batch} << 32, std::memory_order_release);
            posted.store(generation, std::memory_order_release);
        }
        go.notify_all();
        Take(batch, &work, count);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == count; });
    }

    // Claims and runs the batch's jobs until none is left (or the batch is no longer the current one).
    void Take(std::uint32_t batch, const std::function<void(std::uint32_t)>* work, std::uint32_t count)
    {
        std::uint64_t t = ticket.load(std::memory_order_acquire);
        for (;;)
        {
            if ((t >> 32) != batch || static_cast<std::uint32_t>(t) >= count)
            {
                return;
            }
            if (!ticket.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel, std::memory_order_acquire))
            {
                continue;
            }
            (*work)(static_cast<std::uint32_t>(t));
            if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count)
            {
                // Under the lock, so the caller cannot miss it between its check and its wait.
                const std::lock_guard lock(mutex);
                done.notify_one();
            }
            t = ticket.load(std::memory_order_acquire);
        }
    }

    void Serve()
    {
        std::uint64_t seen = 0;
        std::uint64_t alerted = 0;
        for (;;)
        {
            const std::function<void(std::uint32_t)>* work = nullptr;
            std::uint32_t count = 0;
            {
                std::unique_lock lock(mutex);
                go.wait(lock, [&] { return quit || generation != seen || alerts != alerted; });
                if (quit)
                {
                    return;
                }
                if (generation == seen)
                {
                    // Alerted: the batch comes soon. Waited for awake, giving way to any other thread.
                    alerted = alerts;
                    lock.unlock();
                    const auto until = std::chrono::steady_clock::now() + kAlertedWait;
                    while (posted.load(std::memory_order_acquire) == seen &&
                           std::chrono::steady_clock::now() < until)
                    {
                        std::this_thread::yield();
                    }
                    continue;
                }
                alerted = alerts;
                seen = generation;
                work = job;
                count = jobs;
            }
            // The job stays alive while one of its batch's jobs is unclaimed or running.
            Take(static_cast<std::uint32_t>(seen), work, count);
        }
    }

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable go;
    std::condition_variable done;
    const std::function<void(std::uint32_t)>* job = nullptr;
    std::uint32_t jobs = 0;
    std::uint64_t generation = 0;
    std::uint64_t alerts = 0;
    std::atomic<std::uint64_t> posted{0};  // the generation, read without the lock
    std::atomic<std::uint64_t> ticket{0};  // the batch above, the next unclaimed job below
    std::atomic<std::uint32_t> finished{0};
    bool quit = false;
};

namespace
{

inline std::uint64_t Mix(std::uint64_t h, std::uint64_t v)
{
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

inline std::uint64_t MixFloat(std::uint64_t h, float f)
{
    return Mix(h, std::bit_cast<std::uint32_t>(f));
}

// Two floats in one step: their bits side by side.
inline std::uint64_t MixFloats(std::uint64_t h, float a, float b)
{
    return Mix(h, std::uint64_t{std::bit_cast<std::uint32_t>(a)} |
                      (std::uint64_t{std::bit_cast<std::uint32_t>(b)} << 32));
}

// Everything the rasterizer reads of a draw.
std::uint64_t HashOf(const DrawItem& item)
{
    std::uint64_t h = Mix(Mix(0x51ED270B27A5E3ull, reinterpret_cast<std::uintptr_t>(item.texture.get())),
                          item.texture != nullptr ? item.texture->Version() : 0);
    if (item.clip)
    {
        h = MixFloat(MixFloat(MixFloat(MixFloat(h, item.clip->x), item.clip->y), item.clip->width),
                     item.clip->height);
    }
    h = Mix(h, item.vertices.size());
    for (const Vertex& v : item.vertices)
    {
        h = MixFloats(h, v.position.x, v.position.y);
        h = MixFloats(h, v.uv[0].x, v.uv[0].y);
        h = MixFloats(MixFloats(h, v.color.r, v.color.g), v.color.b, v.color.a);
    }
    h = Mix(h, item.indices.size());
    for (std::size_t i = 0; i < item.indices.size(); i += 2)
    {
        const std::uint64_t pair =
            item.indices[i] | (i + 1 < item.indices.size() ? std::uint64_t{item.indices[i + 1]} << 32 : 0);
        h = Mix(h, pair);
    }
    return h;
}

}  // namespace

namespace
{

// One row of RGBA bytes, read as little-endian words (the window refuses a mirror elsewhere), into
// the mirror's words.
void MirrorRow(const CpuRasterBackend::Mirror& m, const std::uint32_t* __restrict from, std::uint8_t* row,
               int count)
{
    auto* __restrict to = reinterpret_cast<std::uint32_t*>(row);
    const int rs = m.rShift;
    const int gs = m.gShift;
    const int bs = m.bShift;
    const int as = m.aShift;
    const std::uint32_t aMask = m.aMask;
    const std::uint32_t keep = m.keep;
    for (int x = 0; x < count; ++x)
    {
        const std::uint32_t w = from[x];
        to[x] = (to[x] & keep) | ((w & 0xFFu) << rs) | (((w >> 8) & 0xFFu) << gs) |
                (((w >> 16) & 0xFFu) << bs) | (((w >> 24) << as) & aMask);
    }
}

}  // namespace

CpuRasterBackend::CpuRasterBackend() = default;
CpuRasterBackend::~CpuRasterBackend() = default;

void CpuRasterBackend::SetThreads(int threads)
{
    const int extra = std::max(threads, 1) - 1;
    if (extra == (workers_ != nullptr ? static_cast<int>(workers_->threads.size()) : 0))
    {
        return;
    }
    workers_.reset();
    if (extra > 0)
    {
        workers_ = std::make_unique<Workers>(extra);
    }
}

int CpuRasterBackend::Threads() const
{
    return 1 + (workers_ != nullptr ? static_cast<int>(workers_->threads.size()) : 0);
}

void CpuRasterBackend::Render(const DrawList& frame, int width, int height, Color clear)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != width_ || height != height_ || pixels_.empty())
    {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
        valid_ = false;
    }
    // A frame that draws several bands (as the last did, or drawn whole) shares them among the threads:
    // they wake while its draws are marked.
    if (workers_ != nullptr && (!valid_ || dirty_.size() > 1))
    {
        workers_->Alert();
    }
    const Colour8 c = ToColour8(clear);
    const std::uint32_t clearWord = Pack(c.r, c.g, c.b, c.a);

    // Which rows each draw can reach (its clip's, narrowed to its corners), and the draws of each band.
    const auto& items = frame.Items();
    const int bandCount = (height_ + kBandRows - 1) / kBandRows;
    std::vector<std::uint64_t> bands(static_cast<std::size_t>(bandCount), Mix(clearWord, 0xC1EA5ull));
    marks_.resize(items.size());
    corners_.clear();
    triangles_ = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const DrawItem& item = items[i];
        ItemMark& mark = marks_[i];
        mark = {};
        int rowBegin = 0;
        int rowEnd = height_;
        if (item.clip)
        {
            const Rect& r = *item.clip;
            const int x0 = std::max(0, ToPixel(std::floor(r.x)));
            const int x1 = std::min(width_, ToPixel(std::ceil(r.XMax())));
            rowBegin = std::max(0, ToPixel(std::floor(static_cast<float>(height_) - r.YMax())));
            rowEnd = std::min(height_, ToPixel(std::ceil(static_cast<float>(height_) - r.y)));
            if (x0 >= x1 || rowBegin >= rowEnd)
            {
                continue;  // draws nothing, as the whole pass would
            }
        }
        float top = 1e30f;
        float bottom = -1e30f;
        for (const Vertex& v : item.vertices)
        {
            const float y = static_cast<float>(height_) - v.position.y;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
        // A corner that is not a number leaves the whole clip to the rasterizer.
        if (std::isfinite(top) && std::isfinite(bottom))
        {
            rowBegin = std::max(rowBegin, ToPixel(std::floor(top) - 1.0f));
            rowEnd = std::min(rowEnd, ToPixel(std::ceil(bottom) + 1.0f));
        }
        const auto& v = item.vertices;
        for (std::size_t t = 0; t + 2 < item.indices.size(); t += 3)
        {
            if (item.indices[t] < v.size() && item.indices[t + 1] < v.size() &&
                item.indices[t + 2] < v.size())
            {
                ++triangles_;
            }
        }
        if (rowBegin >= rowEnd)
        {
            continue;
        }
        mark = {HashOf(item), rowBegin, rowEnd, corners_.size()};
        for (const Vertex& s : item.vertices)
        {
            const Colour8 c8 = ToColour8(s.color);
            corners_.push_back({s.position.x, static_cast<float>(height_) - s.position.y, s.uv[0].x,
                                s.uv[0].y, c8.r, c8.g, c8.b, c8.a});
        }
        for (int b = rowBegin / kBandRows; b <= (rowEnd - 1) / kBandRows; ++b)
        {
            bands[static_cast<std::size_t>(b)] = Mix(bands[static_cast<std::size_t>(b)], mark.hash);
        }
    }

    dirty_.clear();
    for (int b = 0; b < bandCount; ++b)
    {
        if (!valid_ || bands[static_cast<std::size_t>(b)] != bands_[static_cast<std::size_t>(b)])
        {
            dirty_.push_back(b);
        }
    }
    bands_ = std::move(bands);
    valid_ = true;
    held_.clear();
    for (const DrawItem& item : items)
    {
        if (item.texture != nullptr && (held_.empty() || held_.back() != item.texture))
        {
            held_.push_back(item.texture);
        }
    }

    if (workers_ != nullptr && dirty_.size() > 1)
    {
        const std::function<void(std::uint32_t)> work = [&](std::uint32_t k)
        { DrawBand(frame, dirty_[k], clearWord); };
        workers_->Run(work, static_cast<std::uint32_t>(dirty_.size()));
    }
    else
    {
        for (const int b : dirty_)
        {
            DrawBand(frame, b, clearWord);
        }
    }

    changed_.clear();
    for (const int b : dirty_)
    {
        const int begin = b * kBandRows;
        const int end = std::min(height_, begin + kBandRows);
        if (!changed_.empty() && changed_.back().end == begin)
        {
            changed_.back().end = end;
        }
        else
        {
            changed_.push_back({begin, end});
        }
    }
}

void CpuRasterBackend::DrawBand(const DrawList& frame, int band, std::uint32_t clearWord)
{
    const int begin = band * kBandRows;
    const int end = std::min(height_, begin + kBandRows);
    auto* words = reinterpret_cast<std::uint32_t*>(pixels_.data());
    std::fill(words + static_cast<std::size_t>(begin) * static_cast<std::size_t>(width_),
              words + static_cast<std::size_t>(end) * static_cast<std::size_t>(width_), clearWord);
    const auto& items = frame.Items();
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const ItemMark& mark = marks_[i];
        if (mark.rowBegin < end && begin < mark.rowEnd)
        {
            DrawOne(items[i], mark.firstCorner, std::max(begin, mark.rowBegin), std::min(end, mark.rowEnd));
        }
    }
    if (mirror_.pixels != nullptr)
    {
        for (int row = begin; row < end; ++row)
        {
            MirrorRow(mirror_, words + static_cast<std::size_t>(row) * static_cast<std::size_t>(width_),
                      mirror_.pixels + static_cast<std::ptrdiff_t>(row) * mirror_.pitch, width_);
        }
    }
}

void CpuRasterBackend::DrawOne(const DrawItem& item, std::size_t firstCorner, int rowBegin, int rowEnd)
{
    Clip clip{0, rowBegin, width_, rowEnd};
    if (item.clip)
    {
        // The clip is in pixels with y up; rows count down.
        const Rect& r = *item.clip;
        clip.x0 = std::max(0, ToPixel(std::floor(r.x)));
        clip.x1 = std::min(width_, ToPixel(std::ceil(r.XMax())));
    }
    if (clip.x0 >= clip.x1 || clip.y0 >= clip.y1)
    {
        return;
    }
    const Texture* texture = item.texture.get();
    Rasterizer raster(pixels_.data(), width_);
    const auto& v = item.vertices;
    const Corner* corners = corners_.data() + firstCorner;
    const auto point = [&](std::uint32_t i)
    {
        const Corner& s = corners[i];
        return Point{s.x, s.y, s.u, s.v, {s.r, s.g, s.b, s.a}};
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
