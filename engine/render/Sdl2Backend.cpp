/*
 * Draws sorted frames through SDL, into a software surface or, after OpenWindow, into a window.
 * Render makes sure a target exists, then goes through the items in order: it sets the clip,
 * uploads the texture if needed, and draws the item as plain copies when DrawAsBlits accepts it or
 * as triangles otherwise. Textures are cached and belong to the current SDL renderer, so they are
 * dropped before that renderer is replaced or destroyed. SavePng and PixelAt read the software
 * surface after a frame.
 */
#include "engine/render/Sdl2Backend.h"

#include "engine/render/SdlLibrary.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace dm::engine::render
{

namespace
{

// Clamps first, so out-of-range colours saturate instead of wrapping: 1.2 gives 255, and 0.5 gives
// 127.5, rounded to 128.
std::uint8_t ToByte(float v)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Sdl2Backend::Sdl2Backend() : sdl_(SdlLibrary::Get(sdlError_)) {}

// Goes from dependent to owner: textures belong to the renderer, and the renderer draws into the
// surface or window. When SDL did not load, all these pointers are null and the cache is empty, so
// sdl_ is not touched.
Sdl2Backend::~Sdl2Backend()
{
    DropTextures();
    if (renderer_ != nullptr)
    {
        sdl_->SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr)
    {
        sdl_->SDL_FreeSurface(surface_);
    }
    if (window_ != nullptr)
    {
        sdl_->SDL_DestroyWindow(window_);
        // Pairs with the SDL_InitSubSystem call of the OpenWindow that succeeded.
        sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void Sdl2Backend::DropTextures()
{
    for (auto& [key, cached] : textures_)
    {
        sdl_->SDL_DestroyTexture(cached.texture);
    }
    textures_.clear();
}

// Does nothing while the size still matches, or once a window is the target. Otherwise the
// renderer is rebuilt along with the surface, since a software renderer is tied to the surface it
// was made for. If either creation fails, renderer_ stays null and Render draws nothing.
void Sdl2Backend::ResizeSurface(int width, int height)
{
    if (sdl_ == nullptr || window_ != nullptr ||
        (surface_ != nullptr && surface_->w == width && surface_->h == height))
    {
        return;
    }
    DropTextures();
    if (renderer_ != nullptr)
    {
        sdl_->SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr)
    {
        sdl_->SDL_FreeSurface(surface_);
    }
    // The size is raised to at least 1x1, so a zero-sized target still gets a surface. RGBA32
    // means bytes in the order R, G, B, A on any machine, which PixelAt relies on.
    surface_ = sdl_->SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                    SDL_PIXELFORMAT_RGBA32);
    if (surface_ != nullptr)
    {
        renderer_ = sdl_->SDL_CreateSoftwareRenderer(surface_);
    }
}

// Builds the window and its renderer in locals and replaces the members only when both exist, so a
// failure leaves the surface drawing as before.
bool Sdl2Backend::OpenWindow(const std::string& title, int width, int height, std::string& error)
{
    if (sdl_ == nullptr)
    {
        error = "no display: " + sdlError_;
        return false;
    }
    if (sdl_->SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        error = std::string("no display: ") + sdl_->SDL_GetError();
        return false;
    }
    SDL_Window* window = sdl_->SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                width, height, 0);
    SDL_Renderer* renderer = window != nullptr ? sdl_->SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (renderer == nullptr)
    {
        // The message is read before the cleanup, because later SDL calls may replace it.
        error = std::string("cannot open a window: ") + sdl_->SDL_GetError();
        if (window != nullptr)
        {
            sdl_->SDL_DestroyWindow(window);
        }
        sdl_->SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    // Cached textures cannot be used with another renderer; they go while the old one still exists
    // and are uploaded again on demand.
    DropTextures();
    if (renderer_ != nullptr)
    {
        sdl_->SDL_DestroyRenderer(renderer_);
    }
    window_ = window;
    renderer_ = renderer;
    return true;
}

// Returns the SDL copy of a texture, uploading only when the object or its version has changed.
// Null means that SDL could not create one; the next call tries again.
SDL_Texture* Sdl2Backend::Upload(const std::shared_ptr<Texture>& texture)
{
    CachedTexture& c = textures_[texture.get()];
    // The key is a bare address, which a new Texture may reuse after the old one is freed.
    // Comparing the locked weak pointer tells the two apart, and holding it weakly does not keep
    // the source alive.
    if (c.texture != nullptr && c.source.lock() == texture && c.version == texture->Version())
    {
        return c.texture;
    }
    if (c.texture == nullptr || c.source.lock() != texture)
    {
        if (c.texture != nullptr)
        {
            sdl_->SDL_DestroyTexture(c.texture);
        }
        c.texture = sdl_->SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            texture->Width(), texture->Height());
        if (c.texture == nullptr)
        {
            return nullptr;
        }
        sdl_->SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
    }
    // A new version of the same object lands here directly and rewrites the pixels of the existing
    // SDL texture. The pitch is four bytes per pixel.
    sdl_->SDL_UpdateTexture(c.texture, nullptr, texture->Pixels().data(), texture->Width() * 4);
    c.source = texture;
    c.version = texture->Version();
    return c.texture;
}

// Checks every quad before drawing any, so false means that nothing was drawn and the caller can
// send the whole item as triangles.
bool Sdl2Backend::DrawAsBlits(const DrawItem& item, SDL_Texture* texture, int height)
{
    // Most UI draws are axis-aligned quads of one colour each (images, slices, glyphs); the software
    // renderer blits those far faster than it fills triangles. Anything else takes the geometry path.
    const auto& v = item.vertices;
    const auto& ix = item.indices;
    // Four vertices and six indices per quad: 12 indices need exactly 8 vertices.
    if (texture == nullptr || ix.size() % 6 != 0 || ix.size() / 6 * 4 != v.size())
    {
        return false;
    }
    for (std::size_t q = 0; q < ix.size(); q += 6)
    {
        auto b = static_cast<std::uint32_t>(q / 6 * 4);
        // Each quad must be indexed 0, 1, 2, 2, 3, 0 from its first vertex, so that vertices 0 and
        // 2 are opposite corners.
        if (ix[q] != b || ix[q + 1] != b + 1 || ix[q + 2] != b + 2 || ix[q + 3] != b + 2 ||
            ix[q + 4] != b + 3 || ix[q + 5] != b)
        {
            return false;
        }
        const Vertex& a = v[b];
        const Vertex& c = v[b + 2];
        // Vertex 0 must be the bottom-left corner and vertex 2 the top-right, in one colour.
        // Texture v runs down while screen y runs up, so the bottom corner carries the larger v;
        // mirrored quads go to the geometry path.
        if (v[b + 1].position.x != a.position.x || v[b + 1].position.y != c.position.y ||
            v[b + 3].position.x != c.position.x || v[b + 3].position.y != a.position.y ||
            !(a.color == c.color) || !(v[b + 1].color == a.color) || !(v[b + 3].color == a.color) ||
            a.position.x > c.position.x || a.position.y > c.position.y || a.uv[0].x > c.uv[0].x ||
            a.uv[0].y < c.uv[0].y || v[b + 1].uv[0].x != a.uv[0].x || v[b + 1].uv[0].y != c.uv[0].y)
        {
            return false;
        }
    }
    int tw = 0;
    int th = 0;
    sdl_->SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    for (std::size_t b = 0; b < v.size(); b += 4)
    {
        const Vertex& a = v[b];
        const Vertex& c = v[b + 2];
        // SDL wants the top edge measured from the top: at height 600, a quad from y 100 to 150
        // starts at 450 and is 50 high.
        SDL_FRect dst{a.position.x, static_cast<float>(height) - c.position.y, c.position.x - a.position.x,
                      c.position.y - a.position.y};
        // Converts uv to whole texels: u from 0.25 to 0.5 on a texture 64 wide gives x 16 and
        // width 16.
        SDL_Rect src{static_cast<int>(std::lround(a.uv[0].x * static_cast<float>(tw))),
                     static_cast<int>(std::lround(c.uv[0].y * static_cast<float>(th))),
                     static_cast<int>(std::lround((c.uv[0].x - a.uv[0].x) * static_cast<float>(tw))),
                     static_cast<int>(std::lround((a.uv[0].y - c.uv[0].y) * static_cast<float>(th)))};
        // A share of a small texture (a part-filled bar over the 1x1 white) can round to no texel: it
        // still shows the texel it lies in.
        if (src.w <= 0 && c.uv[0].x > a.uv[0].x)
        {
            // Floor replaces the rounded start, which may lie past the edge: u from 0.6 to 0.9 on
            // one texel rounds to x 1 and width 0, and becomes x 0 and width 1.
            src.x = std::min(static_cast<int>(std::floor(a.uv[0].x * static_cast<float>(tw))), tw - 1);
            src.w = 1;
        }
        if (src.h <= 0 && a.uv[0].y > c.uv[0].y)
        {
            src.y = std::min(static_cast<int>(std::floor(c.uv[0].y * static_cast<float>(th))), th - 1);
            src.h = 1;
        }
        if (src.w <= 0 || src.h <= 0 || dst.w <= 0.0f || dst.h <= 0.0f)
        {
            continue;
        }
        sdl_->SDL_SetTextureColorMod(texture, ToByte(a.color.r), ToByte(a.color.g), ToByte(a.color.b));
        sdl_->SDL_SetTextureAlphaMod(texture, ToByte(a.color.a));
        sdl_->SDL_RenderCopyF(renderer_, texture, &src, &dst);
    }
    // The tint stays set on the cached texture, so it goes back to neutral before the next use.
    sdl_->SDL_SetTextureColorMod(texture, 255, 255, 255);
    sdl_->SDL_SetTextureAlphaMod(texture, 255);
    return true;
}

void Sdl2Backend::Render(const DrawList& frame, int width, int height, Color clear)
{
    ResizeSurface(width, height);
    if (renderer_ == nullptr)
    {
        return;
    }
    sdl_->SDL_RenderSetClipRect(renderer_, nullptr);
    sdl_->SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b),
                                 ToByte(clear.a));
    sdl_->SDL_RenderClear(renderer_);
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (const DrawItem& item : frame.Items())
    {
        if (item.vertices.empty() || item.indices.empty())
        {
            continue;
        }
        if (item.clip)
        {
            // Screen y runs up; SDL's runs down.
            SDL_Rect r{static_cast<int>(std::floor(item.clip->x)),
                       static_cast<int>(std::floor(static_cast<float>(height) - item.clip->YMax())),
                       static_cast<int>(std::ceil(item.clip->width)),
                       static_cast<int>(std::ceil(item.clip->height))};
            // An empty clip hides the item entirely, so it is skipped before any upload.
            if (r.w <= 0 || r.h <= 0)
            {
                continue;
            }
            sdl_->SDL_RenderSetClipRect(renderer_, &r);
        }
        else
        {
            // SDL keeps the last clip, so an item without one must clear what an earlier item set.
            sdl_->SDL_RenderSetClipRect(renderer_, nullptr);
        }
        // Without a texture, or when the upload fails, DrawAsBlits declines and the triangles are
        // drawn in their vertex colours alone.
        SDL_Texture* texture = item.texture ? Upload(item.texture) : nullptr;
        if (DrawAsBlits(item, texture, height))
        {
            continue;
        }
        vertices.clear();
        indices.clear();
        for (const Vertex& v : item.vertices)
        {
            SDL_Vertex s;
            s.position = {v.position.x, static_cast<float>(height) - v.position.y};
            s.color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
            s.tex_coord = {v.uv[0].x, v.uv[0].y};
            vertices.push_back(s);
        }
        for (std::uint32_t i : item.indices)
        {
            if (i < item.vertices.size())
            {
                indices.push_back(static_cast<int>(i));
            }
        }
        // SDL_RenderGeometry takes whole triangles only, so a remainder is cut: 8 indices become
        // 6.
        indices.resize(indices.size() / 3 * 3);
        sdl_->SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                                 indices.data(), static_cast<int>(indices.size()));
    }
    sdl_->SDL_RenderSetClipRect(renderer_, nullptr);
    // Presenting also flushes the draws SDL has queued, so the surface holds the complete frame
    // from here on.
    sdl_->SDL_RenderPresent(renderer_);
}

