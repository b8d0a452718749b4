// A bare SDL2 + OpenGL 3.3 program: opens a window like the game's, clears and presents. Run
// with the game's switches (--frames N, --no-vsync, --window WxH, --stats) so both are measured
// the same way, side by side; --seconds S runs for that long instead of a number of frames.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Taken before anything else, so the first-frame time includes argument parsing, SDL start-up
    // and the creation of window and context.
    const auto launched = std::chrono::steady_clock::now();
    double firstFrameSeconds = 0.0;
    long frames = 1;
    double seconds = 0.0;
    bool vsync = true;
    bool stats = false;
    int width = 540;
    int height = 960;
    for (int i = 1; i < argc; ++i) {
        // A switch that takes a value matches only if another argument follows, and ++i consumes
        // it. A trailing "--frames" is ignored, as are unknown switches.
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            // strtol yields 0 for text that is not a number, and the clamp turns that into a
            // single frame.
            frames = std::max(1L, std::strtol(argv[++i], nullptr, 10));
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::strtod(argv[++i], nullptr);
        } else if (std::strcmp(argv[i], "--no-vsync") == 0) {
            vsync = false;
        } else if (std::strcmp(argv[i], "--stats") == 0) {
            stats = true;
        } else if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc) {
            // Fields are filled from left to right, so "800x600" sets both, while "800" sets the
            // width and leaves the height at 960.
            std::sscanf(argv[++i], "%dx%d", &width, &height);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes shape the window's pixel format as well as the context, so they must be set
    // before the window is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // Skipping the context when there is no window lets the one check below cover both failures,
    // with SDL's message still describing the one that happened.
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "window: %s\n", SDL_GetError());
        return 1;
    }
    // Acts on the current context, which SDL_GL_CreateContext has just set.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    std::vector<double> times;
    Uint64 last = SDL_GetPerformanceCounter();
    bool running = true;
    const Uint64 start = last;
    // A positive --seconds overrides the frame count. Its clock starts after set-up, so a slow
    // launch does not shorten the run.
    const auto more = [&](long frame) {
        if (seconds > 0.0) {
            return static_cast<double>(SDL_GetPerformanceCounter() - start) / frequency < seconds;
        }
        return frame < frames;
    };
    for (long frame = 0; more(frame) && running; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            // Once false, running stays false whatever events follow. The frame in progress is
            // still drawn and presented, and the loop ends at its next check.
            running = running && event.type != SDL_QUIT;
        }
        int w = 0;
        int h = 0;
        // Asked every frame because the window can be resized, and on high-DPI displays the
        // drawable has more pixels than the window size suggests.
        SDL_GL_GetDrawableSize(window, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.55F, 0.80F, 0.95F, 1.0F);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame carries start-up cost and is reported separately, so N frames give N - 1
        // intervals and a single frame gives no mean or p99.
        if (frame == 0) {
            firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
        } else {
            times.push_back(static_cast<double>(now - last) / frequency);
        }
        last = now;
    }
    if (stats) {
        std::printf("first frame %.1f ms after start", firstFrameSeconds * 1000.0);
    }
    if (stats && !times.empty()) {
        double total = 0.0;
        for (double t : times) {
            total += t;
        }
        std::sort(times.begin(), times.end());
        // Nearest-rank percentile, the ceiling of 0.99 n in integers: 200 intervals give 19899 /
        // 100 = 198, the 198th smallest, at index 197.
        const std::size_t rank = (times.size() * 99 + 99) / 100;
        std::printf("; frames %zu, frame time mean %.3f ms, p99 %.3f ms", times.size(),
                    total * 1000.0 / static_cast<double>(times.size()),
                    times[std::max<std::size_t>(rank, 1) - 1] * 1000.0);
    }
    if (stats) {
        // An absolute reading of the steady clock, not a span since launch, taken before teardown
        // so that the time to shut down can be worked out from a later reading of the same clock.
        const double quit = std::chrono::duration<double, std::milli>(
                                std::chrono::steady_clock::now().time_since_epoch())
                                .count();
        std::printf("; quit requested at %.3f ms\n", quit);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
