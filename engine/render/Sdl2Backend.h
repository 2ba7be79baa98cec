#pragma once

#include "engine/render/RenderBackend.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace dm::engine::render
{

struct SdlLibrary;

/// Draws frames with SDL_RenderGeometry. By default into a software surface: no display, no GPU, the
/// same pixels every run. OpenWindow switches to a window when a display is there. SDL is loaded by the
/// first back end made; without it nothing is drawn and OpenWindow and SavePng say why.
class Sdl2Backend final : public IRenderBackend
{
public:
    Sdl2Backend();
    ~Sdl2Backend() override;
    Sdl2Backend(const Sdl2Backend&) = delete;
    Sdl2Backend& operator=(const Sdl2Backend&) = delete;

    void Render(const DrawList& frame, int width, int height, Color clear) override;

    /// False (and `error` set) when there is no display; the surface stays in use.
    bool OpenWindow(const std::string& title, int width, int height, std::string& error);
    /// The last frame as PNG. False (and `error` naming the file) when it cannot be written or no frame
    /// was drawn.
    bool SavePng(const std::filesystem::path& path, std::string& error) const;
    /// 0xRRGGBBAA of the last frame at (x, y) from the top-left; 0 outside it.
    std::uint32_t PixelAt(int x, int y) const;
    int Width() const;
    int Height() const;
    /// The software surface of the last frame; null before one, or while drawing into a window.
    const SDL_Surface* Surface() const { return window_ == nullptr ? surface_ : nullptr; }

private:
    struct CachedTexture
    {
        std::weak_ptr<Texture> source;
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };

    void ResizeSurface(int width, int height);
    SDL_Texture* Upload(const std::shared_ptr<Texture>& texture);
    void DropTextures();
    bool DrawAsBlits(const DrawItem& item, SDL_Texture* texture, int height);

    // Null when SDL could not be loaded: nothing is drawn, and the calls that report say why.
    const SdlLibrary* sdl_ = nullptr;
    std::string sdlError_;
    SDL_Surface* surface_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<const Texture*, CachedTexture> textures_;
};

}  // namespace dm::engine::render
