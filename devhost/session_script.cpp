/*
 * Turns script text into a list of checked steps. ParseScript cuts the text into lines and hands
 * each one that still holds text to ParseLine, which picks the step by its first word and fills in
 * the fields that step uses; ParseWait and ParseExpect handle the two steps with a grammar of
 * their own. LineParser carries the line number along with the words, so a check that fails
 * through it throws a ScriptError naming that line. The first such error ends the parse, and no
 * steps are returned.
 */
#include "devhost/session_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace Mirelo::DevHost {

namespace {

// The expected values rest on five energy making one key. From 99 keys and 4 energy, one task
// gives 5, so 100 keys and 0 left; four more give 4; the great task adds 2, and 6 makes key 101
// with 1 left. The completions add up to 1 + 4 + 1 = 6, so the great task, the last of the six,
// comes up in the final one. Changing a complete count shifts the expects after it, up to the
// sync.
constexpr std::string_view kDefaultScript = R"(# The development host's default session.
start                    # a fresh data folder: the start-up sync brings the server's 99 keys, 4 energy
tutorial-finished Tutorial_1
tasks 6 great 1          # the sixth task is a great one
complete 1               # 4 + 1 energy: a key
expect keys 100
expect energy 0
complete 4
expect energy 4
complete 1               # the great task: 4 + 2 energy, another key
expect keys 101
expect energy 1
sync                     # the server's record replaces the local one
expect keys 99
expect gems 9999
expect unlocked 1
scene Island
screenshot
scene History
screenshot
back                     # History goes back to Home
screenshot
scene Home               # already shown: the module keeps it
wait 1s
)";

std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::istringstream in{std::string(line)};
    std::string word;
    while (in >> word)
        words.push_back(word);
    return words;
}

