#pragma once

/// Easing curves over t in single precision, for moving floors, the dash, the disc's throw, the
/// battle clock's slow motion, camera moves and effects. t is not clamped; the tests of t against 0
/// and 1 are exact.
class Easing
{
public:
    static float SmoothInOut(float t);
    static float SmoothOutIn(float t);
    static float SubtleOutIn(float t);
    static float EaseIn(float t);
    static float EaseOut(float t);
    static float EaseInOut(float t);
    static float SineInOut(float t);
    static float CubicIn(float t);
    static float CubicOut(float t);
    static float CubicInOut(float t);
    static float QuartIn(float t);
    static float QuartOut(float t);
    /// The symmetric quartic: 8t⁴ below one half, 1 − 8(t − 1)⁴ from there.
    static float QuartInOut(float t);
    static float ExpoIn(float t);
    static float ExpoOut(float t);
    static float ExpoInOut(float t);
    static float CircIn(float t);
    static float CircOut(float t);
    static float CircInOut(float t);
    static float ElasticIn(float t);
    static float ElasticOut(float t);
    static float ElasticInOut(float t);
};
