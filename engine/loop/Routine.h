#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace dm::engine::loop
{

class CoroutineRunner;

namespace detail
{

// A routine's frame memory: frames up to a size are kept on the calling thread's free lists when
// they end and serve the next frame of their size, so a task started again and again in play
// allocates only the first time.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;
/// Tops every kept size up to `perClass` frames on the calling thread.
void StockFrames(std::size_t perClass);

}  // namespace detail

/// What a suspended task waits for; the runner resumes it in the matching pass of the frame.
enum class WaitKind : std::uint8_t
{
    None,
    Frame,        ///< the next frame's coroutine pass
    EndOfFrame,   ///< the end-of-frame pass (this frame's, when asked before it)
    FixedStep,    ///< after the next fixed step's FixedUpdate
    Seconds,      ///< scaled time reached `until`
    RealSeconds,  ///< real time reached `until` (goes on at time scale 0)
    Until,        ///< `predicate` answers true, checked once a frame
};

/// The runner's record of one started task: the frame to resume and what it waits for.
struct TaskState
{
    CoroutineRunner* runner = nullptr;
    std::coroutine_handle<> root;  // owned
    std::coroutine_handle<> leaf;  // innermost suspended routine
    WaitKind wait = WaitKind::None;
    double until = 0.0;
    std::function<bool()> predicate;
    std::int64_t frameStamp = 0;  // frame in which the wait began
    std::uint64_t passStamp = 0;  // pass in which the wait began
    bool running = false;
    bool done = false;
    bool stopRequested = false;
    std::exception_ptr error;
};

/// A frame-stepped task: a C++20 coroutine that co_awaits the waits below or another Routine (which
/// then runs to its end first). It runs once a CoroutineRunner starts it (or a parent awaits it),
/// synchronously up to its first wait. Move-only; destroying it destroys the frame.
class [[nodiscard]] Routine
{
public:
    struct promise_type
    {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;  // the awaiting parent, when nested
        std::exception_ptr error;

        static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept
        {
            detail::FreeFrame(frame, size);
        }

        Routine get_return_object()
        {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Final
            {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept
                {
                    promise_type& p = h.promise();
                    if (p.continuation)
                    {
                        return p.continuation;
                    }
                    if (p.state != nullptr)
                    {
                        p.state->done = true;
                        p.state->error = p.error;
                    }
                    return std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o)
        {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Nesting: the child starts at once and the parent goes on when it ends (an exception in the
    /// child comes out of the co_await).
    struct ChildAwaiter
    {
        Handle child;
        bool await_ready() noexcept { return !child || child.done(); }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept
        {
            child.promise().state = parent.promise().state;
            child.promise().continuation = parent;
            return child;
        }
        void await_resume()
        {
            if (child && child.promise().error)
            {
                std::rethrow_exception(child.promise().error);
            }
        }
    };
    ChildAwaiter operator co_await() && noexcept { return ChildAwaiter{handle_}; }

    /// Hands the frame over (the runner takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset()
    {
        if (handle_)
        {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

namespace detail
{

// Records a wait on the task of the awaiting routine.
void BeginWait(TaskState& state, std::coroutine_handle<> leaf, WaitKind kind, double seconds,
               std::function<bool()> predicate);

struct WaitAwaiter
{
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> predicate;

    bool await_ready() const { return kind == WaitKind::Until && predicate && predicate(); }
    void await_suspend(Routine::Handle h)
    {
        BeginWait(*h.promise().state, h, kind, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

/// co_await WaitFrame(): resumes in the next frame, after the Update callbacks.
inline detail::WaitAwaiter WaitFrame()
{
    return {WaitKind::Frame, 0.0, {}};
}
/// co_await WaitEndOfFrame(): resumes at the end of this frame, after rendering.
inline detail::WaitAwaiter WaitEndOfFrame()
{
    return {WaitKind::EndOfFrame, 0.0, {}};
}
/// co_await WaitFixedStep(): resumes after the next fixed step's FixedUpdate.
inline detail::WaitAwaiter WaitFixedStep()
{
    return {WaitKind::FixedStep, 0.0, {}};
}
/// co_await WaitSeconds(s): resumes in the first frame at least `seconds` of scaled time later (never
/// in the frame it began).
inline detail::WaitAwaiter WaitSeconds(double seconds)
{
    return {WaitKind::Seconds, seconds, {}};
}
/// co_await WaitRealSeconds(s): as WaitSeconds, in real time (it ends at time scale 0 too).
inline detail::WaitAwaiter WaitRealSeconds(double seconds)
{
    return {WaitKind::RealSeconds, seconds, {}};
}
/// co_await WaitUntil(p): goes on at once if `p` holds, else checks it once a frame after the Update
/// callbacks.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> predicate)
{
    return {WaitKind::Until, 0.0, std::move(predicate)};
}

}  // namespace dm::engine::loop
