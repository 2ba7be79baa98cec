/*
 * Draws one camera's view off screen on the CPU and stores it as a PNG. Printscreen checks the
 * camera and the size, collects and sorts the draw list, renders it and hands the target to
 * SaveRenderTextureToPNG, which can also be used alone with a target that is already drawn.
 */
#include "platform/core/PrintscreenHelper.h"

#include "engine/render/Camera.h"
#include "engine/render/CpuRasterBackend.h"
#include "engine/render/DrawList.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"

#include <system_error>

bool PrintscreenHelper::Printscreen(const std::filesystem::path& path, int width, int height)
{
    auto* camera = GetGameObject().GetComponent<dm::engine::render::Camera>();
    if (camera == nullptr)
    {
        BDebug::LogError("printscreen: " + GetGameObject().Name() + " has no camera");
        return false;
    }
    // Tested before any rendering, so a bad size never reaches the renderer or the raster target.
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
    {
        BDebug::LogError("printscreen: " + std::to_string(width) + " x " + std::to_string(height) +
                         " is no picture size");
        return false;
    }
    // A target of its own for this one picture; the camera's next frame sizes it to its screen again.
    dm::engine::render::DrawList frame;
    dm::engine::render::SceneRenderer().CollectCamera(GetWorld(), *camera, width, height,
                                                      dm::engine::render::RenderSettings{}, frame);
    // Sorting has to come between collecting and rendering, since Render takes the list as it
    // stands.
    frame.Sort();
    dm::engine::render::CpuRasterBackend target;
    target.Render(frame, width, height, camera->backgroundColor);
    return SaveRenderTextureToPNG(target, path);
}

bool PrintscreenHelper::SaveRenderTextureToPNG(const dm::engine::render::CpuRasterBackend& rt,
                                               const std::filesystem::path& path)
{
    std::error_code ec;
    // The error_code overload reports a failed lookup without throwing. A path that does not exist
    // yet passes the next test, so new files can be written. Links are followed: one that leads to
    // a folder is refused.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    {
        BDebug::LogError("printscreen: " + path.string() + " is not a file");
        return false;
    }
    std::string error;
    if (!rt.SavePng(path, error))
    {
        BDebug::LogError("printscreen: " + error);
        return false;
    }
    BDebug::Log("printscreen save to : " + path.string());
    return true;
}
