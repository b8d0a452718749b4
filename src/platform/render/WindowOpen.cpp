/*
 * Opens the desktop window and its OpenGL context in up to two tries. Window::Open first opens a
 * pair without multisampling, reads the renderer's name through it, and on a GPU tries again with
 * the wanted samples. The pair that remains goes to the new Window with the sample count SDL
 * reports. A failed first try shuts SDL video down again and returns null, while a failed second
 * one only costs the smoothing.
 */
#include "platform/render/Window.hpp"

#include <optional>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/render/GlDriverResidency.hpp"

namespace engine {
namespace {

void AskForContext(int multisamples) {
    // SDL keeps these attributes globally, so the second try has to start from the defaults again.
    // They are set before SDL_CreateWindow because the window's pixel format can depend on them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, multisamples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, multisamples);
}

struct OpenedContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int samples = 0;

    // The context goes before the window it was made for.
    void Close() {
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        window = nullptr;
        context = nullptr;
    }
};

std::optional<OpenedContext> OpenContext(const WindowSettings& settings, int samples,
                                         std::string& failure) {
    AskForContext(samples);
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings.size.x, settings.size.y, flags);
    if (window == nullptr) {
        failure = std::string("Cannot open the window: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        failure = std::string("Cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return std::nullopt;
    }
    OpenedContext opened{window, context, 0};
    // epoxy_gl_version() is ten times the major version plus the minor: ES 3.0 gives 30 and
    // passes, 2.1 gives 21 and is closed here.
    if (epoxy_gl_version() < 30) {
        failure = "The OpenGL context is version " + std::to_string(epoxy_gl_version()) +
                  "; the game needs 3.3 core or ES 3.0";
        opened.Close();
        return std::nullopt;
    }
    // The driver may grant another count than was asked for, so the current context is queried.
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &opened.samples);
    return opened;
}

// Software rasterisers (build machines, virtual desktops) pay many times over for multisampling:
// a 4x buffer made llvmpipe's frames ten times slower and its start 0.1 s longer.
bool IsSoftwareRenderer() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built.
    const std::string name = renderer != nullptr ? renderer : "";
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "SwiftShader"}) {
        if (name.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, DiagnosticSink sink) {
    sink = OrStderr(std::move(sink));
    KeepGlDriverLoaded();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        sink(DiagnosticLevel::Error, std::string("Cannot start SDL video: ") + SDL_GetError());
        return nullptr;
    }
    std::string failure;
    std::optional<OpenedContext> opened = OpenContext(settings, 0, failure);
    if (!opened) {
        sink(DiagnosticLevel::Error, failure);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Multisampling is a nicety for GPUs: asked for only once the renderer is known to be one,
    // and kept only when the driver grants it.
    if (settings.multisamples > 0 && !IsSoftwareRenderer()) {
        std::string refusal;
        if (std::optional<OpenedContext> smooth =
                OpenContext(settings, settings.multisamples, refusal)) {
            // The new context became current when it was created, so deleting the first one does
            // not disturb it.
            opened->Close();
            opened = smooth;
        } else {
            // The failed try may have left no context current, so the first one is made current
            // again before it is used.
            SDL_GL_MakeCurrent(opened->window, opened->context);
            sink(DiagnosticLevel::Info, "No multisampling: " + refusal);
        }
    }
    std::unique_ptr<Window> result(
        new Window(opened->window, opened->context, opened->samples, std::move(sink)));
    result->SetVsync(settings.vsync);
    return result;
}

}  // namespace engine
