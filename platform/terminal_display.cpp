// The terminal front end: the visible page on the terminal (code page 437 as
// Unicode, the 16 VGA colours, text and mouse cursor), terminal modes on the
// way in and on every way out, and the host that ties display and input to
// the machine.
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/terminal.h"

namespace platform {

// ---------------------------------------------------------------- colours
namespace {

constexpr uint32_t cVgaRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// VGA colour order (blue first) to the terminal's (red first).
constexpr int cAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Nearest entry of the 6x6x6 cube and the grey ramp of the 256-colour palette.
int Nearest256(uint32_t rgb) {
    static const int cLevels[6] = {0, 95, 135, 175, 215, 255};
    int best = 16;
    long bestDistance = -1;
    auto consider = [&](int index, int r, int g, int b) {
        int dr = r - static_cast<int>((rgb >> 16) & 0xFF);
        int dg = g - static_cast<int>((rgb >> 8) & 0xFF);
        int db = b - static_cast<int>(rgb & 0xFF);
        long d = 1L * dr * dr + 1L * dg * dg + 1L * db * db;
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = index;
        }
    };
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) consider(16 + 36 * r + 6 * g + b, cLevels[r], cLevels[g], cLevels[b]);
    for (int i = 0; i < 24; ++i) consider(232 + i, 8 + 10 * i, 8 + 10 * i, 8 + 10 * i);
    return best;
}

void AppendColor(int color, bool background, ColorDepth depth, std::string& out) {
    char text[24];
    switch (depth) {
        case ColorDepth::TrueColor: {
            uint32_t rgb = cVgaRgb[color];
            std::snprintf(text, sizeof text, "%d;2;%u;%u;%u", background ? 48 : 38, (rgb >> 16) & 0xFF,
                          (rgb >> 8) & 0xFF, rgb & 0xFF);
            break;
        }
        case ColorDepth::Palette256:
            std::snprintf(text, sizeof text, "%d;5;%d", background ? 48 : 38, Nearest256(cVgaRgb[color]));
            break;
        case ColorDepth::Ansi16:
            std::snprintf(text, sizeof text, "%d",
                          (color < 8 ? (background ? 40 : 30) : (background ? 100 : 90)) + cAnsiOrder[color & 7]);
            break;
        case ColorDepth::Ansi8:
            std::snprintf(text, sizeof text, "%d", (background ? 40 : 30) + cAnsiOrder[color & 7]);
            break;
    }
    if (out.back() != '[') out += ';';
    out += text;
}

}  // namespace

ColorDepth ChooseColorDepth(const char* colorterm, const char* term, int colors) {
    std::string ct = colorterm ? colorterm : "";
    std::string t = term ? term : "";
    if (ct == "truecolor" || ct == "24bit" || t.find("direct") != std::string::npos) return ColorDepth::TrueColor;
    if (colors >= 256) return ColorDepth::Palette256;
    if (colors >= 16) return ColorDepth::Ansi16;
    // The Linux console has no bright backgrounds of its own; elsewhere the
    // bright colours are understood even where terminfo says eight.
    if (t.rfind("linux", 0) == 0 || t.rfind("vt", 0) == 0) return ColorDepth::Ansi8;
    return ColorDepth::Ansi16;
}

std::string SgrFor(uint8_t attr, bool blink, int previous, bool previousBlink, ColorDepth depth) {
    auto parts = [](int a, bool blinkMode, int& fore, int& back, bool& blinking) {
        fore = a & 15;
        back = blinkMode ? (a >> 4) & 7 : (a >> 4) & 15;
        blinking = blinkMode && (a & 0x80);
    };
    int fore, back, oldFore = -1, oldBack = -1;
    bool blinking, oldBlinking = false;
    parts(attr, blink, fore, back, blinking);
    if (previous >= 0) parts(previous, previousBlink, oldFore, oldBack, oldBlinking);
    std::string out = "\x1b[";
    auto add = [&out](const char* text) {
        if (out.back() != '[') out += ';';
        out += text;
    };
    if (depth == ColorDepth::Ansi8) {
        // Bold and blink carry the bright halves; they can only be switched
        // off all together, so the whole state is sent.
        if (previous >= 0 && fore == oldFore && back == oldBack && blinking == oldBlinking) return "";
        add("0");
        if (fore >= 8) add("1");
        if (back >= 8 || blinking) add("5");
        AppendColor(fore, false, depth, out);
        AppendColor(back & 7, true, depth, out);
        return out + 'm';
    }
    if (previous < 0) add("0");
    if (fore != oldFore) AppendColor(fore, false, depth, out);
    if (back != oldBack) AppendColor(back, true, depth, out);
    if (blinking != oldBlinking) add(blinking ? "5" : "25");
    if (out.size() == 2) return "";
    return out + 'm';
}

