// The development host: plays the Android host for the game module and runs
// a player session (the built-in one, or a script), printing a readable log
// of every host call, request and answer and a summary of the saved state.
//
//   devhost [--data DIR] [--script FILE] [--output DIR] [--fps N] [--content DIR]
//
// Exit status: 0 when the session reached its end; 1 when a step failed, a
// request never got its answer or the module logged an error; 2 for a bad
// command line or a bad script (nothing runs then).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "devhost/session.h"
#include "devhost/session_script.h"
#include "platform/engine/file_util.h"

#ifndef MIRELO_CONTENT_DIR
#define MIRELO_CONTENT_DIR "content"
#endif

namespace {

int Usage(const char* reason) {
    std::fprintf(stderr,
                 "devhost: %s\n"
                 "usage: devhost [--data DIR] [--script FILE] [--output DIR] [--fps N] "
                 "[--content DIR]\n",
                 reason);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace Mirelo::DevHost;
    SessionOptions options;
    options.contentFolder = MIRELO_CONTENT_DIR;
    std::string scriptFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> given;
        if (arg == "--help" || arg == "-h") {
            Usage("the development host");
            return 0;
        }
        if (arg != "--data" && arg != "--script" && arg != "--output" && arg != "--fps" &&
            arg != "--content")
            return Usage(("unknown option " + arg).c_str());
        given = value();
        if (!given) return Usage((arg + " needs a value").c_str());
        if (arg == "--data")
            options.dataFolder = *given;
        else if (arg == "--script")
            scriptFile = *given;
        else if (arg == "--output")
            options.outputFolder = *given;
        else if (arg == "--content")
            options.contentFolder = *given;
        else {
            char* end = nullptr;
            options.fps = std::strtod(given->c_str(), &end);
            if (!end || *end != '\0' || !(options.fps >= 1 && options.fps <= 1000))
                return Usage("--fps takes a number of frames per second from 1 to 1000");
        }
    }

    std::string scriptText(DefaultScript());
    std::string scriptName = "the default session";
    if (!scriptFile.empty()) {
        std::optional<std::string> text = Engine::ReadFileText(scriptFile);
        if (!text) {
            std::fprintf(stderr, "devhost: cannot read the script %s\n", scriptFile.c_str());
            return 2;
        }
        scriptText = std::move(*text);
        scriptName = scriptFile;
    }
    std::vector<Step> steps;
    try {
        steps = ParseScript(scriptText);
    } catch (const ScriptError& error) {
        std::fprintf(stderr, "devhost: %s: %s\n", scriptName.c_str(), error.what());
        return 2;
    }

    if (!std::filesystem::is_directory(options.contentFolder)) {
        std::fprintf(stderr, "devhost: no content folder at %s (use --content)\n",
                     options.contentFolder.c_str());
        return 2;
    }
    if (options.dataFolder.empty())
        options.dataFolder = Engine::MakeTempDirectory("mirelo-devhost");
    if (options.outputFolder.empty()) options.outputFolder = options.dataFolder + "/output";
    std::printf("devhost: %s, data folder %s, output %s, %g frames per second\n",
                scriptName.c_str(), options.dataFolder.c_str(), options.outputFolder.c_str(),
                options.fps);
    std::fflush(stdout);

    // The module's services live in the process-wide container until the
    // process ends, so the session is never torn down: the process ends here.
    auto* session = new Session(options);
    int status = session->Run(steps);
    if (status != 0) std::fprintf(stderr, "devhost: FAILED: %s\n", session->failure().c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}