bool Sdl2Backend::SavePng(const std::filesystem::path& path, std::string& error) const
{
    // A surface may outlive the switch to a window but no longer receives frames, so it is not
    // saved then. This check also covers SDL not being loaded, as no surface exists in that case.
    if (surface_ == nullptr || window_ != nullptr)
    {
        error = path.string() + ": no frame drawn to save" + (sdl_ == nullptr ? " (" + sdlError_ + ")" : "");
        return false;
    }
    if (sdl_->IMG_SavePNG(surface_, path.string().c_str()) != 0)
    {
        error = path.string() + ": cannot write PNG: " + sdl_->SDL_GetError();
        return false;
    }
    return true;
}

std::uint32_t Sdl2Backend::PixelAt(int x, int y) const
{
    if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h)
    {
        return 0;
    }
    // Rows are stepped by pitch, in bytes, because SDL may pad them beyond four bytes per pixel.
    const auto* row =
        static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 4;
    // The first byte goes to the top, whatever the machine's byte order: opaque red, bytes 255, 0,
    // 0, 255, gives 0xFF0000FF.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Reports the software surface, not a window; 0 when no surface has been made.
int Sdl2Backend::Width() const
{
    return surface_ != nullptr ? surface_->w : 0;
}
int Sdl2Backend::Height() const
{
    return surface_ != nullptr ? surface_->h : 0;
}

}  // namespace dm::engine::render