// ---------------------------------------------------------------- frame

void ComposeFrame(Machine& m, ScreenFrame& frame) {
    const int page = m.video.visiblePage;
    const uint8_t* cells = m.Cell(page, 1, 1);
    for (int i = 0; i < 2000; ++i) {
        frame.ch[i] = cells[2 * i];
        frame.attr[i] = cells[2 * i + 1];
    }
    frame.blink = m.video.blink;
    const MouseState& mouse = m.mouse;
    if (m.config.mouse == MouseSetup::Driver && mouse.showCounter == 0) {
        int i = (mouse.y / 8) * 80 + mouse.x / 8;
        if (i >= 0 && i < 2000) {
            auto word = static_cast<uint16_t>(frame.attr[i] << 8 | frame.ch[i]);
            word = static_cast<uint16_t>((word & mouse.screenMask) ^ mouse.cursorMask);
            frame.ch[i] = static_cast<uint8_t>(word);
            frame.attr[i] = static_cast<uint8_t>(word >> 8);
        }
    }
}

// ---------------------------------------------------------------- writer

void AppendMove(int row, int col, std::string& out) {
    char text[16];
    if (row == 1 && col == 1) std::snprintf(text, sizeof text, "\x1b[H");
    else std::snprintf(text, sizeof text, "\x1b[%d;%dH", row, col);
    out += text;
}

void ScreenWriter::MoveTo(int row, int col, std::string& out) {
    if (row == row_ && col == col_) return;
    if (row == row_ && col_ > 0 && col > col_ && col - col_ <= 4) {
        // A short gap on the same row: cursor forward is shorter.
        char text[12];
        std::snprintf(text, sizeof text, col - col_ == 1 ? "\x1b[C" : "\x1b[%dC", col - col_);
        out += text;
    } else {
        AppendMove(row, col, out);
    }
    row_ = row;
    col_ = col;
}

void ScreenWriter::Update(const ScreenFrame& next, std::string& out) {
    if (valid_ && next.blink != shown_.blink) valid_ = false;
    bool all = !valid_;
    if (all) {
        out += "\x1b[0m\x1b[H\x1b[2J";   // the terminal's own colours around the 80x25 area
        row_ = 1;
        col_ = 1;
        sgr_ = -1;
    }
    for (int i = 0; i < 2000; ++i) {
        if (!all && next.ch[i] == shown_.ch[i] && next.attr[i] == shown_.attr[i]) continue;
        int row = i / 80 + 1, col = i % 80 + 1;
        MoveTo(row, col, out);
        std::string sgr = SgrFor(next.attr[i], next.blink, sgr_, sgrBlink_, depth_);
        out += sgr;
        sgr_ = next.attr[i];
        sgrBlink_ = next.blink;
        uint8_t code = next.ch[i];
        out += Cp437ToUtf8(code);
        if (col == 80 || (code >= 1 && code < 32) || code == 127) {
            // The end of a row leaves the cursor waiting to wrap, and the
            // symbol glyphs may be drawn wide: place the cursor anew.
            row_ = col_ = 0;
        } else {
            ++col_;
        }
    }
    shown_ = next;
    valid_ = true;
}

