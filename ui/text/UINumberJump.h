#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include "ui/text/TextRe.h"

#include <string>

/// Counts a label from one value to another in a few visible steps (at most one every 0.05 s of game
/// time), between a prefix and a suffix.
class UINumberJump : public dm::engine::scene::Component
{
public:
    static constexpr float kStepSeconds = 0.05f;

    dm::engine::scene::Ref<TextRe> label;
    bool isEnd = true;
    float jumpTimes = 7.0f;
    float delta = 0.0f;
    float time = 0.0f;
    float result = 0.0f;
    float start = 0.0f;
    float end = 0.0f;
    std::string _pre;
    std::string _suf;

    void Jump(int start, int end, const std::string& pre, const std::string& suf);
    /// Shows pre + txt + suf without localisation; a count in progress goes on.
    void SetText(const std::string& txt, const std::string& pre, const std::string& suf);
    void Stop();
    void Clear();
    float getDelta() const;
    /// One frame of counting, `frameTime` seconds of game time.
    void Step(float frameTime);

protected:
    void Awake() override;
    void Update() override;

private:
    TextRe& Label();
};
