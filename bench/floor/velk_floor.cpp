// The floor the game's figures are compared with: the least an SDL2 program can do to show a
// picture. A software-renderer window draws one textured frame, says when it was shown, then
// sleeps in SDL_WaitEvent until it is closed or signalled. Built for the browser too (web/): there
// it returns after the frame, and the page keeps showing it.
// Usage: velk_floor [--size WxH]
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// Milliseconds since the kernel started this process (field 22 of /proc/self/stat), as the game
// measures its own first frame.
double MillisecondsSinceStart() {
#ifdef __EMSCRIPTEN__
    // Since the page began to load.
    return emscripten_get_now();
#else
    std::ifstream in("/proc/self/stat");
    std::string line;
    if (!std::getline(in, line)) return -1;
    const auto close = line.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(line.substr(close + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        if (!(rest >> field)) return -1;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return (now.tv_sec + now.tv_nsec / 1e9 - std::strtod(field.c_str(), nullptr) / sysconf(_SC_CLK_TCK)) * 1000.0;
#endif
}

} // namespace

int main(int argc, char** argv) {
    int w = 1280, h = 720;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--size") == 0 && std::sscanf(argv[i + 1], "%dx%d", &w, &h) != 2) {
            std::fprintf(stderr, "velk_floor: --size WxH\n");
            return 2;
        }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "velk_floor: %s\n", SDL_GetError());
        return 1;
    }
    // Presenting the software renderer's surface without SDL loading GL for it, as the game does.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    SDL_Window* window =
        SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "velk_floor: %s\n", SDL_GetError());
        return 1;
    }
    // A small checked picture stretched over the window: one texture upload, one scaled copy.
    SDL_Surface* pattern = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            static_cast<Uint32*>(pattern->pixels)[y * pattern->pitch / 4 + x] =
                ((x / 8 + y / 8) % 2) ? 0xff305070u : 0xffd0c0a0u;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pattern);
    SDL_FreeSurface(pattern);
    SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::fprintf(stderr, "[info] Screen: first frame shown %ld ms after start\n",
                 std::lround(MillisecondsSinceStart()));
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({ console.log('velk: first frame after ' + Math.round(performance.now()) + ' ms'); });
    // clang-format on
    return 0;
#endif
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