// ---------------------------------------------------------------- terminal host
namespace {

// Terminal capabilities from terminfo (or the usual ANSI ones).
struct Caps {
    std::string enter = "\x1b[?1049h", leave = "\x1b[?1049l";
    std::string hide = "\x1b[?25l", show = "\x1b[?12l\x1b[?25h";
    std::string shape;        // printf-style with one %d (DECSCUSR), empty when none
    std::string shapeReset;
    int colors = 8;
    std::vector<std::pair<std::string, KeyStroke>> keys;
};

}  // namespace

// In terminal_input.cpp, where the terminfo header cannot disturb anything.
bool ReadTerminfo(int fd, std::string& enter, std::string& leave, std::string& hide, std::string& show,
                  std::string& shape, std::string& shapeReset, int& colors, bool& canMove,
                  std::vector<std::pair<std::string, std::string>>& keys, std::string& error);

namespace {

// State the signal handlers need, set up before the terminal is changed.
struct SignalState {
    int in = -1, out = -1;
    termios saved{};
    char restore[256]{};
    size_t restoreLength = 0;
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t resized = 0;
};
SignalState gSignals;

constexpr int cCaughtSignals[] = {SIGINT, SIGTERM, SIGHUP};

void OnEndingSignal(int sig) {
    if (gSignals.active) {
        ssize_t ignored = ::write(gSignals.out, gSignals.restore, gSignals.restoreLength);
        (void)ignored;
        ::tcsetattr(gSignals.in, TCSANOW, &gSignals.saved);
        gSignals.active = 0;
    }
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    ::sigaction(sig, &plain, nullptr);
    ::raise(sig);   // delivered as soon as the handler returns
}

void OnResize(int) { gSignals.resized = 1; }

using Clock = std::chrono::steady_clock;

constexpr int cIdleWaitMs = 10;          // an empty key check may wait this long,
constexpr int cQuietChecks = 3;          // after this many in a row that changed nothing
constexpr int cLongestIdleWaitMs = 60;   // until the next clock tick, at most this long
constexpr int64_t cBusyFlushMs = 15;  // refresh while the program works

// Milliseconds of a clock with a few milliseconds' resolution, read without
// a system call.
int64_t CoarseMs() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

class TerminalHost : public Host {
public:
    TerminalHost(int in, int out, const Caps& caps, ColorDepth depth)
        : in_(in), out_(out), caps_(caps), writer_(depth), input_(in) {
        for (const auto& [seq, key] : caps.keys) input_.AddSequence(seq, key);
    }

    bool Start(std::string& error) {
        if (::tcgetattr(in_, &saved_) != 0) {
            error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
            return false;
        }
        termios raw = saved_;
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT | INPCK | PARMRK);
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
        raw.c_lflag |= ISIG;   // Ctrl+C still ends the program (and the terminal is restored)
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;   // a stopped program would leave the terminal raw
        raw.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
        raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif

        // What undoes everything, also from a signal handler.
        std::string restore = "\x1b[0m\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1036l" + caps_.shapeReset +
                              caps_.show + caps_.leave;
        gSignals.in = in_;
        gSignals.out = out_;
        gSignals.saved = saved_;
        gSignals.restoreLength = std::min(restore.size(), sizeof gSignals.restore);
        std::memcpy(gSignals.restore, restore.data(), gSignals.restoreLength);
        restore_ = restore;

        struct sigaction action {};
        sigemptyset(&action.sa_mask);
        action.sa_handler = OnEndingSignal;
        for (size_t i = 0; i < std::size(cCaughtSignals); ++i) {
            // A signal ignored by whoever started us (nohup) stays ignored.
            ::sigaction(cCaughtSignals[i], nullptr, &oldActions_[i]);
            if (oldActions_[i].sa_handler != SIG_IGN) ::sigaction(cCaughtSignals[i], &action, nullptr);
        }
        action.sa_handler = OnResize;
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGWINCH, &action, &oldWinch_);

