/*
 * Builds whole 25 by 80 text screens for dialog tests and compares them. Actual screens come from
 * the current machine's video memory or from parsed console output, while expected ones are
 * painted cell by cell as buttons and list boxes; the comparison returns an empty string on a
 * match. Rows and columns are 1-based, and callers must keep painted cells inside the page. The
 * test fixture methods at the end control the machine clock and read back the assertion log.
 */
#include "tests/support/dialog_screen.h"


#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace testing_support {

// Each byte of the text fills one cell, so text holds code page bytes rather than UTF-8, and it
// does not wrap at column 80.
void Screen::Put(int row, int col, const std::string& text, uint8_t attribute) {
    for (size_t i = 0; i < text.size(); ++i) {
        Ch(row, col + static_cast<int>(i)) = static_cast<uint8_t>(text[i]);
        Attr(row, col + static_cast<int>(i)) = attribute;
    }
}

void Screen::Put(int row, int col, uint8_t code, uint8_t attribute) {
    Ch(row, col) = code;
    Attr(row, col) = attribute;
}

void Screen::Recolour(int row, int col, int count, uint8_t attribute) {
    for (int i = 0; i < count; ++i) Attr(row, col + i) = attribute;
}

// The background goes in the high four bits: 15 on 1 gives 31 (0x1F). An unmapped foreground of 32
// would spill into the background bits.
uint8_t AttrOf(int fore, int back) {
    if (fore == 32) fore = 0;
    if (back == 32) back = 0;
    return static_cast<uint8_t>(back * 16 + fore);
}

Screen CaptureScreen() {
    platform::Machine& m = platform::CurrentMachine();
    Screen s;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const uint8_t* cell = m.Cell(m.video.visiblePage, r, c);
            s.Ch(r, c) = cell[0];
            s.Attr(r, c) = cell[1];
        }
    return s;
}

namespace {

const std::map<std::string, uint8_t>& GlyphCodes() {
    static const std::map<std::string, uint8_t> codes = [] {
        std::map<std::string, uint8_t> m;
        // Counting down lets the lowest code win where several share one UTF-8 text, because later
        // assignments overwrite earlier ones.
        for (int code = 255; code >= 0; --code) m[platform::Cp437ToUtf8(static_cast<uint8_t>(code))] =
            static_cast<uint8_t>(code);
        return m;   // " " ends as 0 and is put back to 32 below
    }();
    return codes;
}

// Expects the first byte of a character: 0xC3 gives 2 and 0xE2 gives 3.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    return 4;
}

}  // namespace

// One screen takes 52 lines: 25 of text, one skipped, 25 of hex attributes, one skipped. A shorter
// remainder is ignored, but a short text row or an unknown glyph throws.
std::vector<Screen> ParseSnapshots(const std::string& out) {
    std::vector<std::string> lines;
    {
        std::istringstream in(out);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
    }
    std::vector<Screen> screens;
    size_t i = 0;
    while (i + 52 <= lines.size()) {
        Screen s;
        for (int r = 1; r <= 25; ++r) {
            const std::string& text = lines[i + static_cast<size_t>(r) - 1];
            size_t pos = 0;
            for (int c = 1; c <= 80; ++c) {
                size_t n = Utf8Length(static_cast<unsigned char>(text.at(pos)));
                uint8_t code = GlyphCodes().at(text.substr(pos, n));
                s.Ch(r, c) = code == 0 ? 32 : code;
                pos += n;
            }
        }
        i += 26;
        for (int r = 1; r <= 25; ++r) {
            const std::string& hex = lines.at(i + static_cast<size_t>(r) - 1);
            // Two hex digits per cell: in "1F07", column 2 starts at offset 2 and reads 07.
            for (int c = 1; c <= 80; ++c)
                s.Attr(r, c) = static_cast<uint8_t>(std::stoi(hex.substr(static_cast<size_t>(c - 1) * 2, 2), nullptr, 16));
        }
        i += 26;
        screens.push_back(s);
    }
    return screens;
}

std::string ScreenDifferences(const Screen& expected, const Screen& actual) {
    std::ostringstream out;
    int shown = 0, total = 0;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            uint8_t we = expected.Ch(r, c) == 0 ? 32 : expected.Ch(r, c);
            uint8_t ga = actual.Ch(r, c) == 0 ? 32 : actual.Ch(r, c);
            if (we == ga && expected.Attr(r, c) == actual.Attr(r, c)) continue;
            ++total;
            // Only the first 12 differences are listed, while the total goes on counting.
            if (shown++ < 12) {
                char line[96];
                std::snprintf(line, sizeof line, "  row %d col %d: expected %3d/%02X, got %3d/%02X\n", r, c, we,
                              expected.Attr(r, c), ga, actual.Attr(r, c));
                out << line;
            }
        }
    if (total == 0) return "";
    std::ostringstream head;
    head << total << " cells differ:\n" << out.str();
    for (int r = 1; r <= 25; ++r) {
        std::string row;
        // This picture shows the actual characters only, so a difference in colour alone appears
        // just in the list above it.
        for (int c = 1; c <= 80; ++c) row += platform::Cp437ToUtf8(actual.Ch(r, c));
        head << "  |" << row << "|\n";
    }
    return head.str();
}

