#pragma once

#include "core/pools/Singleton.h"

#include <functional>
#include <memory>

namespace Quillmere::UI
{

class ILLoadingUI;

/// Starts and ends the loading window. Every EndLoading callback runs: when the window is open it runs
/// as the bar reaches 100 %, otherwise at once. Main thread.
class LoadingManager : public Singleton<LoadingManager>, public std::enable_shared_from_this<LoadingManager>
{
public:
    /// The loading window on the top-dialog layer Loading, kept while hidden.
    void StartLoading();
    void EndLoading(std::function<void()> callback = {});
    bool IsShow() const { return isShow; }
    std::shared_ptr<ILLoadingUI> Window() const { return loadingWindow.lock(); }

    /// The one instance, made on first use.
    static std::shared_ptr<LoadingManager> Instance() { return instance(); }

private:
    std::weak_ptr<ILLoadingUI> loadingWindow;
    /// The window an end let run out: a new start reclaims it.
    std::weak_ptr<ILLoadingUI> closing_;
    bool isShow = false;
};

}  // namespace Quillmere::UI