        if (::tcsetattr(in_, TCSANOW, &raw) != 0) {
            error = std::string("cannot set up the terminal: ") + std::strerror(errno);
            RestoreSignals();
            return false;
        }
        gSignals.active = 1;
        started_ = true;
        Write(caps_.enter + caps_.hide + "\x1b[?1000h\x1b[?1002h\x1b[?1006h\x1b[?1036h");
        cursorShown_ = false;
        QuerySize();
        return true;
    }

    void KeyCheckFoundEmpty() override {
        if (hungUp_) EndProgram(cExitHangUp);
        input_.PassSeen();
        input_.DeliverMouse();
        input_.DeliverKeys();
        const uint64_t reads = input_.Reads();
        if (Present() || reads != readsSeen_) quietChecks_ = 0;
        else if (quietChecks_ < cQuietChecks) ++quietChecks_;
        readsSeen_ = reads;
        int wait = input_.Busy() ? 0 : quietChecks_ >= cQuietChecks ? UntilNextTickMs() : cIdleWaitMs;
        if (!input_.Poll(wait)) HangUp();
        input_.DeliverMouse();
    }

    // While the program works without checking for keys. A calibrated
    // busy-wait may touch the platform only now and then, so every touch
    // looks at the (cheap, coarse) clock.
    void Touched() override {
        if (CoarseMs() - lastPresentMs_ >= cBusyFlushMs) Present();
    }

    void WaitForKey() override {
        Machine& m = CurrentMachine();
        while (m.keys.empty()) {
            if (hungUp_) EndProgram(cExitHangUp);
            input_.PassSeen();
            input_.DeliverMouse();
            Present();
            if (!input_.Poll(input_.Busy() ? 1 : 250)) HangUp();
        }
    }

    void Ending(int status) override {
        if (!started_) return;
        if (!hungUp_) Present();
        Restore();
        if (status != cExitNormal && status != cExitHangUp) LeaveMessage();
    }

    // A terminal has one sound: its bell. Tones that follow each other
    // closely ring it once.
    void Beep(int hertz, double seconds) override {
        (void)hertz;
        (void)seconds;
        if (!started_) return;
        const auto now = Clock::now();
        if (now - lastBell_ < std::chrono::milliseconds(100)) return;
        lastBell_ = now;
        Write("\a");
    }

    ~TerminalHost() override { Restore(); }