void PaintButton(Screen& s, int row, int col, const std::string& caption, ButtonLook look, int windowFore,
                 int windowBack) {
    std::string text = caption;
    int hot = 0;
    size_t amp = caption.find('&');
    if (amp != std::string::npos) {
        text.erase(amp, 1);
        // A 1-based position in the text without the "&", 0 meaning no hot letter: " &OK " gives
        // 2, the place of the O.
        hot = static_cast<int>(amp) + 1;
    }
    int len = static_cast<int>(text.size());
    bool marks = look == ButtonLook::Focus || look == ButtonLook::HeldFocus;
    // The markers replace the first and last characters, so the caption must not be empty and
    // normally has padding there.
    if (marks) {
        text.front() = 16;
        text.back() = 17;
    }
    // A held button moves one column right. Its old first column and the row below take the window
    // colours, leaving no shadow.
    if (look == ButtonLook::Held || look == ButtonLook::HeldFocus) {
        s.Put(row, col, " ", AttrOf(windowFore, windowBack));
        s.Put(row + 1, col + 1, std::string(static_cast<size_t>(len), ' '), AttrOf(windowFore, windowBack));
        s.Put(row, col + 1, text, AttrOf(0, 15));
        if (hot != 0) s.Recolour(row, col + hot, 1, AttrOf(4, 15));
        return;
    }
    bool disabled = look == ButtonLook::Disabled;
    s.Put(row, col, text, AttrOf(disabled ? 7 : 0, 15));
    if (hot != 0) s.Recolour(row, col + hot - 1, 1, AttrOf(disabled ? 7 : 4, 15));
    // With a 6-character text at row 5, column 10, the shadow covers column 16 of row 5 and
    // columns 11 to 16 of row 6.
    s.Put(row, col + len, uint8_t{220}, AttrOf(0, windowBack));
    s.Put(row + 1, col + 1, std::string(static_cast<size_t>(len), static_cast<char>(223)), AttrOf(0, windowBack));
}

void PaintListBox(Screen& s, const ListLook& l) {
    const uint8_t win = AttrOf(l.fore, l.back);
    const int lastRow = l.row + l.rows - 1, lastCol = l.col + l.cols - 1;
    // The frame and one spare column on either side are left out: 10 rows by 20 columns hold 8
    // items of 16 characters.
    const int pageRows = l.rows - 2, width = l.cols - 4;
    const int count = static_cast<int>(l.items.size());
    s.Put(l.row, l.col, uint8_t{218}, win);
    s.Put(l.row, l.col + 1, std::string(static_cast<size_t>(l.cols - 2), static_cast<char>(196)), win);
    s.Put(l.row, lastCol, uint8_t{191}, win);
    for (int r = l.row + 1; r < lastRow; ++r) {
        s.Put(r, l.col, uint8_t{179}, win);
        s.Put(r, lastCol, uint8_t{179}, win);
    }
    s.Put(lastRow, l.col, uint8_t{192}, win);
    s.Put(lastRow, l.col + 1, std::string(static_cast<size_t>(l.cols - 2), static_cast<char>(196)), win);
    s.Put(lastRow, lastCol, uint8_t{217}, win);
    if (!l.ownerDrawn) {
        for (int i = 1; i <= pageRows; ++i) {
            int item = l.topItem + i - 1;
            // Item numbers start at 1; rows beyond the last item are painted blank.
            std::string text = item <= count ? l.items[static_cast<size_t>(item - 1)] : "";
            text = text.substr(0, static_cast<size_t>(width));
            text.resize(static_cast<size_t>(width), ' ');
            bool bar = item == l.selected && !l.hideSelection;
            s.Put(l.row + i, l.col + 2, text, bar ? AttrOf(7, 0) : win);
        }
    }
    // The scroll bar overwrites the right frame edge, so it must follow the frame. In a 10-row box
    // the track has 6 rows, and thumb 1 is the first of them.
    if (count > pageRows) {
        s.Put(l.row + 1, lastCol, uint8_t{24}, win);
        s.Put(lastRow - 1, lastCol, uint8_t{25}, win);
        for (int r = l.row + 2; r < lastRow - 1; ++r) s.Put(r, lastCol, uint8_t{176}, win);
        if (l.thumb != 0) s.Put(l.row + 1 + l.thumb, lastCol, uint8_t{219}, win);
    }
}

platform::MachineConfig DialogTest::Config() {
    platform::MachineConfig c = MachineTest::Config();
    c.speed = 0;   // host processor time never moves the clock
    return c;
}

void DialogTest::SetUp() {
    // A failure here returns before the machine is started.
    ASSERT_FALSE(dir_.Path().empty()) << "no temporary directory for the assertion log";
    MachineTest::SetUp();
}

std::string DialogTest::AssertionLog() const {
    std::ifstream in(dir_.Path() / "errorlog.bas", std::ios::binary);
    if (!in) return "";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string DialogTest::FailureOf(const std::function<void()>& body) {
    try {
        // Other exceptions pass through to the test framework.
        body();
    } catch (const platform::ProgramEnded&) {
        return AssertionLog();
    }
    return "";
}

void DialogTest::AdvanceToNextTick() {
    platform::Machine& m = platform::CurrentMachine();
    double now = m.config.startSeconds + platform::MachineSeconds();
    // A time exactly on a tick still moves to the following one; the extra microsecond keeps
    // rounding from stopping just short of it.
    double next = (std::floor(now * platform::cTicksPerSecond) + 1.0) / platform::cTicksPerSecond;
    platform::AdvanceMachineTime(next - now + 1e-6);
}

}  // namespace testing_support
