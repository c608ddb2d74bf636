// SessionScript: the development host's player session, one step per line.
// Blank lines and text after '#' are ignored; a step is a name and its
// arguments separated by spaces. The steps and their arguments are listed in
// devhost/README.md; Parse checks every line before anything runs, so a bad
// script stops with "line N: reason" and the session never starts.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Mirelo::DevHost {

enum class StepKind {
    Start,             // start the module and wait until it reports ready
    Language,          // language CODE: the host's language (en, ar, th)
    TutorialFinished,  // tutorial-finished NAME [true|false]
    Tasks,             // tasks N [great G]: N new open tasks, the last G great
    Complete,          // complete N: the host completes its first N open tasks
    Sync,              // sync: the host's syncAll, waits until the sync is over
    Scene,             // scene Home|Island|History
    Screenshot,        // screenshot [NAME]
    Wait,              // wait 2s | wait 500ms | wait 10f
    BuyIsland,         // buy-island ID: the island's gem product is bought
    Answer,            // answer REQUEST ok|cancel|none: how the host answers that request
    Offline,           // offline on|off: server calls answer status 0
    Expect,            // expect FIELD VALUE: the saved user record has it
    ExpectError,       // expect-error TEXT: the module logs an error containing TEXT
    Back,              // back: the host's back key
    Outfits,           // outfits N [locked L]: the host's outfits 0 to N - 1, the last L locked
    TapBall,           // tap-ball N: a tap on the ball of the host's N-th open task
    DoubleTapBall,     // double-tap-ball N: a double tap on that ball
    PressMascot,       // press-mascot: a long press on the mascot
    Click,             // click NAME: a tap on the active button of that name
};

// What `expect` can check in the saved user record.
enum class ExpectField { Keys, Energy, Gems, CurrentIsland, UnlockedIslands };

struct Step {
    int line = 0;
    StepKind kind = StepKind::Start;
    std::string text;      // the line as written, trimmed
    int number = 0;        // tasks, complete, buy-island, scene (the scene number), expect,
                           // outfits, tap-ball and double-tap-ball
    int secondNumber = 0;  // tasks: great count; outfits: locked count
    double seconds = 0;    // wait in seconds; 0 when given in frames
    int frames = 0;        // wait in frames
    bool flag = true;      // tutorial-finished, offline
    std::string name;      // language, tutorial-finished, screenshot, answer (the request),
                           // expect-error (the text), click (the button)
    std::string answer;    // answer: ok, cancel or none
    ExpectField field = ExpectField::Keys;
    std::vector<int> numbers;  // expect unlocked
};

class ScriptError : public std::runtime_error {
  public:
    ScriptError(int line, const std::string& reason)
        : std::runtime_error("line " + std::to_string(line) + ": " + reason), line(line) {}
    const int line;
};

// Throws ScriptError for the first bad line.
std::vector<Step> ParseScript(std::string_view text);

// The built-in session run when no script is given.
std::string_view DefaultScript();

// The scene numbers the module knows: Home 0, Island 1, History 2.
const char* SceneName(int scene);

}  // namespace Mirelo::DevHost