private:
    [[noreturn]] void HangUp() {
        hungUp_ = true;
        EndProgram(cExitHangUp);
    }

    void Write(const std::string& bytes) {
        if (hungUp_) return;
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(out_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                hungUp_ = true;   // EIO: the terminal is gone
                return;
            }
            done += static_cast<size_t>(n);
        }
    }

    // Once passes of the program show nothing new and nothing has come in,
    // only the clock can change what it does, and the clock it sees moves in
    // ticks: the key check may wait for the next one (input still ends the
    // wait at once).
    int UntilNextTickMs() {
        Machine& m = CurrentMachine();
        if (m.config.clock != ClockMode::Real || m.config.speed <= 0) return cIdleWaitMs;
        AdvanceMachineTime(0);
        const double now = m.config.startSeconds + m.clock.machineSeconds;
        const double next = (std::floor(now * cTicksPerSecond) + 1) / cTicksPerSecond;
        const double ms = (next - now) / m.config.speed * 1000.0 + 1.0;
        return static_cast<int>(std::clamp(ms, double{cIdleWaitMs}, double{cLongestIdleWaitMs}));
    }

    void QuerySize() {
        winsize ws{};
        if (::ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            rows_ = ws.ws_row;
            cols_ = ws.ws_col;
        } else {
            rows_ = 25;
            cols_ = 80;
        }
        writer_.Invalidate();
        cursorKnown_ = false;
        smallShown_ = false;
        seenValid_ = false;
    }

    // Brings the terminal up to date; true when anything was sent.
    bool Present() {
        lastPresentMs_ = CoarseMs();
        if (hungUp_) return false;
        if (gSignals.resized) {
            gSignals.resized = 0;
            QuerySize();
        }
        std::string out;
        if (rows_ < 25 || cols_ < 80) {
            if (smallShown_) return false;
            char text[160];
            std::snprintf(text, sizeof text,
                          "\x1b[0m\x1b[H\x1b[2JTarvinox needs a terminal of\r\nat least 80x25;\r\nthis one is %dx%d.",
                          cols_, rows_);
            out = caps_.hide + text;
            cursorShown_ = false;
            smallShown_ = true;
            Write(out);
            return true;
        }
        Machine& m = CurrentMachine();
        if (Unchanged(m)) return false;
        ComposeFrame(m, frame_);
        writer_.Update(frame_, out);

        // The text cursor of the visible page.
        const int page = m.video.visiblePage;
        int row = m.memory[0x451 + 2 * page] + 1, col = m.memory[0x450 + 2 * page] + 1;
        bool visible = m.video.cursorVisible && m.video.cursorStart <= m.video.cursorEnd && row >= 1 &&
                       row <= 25 && col >= 1 && col <= 80;
        int shape = m.video.cursorEnd - m.video.cursorStart >= 3 ? 2 : 4;   // steady block or underline
        if (visible) {
            if (!out.empty() || !cursorKnown_ || row != cursorRow_ || col != cursorCol_) {
                if (writer_.Row() != row || writer_.Col() != col) AppendMove(row, col, out);
                cursorRow_ = row;
                cursorCol_ = col;
                cursorKnown_ = true;
                writer_.ForgetCursor();
            }
            if (shape != shape_ && !caps_.shape.empty()) {
                char text[32];
                std::snprintf(text, sizeof text, caps_.shape.c_str(), shape);
                out += text;
                shape_ = shape;
            }
            if (!cursorShown_) {
                out += caps_.show;
                cursorShown_ = true;
            }
        } else if (cursorShown_) {
            out += caps_.hide;
            cursorShown_ = false;
        }
        if (out.empty()) return false;
        Write(out);
        return true;
    }

    // Nothing the screen shows has changed since the last look: the page,
    // the cursors and the blink setting. Cheap enough for every idle poll.
    bool Unchanged(Machine& m) {
        const uint8_t* page = m.Cell(m.video.visiblePage, 1, 1);
        const int p = m.video.visiblePage;
        Seen now{m.video.visiblePage, m.video.cursorVisible, m.video.cursorStart, m.video.cursorEnd,
                 m.memory[0x450 + 2 * p], m.memory[0x451 + 2 * p], m.video.blink, m.mouse.x / 8,
                 m.mouse.y / 8, m.mouse.showCounter, m.mouse.screenMask, m.mouse.cursorMask,
                 m.memory[0x449]};
        bool same = seenValid_ && now == seen_ && std::memcmp(page, seenPage_.data(), seenPage_.size()) == 0;
        if (!same) {
            seen_ = now;
            std::memcpy(seenPage_.data(), page, seenPage_.size());
            seenValid_ = true;
        }
        return same;
    }

    void Restore() {
        if (!started_) return;
        started_ = false;
        gSignals.active = 0;
        Write(restore_);
        ::tcsetattr(in_, TCSANOW, &saved_);
        RestoreSignals();
    }

    void RestoreSignals() {
        for (size_t i = 0; i < std::size(cCaughtSignals); ++i) ::sigaction(cCaughtSignals[i], &oldActions_[i], nullptr);
        ::sigaction(SIGWINCH, &oldWinch_, nullptr);
    }

    // A program that ends with a message (the fatal-error report, the
    // refusals) leaves it on the screen as a PC would: the last lines up to
    // the cursor follow on the restored terminal.
    void LeaveMessage() {
        Machine& m = CurrentMachine();
        int page = m.video.activePage;
        int cursorRow = m.memory[0x451 + 2 * page] + 1;
        std::string text;
        for (int row = std::max(1, cursorRow - 1); row <= std::min(25, cursorRow); ++row) {
            std::string line;
            for (int col = 1; col <= 80; ++col) line += Cp437ToUtf8(m.Cell(page, row, col)[0]);
            size_t end = line.find_last_not_of(' ');
            if (end == std::string::npos) continue;
            line.erase(end + 1);
            text += line + "\r\n";
        }
        hungUp_ = false;
        Write(text);
    }

    struct Seen {
        int page;
        bool cursorVisible;
        int cursorStart, cursorEnd;
        uint8_t cursorCol, cursorRow;
        bool blink;
        int mouseCol, mouseRow, mouseShow;
        uint16_t screenMask, cursorMask;
        uint8_t mode;
        bool operator==(const Seen&) const = default;
    };

    int in_, out_;
    Caps caps_;
    Seen seen_{};
    std::array<uint8_t, cPageBytes> seenPage_{};
    bool seenValid_ = false;
    ScreenWriter writer_;
    TerminalInput input_;
    ScreenFrame frame_{};
    termios saved_{};
    std::string restore_;
    struct sigaction oldActions_[std::size(cCaughtSignals)] {};
    struct sigaction oldWinch_ {};
    bool started_ = false;
    bool hungUp_ = false;
    bool smallShown_ = false;
    bool cursorShown_ = false;
    bool cursorKnown_ = false;
    int cursorRow_ = 0, cursorCol_ = 0;
    int shape_ = 0;
    int rows_ = 25, cols_ = 80;
    Clock::time_point lastBell_{};
    int64_t lastPresentMs_ = 0;
    int quietChecks_ = 0;
    uint64_t readsSeen_ = 0;
};

