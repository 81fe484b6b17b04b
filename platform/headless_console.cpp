// The headless console: the machine without a terminal, fed by a script of
// keys and mouse steps, with screens written as text.
//
// A step is delivered only when the program is idle: its key check has found
// the type-ahead buffer empty twice since the previous step, so that one full
// pass of its polling loop has seen that step (each pass checks for a key once).
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/machine.h"

namespace platform {
namespace {

// Parses a script text into a flat list of steps and runs a program against that list instead of a
// terminal. ParseScript reads a file and hands its text to ParseScriptText; RunHeadless then wraps
// the finished list in a console and passes it to RunProgram, which installs it as the host. From
// there the program drives the script: its idle key checks and key waits call back into the
// console, which changes the machine's keys, mouse or time, or appends a screen to the output.
// Running out of steps ends the program through ProgramEnded, which RunProgram turns into a
// status.
constexpr double cTick = 1.0 / cTicksPerSecond;

class HeadlessConsole : public Host {
public:
    // The steps and the output string are held by reference and must outlive the console; the name
    // is copied and serves only the message on stderr.
    HeadlessConsole(const std::vector<ScriptStep>& steps, std::string& out, std::string name)
        : steps_(steps), out_(out), name_(std::move(name)) {}

    void KeyCheckFoundEmpty() override {
        if (++emptyChecks_ < 2) return;
        // The count restarts before the delivery, so the next step again needs two empty checks.
        emptyChecks_ = 0;
        if (!DeliverOne()) {
            RanOut();
            EndProgram(cExitScriptEnded);
        }
    }

    // A blocking wait has no polling pass to respect, so steps follow one another at once until
    // one of them puts a key in the buffer. Mouse steps and waits met on the way take effect but
    // do not end the loop.
    void WaitForKey() override {
        Machine& m = CurrentMachine();
        while (m.keys.empty()) {
            if (!DeliverOne()) {
                // The message appears only when the status means that the script ended; with
                // another statusWithoutInput the program ends silently.
                if (m.statusWithoutInput == cExitScriptEnded) RanOut();
                EndProgram(m.statusWithoutInput);
            }
        }
    }

private:
    void RanOut() const {
        std::fprintf(stderr, "tarvinox: %s: the steps ran out while the program waits for input\n",
                     name_.c_str());
    }

    // Runs output steps, then one input step (or one tick of a wait).
    // False when nothing is left.
    bool DeliverOne() {
        Machine& m = CurrentMachine();
        for (;;) {
            if (next_ >= steps_.size()) return false;
            const ScriptStep& s = steps_[next_];
            switch (s.kind) {
                case ScriptStep::Kind::Snapshot:
                    // Output steps need no idle pass of their own: the loop goes straight on to
                    // the next step.
                    out_ += SnapshotText() + "\n";
                    ++next_;
                    continue;
                case ScriptStep::Kind::Attributes:
                    out_ += SnapshotAttributes() + "\n";
                    ++next_;
                    continue;
                case ScriptStep::Kind::Key:
                    PushKey(s.key);
                    break;
                case ScriptStep::Kind::Mouse:
                    // Cells become pixels of 8 by 8 counted from zero: row 25, column 80 gives x
                    // 632, y 192.
                    SetMouse((s.col - 1) * 8, (s.row - 1) * 8, m.mouse.buttons);
                    break;
                case ScriptStep::Kind::Press:
                    SetMouse(m.mouse.x, m.mouse.y, m.mouse.buttons | 1);
                    break;
                case ScriptStep::Kind::Release:
                    SetMouse(m.mouse.x, m.mouse.y, m.mouse.buttons & ~1);
                    break;
                case ScriptStep::Kind::Wait: {
                    // A negative waitLeft_ means that no wait is under way. The step stays current
                    // across calls until its time is used up, and each call advances the clock by
                    // one tick at most.
                    if (waitLeft_ < 0) waitLeft_ = s.seconds;
                    double step = waitLeft_ < cTick ? waitLeft_ : cTick;
                    AdvanceMachineTime(step);
                    waitLeft_ -= step;
                    // The small tolerance keeps a rounding remainder of the subtractions from
                    // costing one more idle pass.
                    if (waitLeft_ > 1e-9) return true;   // the rest after the next idle pass
                    waitLeft_ = -1;
                    break;
                }
            }
            ++next_;
            return true;
        }
    }

