#include "platform/render/Window.hpp"

#include <string>

#include <SDL.h>

namespace engine {

// In the browser the window is the page's canvas and its context is WebGL 2 (OpenGL ES 3.0).
// The page sizes the canvas; a resizable window follows it. Frames are paced by the browser,
// so there is no swap interval to set.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings, DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sink(DiagnosticLevel::Error, std::string("Cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    // The page made the canvas's context already with these attributes (web/index.html), and
    // the browser hands that one back: a change here goes there too.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The browser's antialiasing is one switch; the browser decides what the device can afford.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, settings.multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, settings.multisamples);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.size.x, settings.size.y, flags);
    if (window == nullptr) {
        sink(DiagnosticLevel::Error, std::string("Cannot open the canvas: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        sink(DiagnosticLevel::Error,
             std::string("Cannot create a WebGL 2 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    int samples = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples);
    return std::unique_ptr<Window>(new Window(window, context, samples, std::move(sink)));
}

}  // namespace engine
