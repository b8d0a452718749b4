#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/diagnostics/DiagnosticSink.hpp"

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Pan Dash";
    glm::ivec2 size{540, 960};  // portrait, in screen coordinates
    bool vsync = true;
    int multisamples = 4;  // asked for on GPUs; none on software rasterisers or when refused
};

// The SDL window with its OpenGL 3.3 core context, current on the calling thread. It polls no
// events: the runtime does, and reads sizes from here.
class Window {
public:
    // nullptr, with an error naming the reason, when no window or GL 3.3 context can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, DiagnosticSink sink);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }
    // Framebuffer pixels: the viewport; larger than the window size on high-DPI screens.
    glm::ivec2 DrawableSize() const;
    // Screen coordinates, as SDL reports pointer positions.
    glm::ivec2 WindowSize() const;
    int Multisamples() const { return multisamples_; }

    // Whether the driver took the request (it may still present without waiting).
    bool SetVsync(bool on);
    bool VsyncAccepted() const { return vsyncAccepted_; }
    // The refresh rate of the window's display in Hz; 0 when SDL does not know it.
    int RefreshRate() const;
    // Between the window and the whole screen (at the desktop's own resolution, so no mode
    // switch); the new size reaches the game through the usual resize path.
    void ToggleFullScreen();
    bool FullScreen() const;
    void Swap();

private:
    Window(SDL_Window* window, void* context, int multisamples, DiagnosticSink sink);

    SDL_Window* window_;
    void* context_;
    int multisamples_;
    DiagnosticSink sink_;
    bool reportedVsync_ = false;
    bool vsyncAccepted_ = false;
};

}  // namespace engine