    const std::vector<ScriptStep>& steps_;
    std::string& out_;
    std::string name_;
    size_t next_ = 0;
    int emptyChecks_ = 0;
    double waitLeft_ = -1;
};

bool ParseInt(const std::string& text, int lo, int hi, int& value) {
    // Nine digits at most keep the value within int, so stoi cannot throw. A sign is refused as a
    // non-digit.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    value = std::stoi(text);
    return value >= lo && value <= hi;
}

}  // namespace

bool ParseScriptText(const std::string& name, const std::string& text,
                     std::vector<ScriptStep>& steps, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // After a failure the list holds the steps parsed before the bad one, so it is complete only
    // when the result is true.
    steps.clear();
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '#') continue;
        line = line.substr(start);
        size_t space = line.find(' ');
        std::string verb = line.substr(0, space);
        // The rest keeps its blanks, because type sends each character of it: two blanks after the
        // verb type one blank first.
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        std::vector<std::string> words;
        {
            std::istringstream w(rest);
            std::string word;
            while (w >> word) words.push_back(word);
        }
        ScriptStep s{};
        if (verb == "key") {
            if (words.size() != 1) return fail("key takes one key name");
            if (!KeyForName(words[0], s.key)) return fail("unknown key name '" + words[0] + "'");
            s.kind = ScriptStep::Kind::Key;
            steps.push_back(s);
        } else if (verb == "type") {
            if (rest.empty()) return fail("type needs a text");
            for (char c : rest) {
                if (!KeyForChar(c, s.key))
                    return fail(std::string("type: no key gives the character '") + c + "'");
                s.kind = ScriptStep::Kind::Key;
                steps.push_back(s);
            }
        } else if (verb == "mouse" || verb == "click") {
            if (words.size() != 2 || !ParseInt(words[0], 1, 25, s.row) || !ParseInt(words[1], 1, 80, s.col))
                return fail(verb + " takes a row 1-25 and a column 1-80");
            s.kind = ScriptStep::Kind::Mouse;
            steps.push_back(s);
            if (verb == "click") {
                // A click becomes three steps, so a polling program gets idle passes between the
                // move, the press and the release and can see each state.
                steps.push_back({ScriptStep::Kind::Press});
                steps.push_back({ScriptStep::Kind::Release});
            }
        } else if (verb == "press" || verb == "release" || verb == "snapshot" || verb == "attributes") {
            if (!words.empty()) return fail(verb + " takes no argument");
            s.kind = verb == "press" ? ScriptStep::Kind::Press
                     : verb == "release" ? ScriptStep::Kind::Release
                     : verb == "snapshot" ? ScriptStep::Kind::Snapshot
                                          : ScriptStep::Kind::Attributes;
            steps.push_back(s);
        } else if (verb == "wait") {
            int ms = 0;
            // The upper limit is 24 hours in milliseconds, eight digits and so within what
            // ParseInt accepts.
            if (words.size() != 1 || !ParseInt(words[0], 0, 86400000, ms))
                return fail("wait takes a number of milliseconds");
            s.kind = ScriptStep::Kind::Wait;
            s.seconds = ms / 1000.0;
            steps.push_back(s);
        } else {
            return fail("unknown step '" + verb + "'");
        }
    }
    return true;
}

bool ParseScript(const std::string& file, std::vector<ScriptStep>& steps, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot read the script";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        error = file + ": cannot read the script";
        return false;
    }
    return ParseScriptText(file, text.str(), steps, error);
}

int RunProgram(Host* host, void (*program)()) {
    SetHost(host);
    int status = cExitNormal;
    try {
        program();
    } catch (const ProgramEnded& end) {
        status = end.status;
    }
    // The host is told the status while it is still installed, and is detached before the caller
    // can destroy it. A null host is allowed.
    if (host) host->Ending(status);
    SetHost(nullptr);
    return status;
}

int RunHeadless(const std::vector<ScriptStep>& steps, void (*program)(), std::string& out,
                const std::string& scriptName) {
    // The console lives on this stack frame for the whole run. Screens are appended to out, which
    // is not cleared first.
    HeadlessConsole console(steps, out, scriptName);
    return RunProgram(&console, program);
}

}  // namespace platform
