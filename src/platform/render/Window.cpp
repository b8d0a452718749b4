/*
 * Wraps an SDL window and its GL context, which it owns from construction to destruction. Sizes,
 * refresh rate and full-screen state are asked of SDL on each call, so they cannot go stale; only
 * the vsync outcome is kept.
 */
#include "platform/render/Window.hpp"

#include <string>

#include <SDL.h>

namespace engine {

Window::Window(SDL_Window* window, void* context, int multisamples, DiagnosticSink sink)
    : window_(window), context_(context), multisamples_(multisamples), sink_(std::move(sink)) {}

// The context goes before its window, and the video subsystem they both need goes last.
Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::DrawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::WindowSize() const {
    glm::ivec2 size{0};
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

bool Window::SetVsync(bool on) {
    const bool accepted = SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
    // A refusal is logged once per window, however often it is repeated.
    if (!accepted && !reportedVsync_) {
        reportedVsync_ = true;
        sink_(DiagnosticLevel::Info, std::string("Vsync ") + (on ? "on" : "off") +
                                         " is not supported here: " + SDL_GetError());
    }
    // True only while vsync is on: successfully turning it off returns true but leaves this false.
    vsyncAccepted_ = on && accepted;
    return accepted;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

bool Window::FullScreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so both full-screen kinds match.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Window::ToggleFullScreen() {
    const bool wanted = !FullScreen();
    if (SDL_SetWindowFullscreen(window_, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        sink_(DiagnosticLevel::Warning, std::string("window: cannot switch full screen ") +
                                            (wanted ? "on" : "off") + ": " + SDL_GetError());
        return;
    }
    sink_(DiagnosticLevel::Info, std::string("window: full screen ") + (wanted ? "on" : "off"));
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace engine