// The keys a terminfo entry may name, with the keystrokes they give.
struct TerminfoKey {
    const char* name;
    NamedKey key;
    int modifiers;
};
constexpr TerminfoKey cTerminfoKeys[] = {
    {"kcuu1", NamedKey::Up, 0},    {"kcud1", NamedKey::Down, 0}, {"kcub1", NamedKey::Left, 0},
    {"kcuf1", NamedKey::Right, 0}, {"khome", NamedKey::Home, 0}, {"kend", NamedKey::End, 0},
    {"kpp", NamedKey::PgUp, 0},    {"knp", NamedKey::PgDn, 0},   {"kich1", NamedKey::Ins, 0},
    {"kdch1", NamedKey::Del, 0},   {"kf1", NamedKey::F1, 0},     {"kf2", NamedKey::F2, 0},
    {"kf3", NamedKey::F3, 0},      {"kf4", NamedKey::F4, 0},     {"kf5", NamedKey::F5, 0},
    {"kf6", NamedKey::F6, 0},      {"kf7", NamedKey::F7, 0},     {"kf8", NamedKey::F8, 0},
    {"kf9", NamedKey::F9, 0},      {"kf10", NamedKey::F10, 0},   {"kf11", NamedKey::F11, 0},
    {"kf12", NamedKey::F12, 0},
};

}  // namespace

bool RunOnTerminal(void (*program)(), int& status, std::string& error) {
    const int in = STDIN_FILENO, out = STDOUT_FILENO;
    if (!::isatty(in)) {
        error = "standard input is not a terminal (use --script FILE or --report)";
        return false;
    }
    if (!::isatty(out)) {
        error = "standard output is not a terminal (use --script FILE or --report)";
        return false;
    }
    Caps caps;
    bool canMove = true;
    std::vector<std::pair<std::string, std::string>> named;
    std::string terminfoError;
    ReadTerminfo(out, caps.enter, caps.leave, caps.hide, caps.show, caps.shape, caps.shapeReset, caps.colors,
                 canMove, named, terminfoError);
    if (!canMove) {
        const char* term = std::getenv("TERM");
        error = std::string("the terminal (TERM=") + (term ? term : "") + ") cannot place the cursor";
        return false;
    }
    for (const auto& [name, sequence] : named)
        for (const TerminfoKey& k : cTerminfoKeys)
            if (name == k.name) caps.keys.emplace_back(sequence, KeystrokeFor(k.key, k.modifiers));
    {
        KeyStroke backTab{0x0F, 0x00, false};
        for (const auto& [name, sequence] : named)
            if (name == "kcbt") caps.keys.emplace_back(sequence, backTab);
    }

    ColorDepth depth = ChooseColorDepth(std::getenv("COLORTERM"), std::getenv("TERM"), caps.colors);
    TerminalHost host(in, out, caps, depth);
    if (!host.Start(error)) return false;
    status = RunProgram(&host, program);
    return true;
}

}  // namespace platform