// The result is a view into the caller's text and must not outlive it. Dropping '\r' lets a script
// with Windows line ends parse like any other.
std::string_view Trim(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

// True only when the whole text is one decimal number that fits an int. The end is compared too,
// so "12x" is refused, as are an empty text, a leading '+' and a number out of range. A minus sign
// is accepted, so callers that need a lower bound must check it themselves.
bool ParseInt(std::string_view text, int& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// The words of one line, with its line number for errors. Word 0 is the step's name, so arguments
// start at index 1 and Count leaves the name out; the list must hold at least that one word, or
// the subtraction wraps round.
class LineParser {
  public:
    LineParser(int line, std::vector<std::string> words) : _line(line), _words(std::move(words)) {}

    [[noreturn]] void Fail(const std::string& reason) const { throw ScriptError(_line, reason); }

    void Arguments(size_t least, size_t most, const char* usage) const {
        size_t count = _words.size() - 1;
        if (count < least || count > most) Fail("usage: " + std::string(usage));
    }

    const std::string& Word(size_t index) const { return _words.at(index); }
    size_t Count() const { return _words.size() - 1; }

    int Number(size_t index, int least, const char* what) const {
        int value = 0;
        if (!ParseInt(Word(index), value))
            Fail(std::string(what) + " \"" + Word(index) + "\" is not a whole number");
        if (value < least) Fail(std::string(what) + " must be at least " + std::to_string(least));
        return value;
    }

    bool OnOff(size_t index, const char* on, const char* off) const {
        if (Word(index) == on) return true;
        if (Word(index) == off) return false;
        Fail("expected " + std::string(on) + " or " + off + ", not \"" + Word(index) + "\"");
    }

  private:
    int _line;
    std::vector<std::string> _words;
};

void ParseWait(const LineParser& p, Step& step) {
    p.Arguments(1, 1, "wait <seconds>s | <milliseconds>ms | <frames>f");
    const std::string& text = p.Word(1);
    // Splits at the first character that is neither a digit nor a dot: "1.5s" gives "1.5" and "s".
    // A split at 0 means there is no number, which also turns away "-2s"; no split means the unit
    // is missing.
    auto split = text.find_first_not_of("0123456789.");
    if (split == 0 || split == std::string::npos)
        p.Fail("wait needs a number with a unit (s, ms or f), not \"" + text + "\"");
    std::string number = text.substr(0, split);
    std::string unit = text.substr(split);
    double value = 0;
    // A run of digits and dots may still not be one number: for "1.2.3s" the conversion stops
    // after "1.2", and the end check refuses the rest.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        p.Fail("wait: \"" + number + "\" is not a number");
    if (unit == "s") {
        step.seconds = value;
    } else if (unit == "ms") {
        step.seconds = value / 1000.0;
    } else if (unit == "f") {
        if (value != std::floor(value)) p.Fail("wait: frames must be a whole number");
        step.frames = static_cast<int>(value);
    } else {
        p.Fail("wait: unknown unit \"" + unit + "\" (s, ms or f)");
    }
    if (step.seconds > 3600 || step.frames > 1000000)
        p.Fail("wait: at most an hour of simulated time");
}

void ParseExpect(const LineParser& p, Step& step) {
    p.Arguments(2, 2, "expect keys|energy|gems|current-island|unlocked <value>");
    const std::string& field = p.Word(1);
    if (field == "unlocked") {
        step.field = ExpectField::UnlockedIslands;
        std::string list = p.Word(2);
        size_t start = 0;
        // The bound includes the end on purpose: after the comma in "1," start equals the size,
        // and one more pass reads an empty piece, which ParseInt refuses. With < the trailing
        // comma would slip through. For "1,2" the passes read "1" and then "2", where no comma is
        // left and the loop breaks. Ids are kept in the order written, repeats included.
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            std::string piece = list.substr(start, comma - start);
            int value = 0;
            if (!ParseInt(piece, value))
                p.Fail("expect unlocked: \"" + list + "\" is not a list of island ids like 1,2");
            step.numbers.push_back(value);
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return;
    }
    if (field == "keys")
        step.field = ExpectField::Keys;
    else if (field == "energy")
        step.field = ExpectField::Energy;
    else if (field == "gems")
        step.field = ExpectField::Gems;
    else if (field == "current-island")
        step.field = ExpectField::CurrentIsland;
    else
        p.Fail("expect: unknown field \"" + field + "\"");
    step.number = p.Number(2, 0, "expect value");
}

// Expects text already trimmed and without its comment, starting with the step's name. Fields that
// a step does not set keep their defaults from Step, so whoever reads the result must go by kind.
Step ParseLine(int line, std::string_view text) {
    LineParser p(line, Words(text));
    Step step;
    step.line = line;
    step.text = std::string(text);
    const std::string& name = p.Word(0);
    if (name == "start") {
        step.kind = StepKind::Start;
        p.Arguments(0, 0, "start");
    } else if (name == "language") {
        step.kind = StepKind::Language;
        p.Arguments(1, 1, "language en|ar|th");
        step.name = p.Word(1);
        if (step.name != "en" && step.name != "ar" && step.name != "th")
            p.Fail("language: the host has texts for en, ar and th, not \"" + step.name + "\"");
    } else if (name == "tutorial-finished") {
        step.kind = StepKind::TutorialFinished;
        p.Arguments(1, 2, "tutorial-finished <name> [true|false]");
        step.name = p.Word(1);
        if (p.Count() == 2) step.flag = p.OnOff(2, "true", "false");
    } else if (name == "tasks") {
        step.kind = StepKind::Tasks;
        p.Arguments(1, 3, "tasks <count> [great <count>]");
        step.number = p.Number(1, 0, "task count");
        // Arguments lets two arguments through, so "tasks 6 great" is caught here. For "tasks 6
        // great 1" number is 6 and secondNumber 1; the great task is one of the six, hence the
        // check that there are not more great tasks than tasks.
        if (p.Count() >= 2) {
            if (p.Count() != 3 || p.Word(2) != "great")
                p.Fail("usage: tasks <count> [great <count>]");
            step.secondNumber = p.Number(3, 0, "great task count");
            if (step.secondNumber > step.number) p.Fail("tasks: more great tasks than tasks");
        }
        if (step.number > 1000) p.Fail("tasks: at most 1000 tasks at once");
    } else if (name == "complete") {
        step.kind = StepKind::Complete;
        p.Arguments(1, 1, "complete <count>");
        step.number = p.Number(1, 1, "task count");
    } else if (name == "sync") {
        step.kind = StepKind::Sync;
        p.Arguments(0, 0, "sync");
    } else if (name == "scene") {
        step.kind = StepKind::Scene;
        p.Arguments(1, 1, "scene Home|Island|History");
        step.name = p.Word(1);
        // These numbers must match SceneName, which turns them back into names.
        if (step.name == "Home")
            step.number = 0;
        else if (step.name == "Island")
            step.number = 1;
        else if (step.name == "History")
            step.number = 2;
        else
            p.Fail("scene: unknown scene \"" + step.name + "\" (Home, Island or History)");
    } else if (name == "screenshot") {
        step.kind = StepKind::Screenshot;
        p.Arguments(0, 1, "screenshot [name]");
        if (p.Count() == 1) {
            step.name = p.Word(1);
            if (step.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789_-") != std::string::npos)
                p.Fail("screenshot: a name of letters, digits, '_' and '-' only");
        }
    } else if (name == "wait") {
        step.kind = StepKind::Wait;
        ParseWait(p, step);
    } else if (name == "buy-island") {
        step.kind = StepKind::BuyIsland;
        p.Arguments(1, 1, "buy-island <island id>");
        step.number = p.Number(1, 1, "island id");
    } else if (name == "answer") {
        step.kind = StepKind::Answer;
        p.Arguments(2, 2, "answer <request name> ok|cancel|none");
        step.name = p.Word(1);
        static const char* const kNames[] = {"DIALOG",          "SHARE",
                                             "TUTORIAL_FINGER", "TUTORIAL_DIALOGUE",
                                             "TUTORIAL_PAGES",  "DATA_SYNC"};
        bool known = false;
        for (const char* known_name : kNames)
            known |= step.name == known_name;
        if (!known) p.Fail("answer: \"" + step.name + "\" is not a request the session answers");
        step.answer = p.Word(2);
        if (step.answer != "ok" && step.answer != "cancel" && step.answer != "none")
            p.Fail("answer: expected ok, cancel or none, not \"" + step.answer + "\"");
    } else if (name == "offline") {
        step.kind = StepKind::Offline;
        p.Arguments(1, 1, "offline on|off");
        step.flag = p.OnOff(1, "on", "off");
    } else if (name == "expect") {
        step.kind = StepKind::Expect;
        ParseExpect(p, step);
    } else if (name == "back") {
        step.kind = StepKind::Back;
        p.Arguments(0, 0, "back");
    } else if (name == "outfits") {
        step.kind = StepKind::Outfits;
        p.Arguments(1, 3, "outfits <count> [locked <count>]");
        step.number = p.Number(1, 0, "outfit count");
        if (p.Count() >= 2) {
            if (p.Count() != 3 || p.Word(2) != "locked")
                p.Fail("usage: outfits <count> [locked <count>]");
            step.secondNumber = p.Number(3, 0, "locked outfit count");
            if (step.secondNumber > step.number) p.Fail("outfits: more locked outfits than outfits");
        }
        if (step.number > 100) p.Fail("outfits: at most 100 outfits");
    } else if (name == "tap-ball" || name == "double-tap-ball") {
        step.kind = name == "tap-ball" ? StepKind::TapBall : StepKind::DoubleTapBall;
        p.Arguments(1, 1, name == "tap-ball" ? "tap-ball <n-th open task>"
                                             : "double-tap-ball <n-th open task>");
        step.number = p.Number(1, 1, "open task");
    } else if (name == "press-mascot") {
        step.kind = StepKind::PressMascot;
        p.Arguments(0, 0, "press-mascot");
    } else if (name == "click") {
        step.kind = StepKind::Click;
        if (p.Count() == 0) p.Fail("usage: click <button name>");
        // Taken from the line and not from the words, so a name with spaces stays whole, inner
        // runs of spaces included. Cutting name.size() characters works because the trimmed text
        // begins with the step's name.
        step.name = std::string(Trim(text.substr(name.size())));
    } else if (name == "expect-error") {
        step.kind = StepKind::ExpectError;
        if (p.Count() == 0) p.Fail("usage: expect-error <text of the error>");
        step.name = std::string(Trim(text.substr(name.size())));
    } else {
        p.Fail("unknown step \"" + name + "\"");
    }
    return step;
}

}  // namespace

std::vector<Step> ParseScript(std::string_view text) {
    std::vector<Step> steps;
    int line = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Blank and comment lines are counted as well, so the number in an error is the one an
        // editor shows.
        ++line;
        std::string_view content = text.substr(start, end - start);
        // The cut comes before the trim so that spaces in front of '#' go too. It is made at the
        // first '#' wherever that stands, so no argument can contain one: "click A#1" becomes
        // "click A".
        if (auto hash = content.find('#'); hash != std::string_view::npos)
            content = content.substr(0, hash);
        content = Trim(content);
        if (!content.empty()) steps.push_back(ParseLine(line, content));
        // Steps over the newline. After a last line without one, start is size + 1 and the loop
        // ends.
        start = end + 1;
    }
    return steps;
}

std::string_view DefaultScript() {
    return kDefaultScript;
}

const char* SceneName(int scene) {
    switch (scene) {
        case 0:
            return "Home";
        case 1:
            return "Island";
        case 2:
            return "History";
        default:
            return "?";
    }
}

}  // namespace Mirelo::DevHost
