// Terminal input: bytes from the terminal through the decoder into the
// type-ahead buffer and the mouse driver.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/terminal.h"

namespace platform {

// Gives the time left before an unfinished sequence must be flushed: -1 with nothing pending, 0
// once cEscapeDelayMs has passed. Poll uses it both to limit its wait and to decide on the flush.
int TerminalInput::EscapeWaitMs() const {
    if (!decoder_.Pending()) return -1;
    auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - pendingSince_).count();
    return waited >= cEscapeDelayMs ? 0 : static_cast<int>(cEscapeDelayMs - waited);
}

// Does one wait and at most one read of 512 bytes. False means the terminal has ended or failed; a
// timeout still returns true.
bool TerminalInput::Poll(int timeoutMs) {
    int escapeWait = EscapeWaitMs();
    // A pending sequence shortens the wait, even an endless one, or a lone Esc would sit in the
    // decoder until the next byte. With 20 ms left, a timeout of -1 becomes 20 and one of 5 stays
    // 5.
    if (escapeWait >= 0 && (timeoutMs < 0 || escapeWait < timeoutMs)) timeoutMs = escapeWait;
    pollfd p{fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, timeoutMs);
    std::vector<TerminalEvent> events;
    if (ready < 0) {
        // A signal only cuts the wait short; the flush and key delivery below still run.
        if (errno != EINTR) return false;
    } else if (ready > 0) {
        // Input is tested before hangup, so bytes still queued when the line drops are read first.
        if (p.revents & POLLIN) {
            char bytes[512];
            ssize_t n = ::read(fd_, bytes, sizeof bytes);
            if (n == 0) return false;   // end of file: the terminal is gone
            if (n < 0) {
                if (errno != EINTR && errno != EAGAIN) return false;
            } else {
                ++reads_;
                bool wasPending = decoder_.Pending();
                decoder_.Feed(std::string_view(bytes, static_cast<size_t>(n)), events);
                // The time starts when the decoder goes from empty to pending. Further bytes that
                // leave it pending do not extend the wait.
                if (decoder_.Pending() && !wasPending) pendingSince_ = std::chrono::steady_clock::now();
            }
        } else if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            return false;
        }
    }
    // Comes after the read, so bytes that have just arrived can complete the sequence before it is
    // flushed.
    if (decoder_.Pending() && EscapeWaitMs() == 0) decoder_.Flush(events);
    Take(events);
    // Runs even without new events, because keys refused earlier still wait in keys_.
    DeliverKeys();
    return true;
}

void TerminalInput::Take(const std::vector<TerminalEvent>& events) {
    for (const TerminalEvent& e : events) {
        if (e.kind == TerminalEvent::Kind::Key) keys_.push_back(e.key);
        else mouse_.Report(e.mouse);
    }
}

// Stops at the first key PushKey refuses and keeps the rest in order. If the fourth of five is
// refused, three are erased and two wait for the next call.
void TerminalInput::DeliverKeys() {
    size_t taken = 0;
    while (taken < keys_.size() && PushKey(keys_[taken])) ++taken;
    keys_.erase(keys_.begin(), keys_.begin() + static_cast<long>(taken));
}

void TerminalInput::DeliverMouse() {
    MouseSample s;
    if (mouse_.Take(s)) SetMouse(s.x, s.y, s.buttons);
}

}  // namespace platform

// ---------------------------------------------------------------- terminfo
// Kept at the end of this file: the terminfo header defines many short macros.
#include <curses.h>
#include <term.h>

namespace platform {

// On failure only error is set. On success hide, show, shape and shapeReset keep the caller's
// values where nothing better is found, so they need defaults beforehand.
bool ReadTerminfo(int fd, std::string& enter, std::string& leave, std::string& hide, std::string& show,
                  std::string& shape, std::string& shapeReset, int& colors, bool& canMove,
                  std::vector<std::pair<std::string, std::string>>& keys, std::string& error) {
    int result = 0;
    if (setupterm(nullptr, fd, &result) != OK) {
        // No terminfo entry: the ANSI sequences every current terminal knows.
        error = "no terminfo entry for this terminal";
        return false;
    }
    auto text = [](const char* name) -> std::string {
        char* s = tigetstr(const_cast<char*>(name));
        // tigetstr returns null for an absent capability and -1 for a name that is not a string
        // capability; both become empty.
        if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
        return s;
    };
    canMove = !text("cup").empty();
    // Without an alternate screen (the Linux console) the screen is cleared
    // on the way out instead.
    enter = text("smcup");
    leave = text("rmcup");
    if (enter.empty()) leave = "\x1b[0m" + (text("clear").empty() ? std::string("\x1b[H\x1b[2J") : text("clear"));
    if (std::string s = text("civis"); !s.empty()) hide = s;
    if (std::string s = text("cnorm"); !s.empty()) show = s;
    // The cursor shape (DECSCUSR) where the terminfo entry offers it.
    std::string ss = text("Ss");
    // Ss only shows that shapes are supported; its text is not used. The %d stays in shape for the
    // shape number.
    if (!ss.empty()) {
        shape = "\x1b[%d q";
        std::string se = text("Se");
        shapeReset = se.empty() ? "\x1b[0 q" : se;
    } else if (const char* term = std::getenv("TERM");
               term && (std::strncmp(term, "xterm", 5) == 0 || std::strncmp(term, "tmux", 4) == 0)) {
        shape = "\x1b[%d q";
        shapeReset = "\x1b[0 q";
    }
    int n = tigetnum(const_cast<char*>("colors"));
    // tigetnum is negative when the entry gives no number, which then counts as 8 colours.
    colors = n > 0 ? n : 8;
    static const char* const cNames[] = {"kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp", "knp",
                                         "kich1", "kdch1", "kf1",   "kf2",   "kf3",   "kf4",  "kf5", "kf6",
                                         "kf7",   "kf8",   "kf9",   "kf10",  "kf11",  "kf12", "kcbt"};
    for (const char* name : cNames)
        if (std::string s = text(name); !s.empty()) keys.emplace_back(name, s);
    // Must follow the last lookup, as it frees the entry. The results are std::string copies and
    // stay valid.
    del_curterm(cur_term);
    return true;
}

}  // namespace platform
