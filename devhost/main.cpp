// The development host. For now it starts the engine's frame loop, runs a few
// frames of simulated time and prints what each frame did.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

int main(int argc, char** argv) {
    int frames = 10;
    double fps = 60.0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (arg == "--fps" && i + 1 < argc) fps = std::atof(argv[++i]);
        else {
            std::fprintf(stderr, "usage: devhost [--frames N] [--fps F]\n");
            return 2;
        }
    }
    if (frames <= 0 || fps <= 0) {
        std::fprintf(stderr, "devhost: --frames and --fps must be positive\n");
        return 2;
    }

    Engine::Log::SetConsoleEnabled(true);
    Engine::ManualClock clock;
    Engine::Runtime runtime(Engine::RuntimeOptions{.clock = &clock});
    auto& loop = runtime.loop();

    int fixedSteps = 0, updates = 0, posted = 0;
    auto fixed = loop.AddHook(Engine::Phase::FixedUpdate, [&] { ++fixedSteps; });
    auto update = loop.AddHook(Engine::Phase::Update, [&] {
        ++updates;
        loop.Post([&] { ++posted; });
    });

    std::printf("devhost: %d frames at %.1f fps, physics step %.3f s\n", frames, fps,
                loop.fixedDeltaTime());
    for (int i = 0; i < frames; ++i) {
        int before = fixedSteps;
        loop.Frame(1.0 / fps);
        std::printf("frame %lld: time %.4f s, %d physics step(s), %d posted job(s) run\n",
                    static_cast<long long>(loop.frameCount()), loop.time(), fixedSteps - before,
                    posted);
    }
    std::printf("devhost: done: %d updates, %d physics steps, %d posted jobs\n", updates, fixedSteps,
                posted);
    return updates == frames ? EXIT_SUCCESS : EXIT_FAILURE;
}
