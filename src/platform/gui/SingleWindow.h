#pragma once

namespace platform {

// The slot of a window class of which at most one window is open at a time: the window is made
// on first use and let go when it has ended, so that the next use makes a fresh one. The window
// lets go itself (release) in its destructor, and in its closing where closing ends it before
// it is deleted.
template <class Window> class SingleWindow
{
public:
    // The open window, or nullptr.
    static Window *open() { return s_window; }
    // The open window, or the one make() returns, which becomes the open one.
    template <class Make> static Window &openOr(Make make)
    {
        if (!s_window)
            s_window = make();
        return *s_window;
    }
    static void release(const Window *window)
    {
        if (s_window == window)
            s_window = nullptr;
    }

private:
    static inline Window *s_window = nullptr;
};

} // namespace platform
