#include "core/time/TimeUtility.h"

void TimeUtility::Bind(const dm::engine::platform::Clock* clock, std::function<double()> timeScale)
{
    clock_ = clock;
    timeScale_ = std::move(timeScale);
}

void TimeUtility::Update()
{
    if (clock_ == nullptr)
    {
        return;
    }
    const double scale = timeScale_ ? timeScale_() : 1.0;
    deltaTime_ = clock_->FrameDelta() * scale;
    realtime_ = clock_->RealTimeSinceStart();
}

void TimeUtility::Reset()
{
    clock_ = nullptr;
    timeScale_ = nullptr;
    deltaTime_ = 0.0;
    realtime_ = 0.0;
}
