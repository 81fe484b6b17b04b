// Whole-program scenarios on the headless console with a fast clock: the
// main dialog while it scans and after, the Windows warning, the device
// information window of the disk and of the CD-ROM. Screens are compared
// cell by cell, character and attribute, with screens composed here from the
// layout rules of the windows, frames, list boxes and buttons.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "dialog/state.h"
#include "general/bounded_array.h"
#include "platform/machine.h"
#include "tarvinox/app.h"
#include "tarvinox/detect.h"
#include "tarvinox/program.h"
#include "tarvinox/report.h"
#include "tests/support/fixture.h"

namespace {

// ---------------------------------------------------------------- screens

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0;
    bool operator==(const Cell&) const = default;
};

struct Screen {
    std::array<Cell, 25 * 80> cells{};
    Cell& At(int row, int col) { return cells[static_cast<size_t>((row - 1) * 80 + col - 1)]; }
    const Cell& At(int row, int col) const { return cells[static_cast<size_t>((row - 1) * 80 + col - 1)]; }
    bool operator==(const Screen&) const = default;
};

Screen VisibleScreen() {
    platform::Machine& m = platform::CurrentMachine();
    Screen s;
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            const uint8_t* cell = m.Cell(m.video.visiblePage, r, c);
            s.At(r, c) = {cell[0], cell[1]};
        }
    return s;
}

std::string RowText(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= 80; ++c) out += platform::Cp437ToUtf8(s.At(row, c).ch);
    return out;
}

std::string RowAttrs(const Screen& s, int row) {
    std::string out;
    char hex[3];
    for (int c = 1; c <= 80; ++c) {
        std::snprintf(hex, sizeof hex, "%02X", s.At(row, c).attr);
        out += hex;
    }
    return out;
}

::testing::AssertionResult SameScreen(const Screen& want, const Screen& got) {
    if (want == got) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure();
    int shown = 0;
    for (int r = 1; r <= 25 && shown < 6; ++r) {
        int firstCol = 0;
        for (int c = 1; c <= 80 && !firstCol; ++c)
            if (!(want.At(r, c) == got.At(r, c))) firstCol = c;
        if (!firstCol) continue;
        ++shown;
        failure << "row " << r << " differs from column " << firstCol << " (want ch "
                << int(want.At(r, firstCol).ch) << " attr " << int(want.At(r, firstCol).attr) << ", got ch "
                << int(got.At(r, firstCol).ch) << " attr " << int(got.At(r, firstCol).attr) << ")\n"
                << "  want |" << RowText(want, r) << "|\n  got  |" << RowText(got, r) << "|\n"
                << "  want " << RowAttrs(want, r) << "\n  got  " << RowAttrs(got, r) << "\n";
    }
    return failure;
}

// ---------------------------------------------------------------- composing expected screens

constexpr uint8_t Attr(int fore, int back) { return static_cast<uint8_t>(((back & 15) << 4) | (fore & 15)); }
constexpr int cBlack = 32;
constexpr uint8_t cBody = Attr(cBlack, 7);   // black on white: a window body

void Put(Screen& s, int row, int col, const std::string& text, uint8_t attr) {
    for (size_t i = 0; i < text.size(); ++i)
        s.At(row, col + static_cast<int>(i)) = {static_cast<uint8_t>(text[i]), attr};
}

void Fill(Screen& s, int row, int col, int rows, int cols, uint8_t ch, uint8_t attr) {
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) s.At(r, c) = {ch, attr};
}

void Recolor(Screen& s, int row, int col, int rows, int cols, uint8_t attr) {
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) s.At(r, c).attr = attr;
}

// Darkens cells, keeping their characters: dark-on-light stays dark-on-light.
void Shade(Screen& s, int row, int col, int rows, int cols) {
    for (int r = row; r < row + rows; ++r)
        for (int c = col; c < col + cols; ++c) {
            uint8_t a = s.At(r, c).attr;
            s.At(r, c).attr = (a & 15) < (a >> 4) ? Attr(cBlack, 8) : Attr(8, cBlack);
        }
}

// A borderless window with a title bar in the default title colours, and
// its shadow.
void TitledWindow(Screen& s, int row, int col, int rows, int cols, const std::string& title, uint8_t body) {
    const int left = (cols - static_cast<int>(title.size()) - 4) / 2;
    const int right = cols - static_cast<int>(title.size()) - left - 4;
    const uint8_t bar = Attr(15, 15), text = Attr(cBlack, 15);
    Fill(s, row, col, 1, left + 1, ' ', bar);
    Put(s, row, col + left + 1, " " + title + " ", text);
    Fill(s, row, col + left + 3 + static_cast<int>(title.size()), 1, right + 1, ' ', bar);
    Fill(s, row + 1, col, rows - 1, cols, ' ', body);
    const int lastRow = row + rows - 1, lastCol = col + cols - 1;
    if (lastRow < 25 && lastCol < 79) {
        Shade(s, row + 1, lastCol + 1, rows, 2);
        Shade(s, lastRow + 1, col + 2, 1, cols - 2);
    }
}

struct ListView {
    int row, col, rows, cols;
    std::vector<std::string> items;
    int topItem = 1;
    int selected = 0;
    bool hideSelection = false;
};

int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

void DrawList(Screen& s, const ListView& v) {
    const int lastRow = v.row + v.rows - 1, lastCol = v.col + v.cols - 1;
    const int textTop = v.row + 1, textBottom = lastRow - 1, textLeft = v.col + 2;
    const int pageRows = v.rows - 2, textWidth = v.cols - 4;
    const int count = static_cast<int>(v.items.size());
    // single-line frame
    s.At(v.row, v.col) = {218, cBody};
    Fill(s, v.row, v.col + 1, 1, v.cols - 2, 196, cBody);
    s.At(v.row, lastCol) = {191, cBody};
    for (int r = textTop; r <= textBottom; ++r) {
        s.At(r, v.col) = {179, cBody};
        s.At(r, lastCol) = {179, cBody};
    }
    s.At(lastRow, v.col) = {192, cBody};
    Fill(s, lastRow, v.col + 1, 1, v.cols - 2, 196, cBody);
    s.At(lastRow, lastCol) = {217, cBody};
    for (int i = 1; i <= pageRows; ++i) {
        const int item = v.topItem + i - 1;
        std::string text = item <= count ? v.items[static_cast<size_t>(item - 1)].substr(0, textWidth) : "";
        text.resize(static_cast<size_t>(textWidth), ' ');
        const uint8_t attr = item == v.selected && !v.hideSelection ? Attr(7, cBlack) : cBody;
        Put(s, v.row + i, textLeft, text, attr);
    }
    if (count > pageRows) {
        s.At(textTop, lastCol) = {24, cBody};
        s.At(textBottom, lastCol) = {25, cBody};
        const bool thumb = v.rows > 6;
        const int maxTop = count - pageRows + 1;
        int thumbRow = textTop + 1;
        if (v.topItem > 1) {
            thumbRow = RoundHalfEven(double(pageRows - 3) * v.topItem / maxTop + textTop + 1.0);
            if (thumbRow == textTop + 1) ++thumbRow;
            if (thumbRow == textBottom - 1 && v.topItem < maxTop) --thumbRow;
        }
        for (int r = textTop + 1; r <= textBottom - 1; ++r)
            s.At(r, lastCol) = {static_cast<uint8_t>(thumb && r == thumbRow ? 219 : 176), cBody};
    }
}

// A command button at rest on a white window: the caption without its "&"
// on high white, the hot letter in red, focus marks on request, and the
// half-block shadow.
void DrawButton(Screen& s, int row, int col, const std::string& caption, bool marks) {
    std::string shown = caption;
    size_t amp = shown.find('&');
    int hot = 0;
    if (amp != std::string::npos) {
        shown.erase(amp, 1);
        hot = static_cast<int>(amp) + 1;
    }
    if (marks) {
        shown.front() = 16;
        shown.back() = 17;
    }
    Put(s, row, col, shown, Attr(cBlack, 15));
    if (hot) s.At(row, col + hot - 1).attr = Attr(4, 15);
    const int len = static_cast<int>(shown.size());
    s.At(row, col + len) = {220, Attr(cBlack, 7)};
    Fill(s, row + 1, col + 1, 1, len, 223, Attr(cBlack, 7));
}

struct Button {
    int row, col;
    const char* caption;
};
const Button cViewInfo{17, 18, "  &View Info  "};
const Button cRescan{17, 36, "  &Rescan  "};
const Button cClose{17, 51, "   Close   "};

int ShownLength(const Button& b) {
    std::string c = b.caption;
    return static_cast<int>(c.size()) - (c.find('&') != std::string::npos ? 1 : 0);
}

Screen Desktop() {
    Screen s;
    Fill(s, 1, 1, 25, 80, ' ', Attr(7, 1));
    return s;
}

// The main window over the desktop. `summary` empty: the rows before the
// first scan. `focus`: the button whose caption wears the focus marks.
Screen MainScreen(const std::vector<std::string>& summary, int selected, bool scanning,
                  const Button* focus = &cViewInfo) {
    Screen s = Desktop();
    TitledWindow(s, 7, 6, 12, 70, "Tarvinox", cBody);
    std::vector<std::string> items = summary;
    items.resize(4);
    DrawList(s, {9, 10, 6, 62, items, 1, selected, false});
    for (const Button* b : {&cViewInfo, &cRescan, &cClose}) DrawButton(s, b->row, b->col, b->caption, b == focus);
    if (scanning) Put(s, 15, 33, "Scanning devices...", cBody);
    return s;
}

// The information window over the dimmed main window.
Screen InfoScreen(const Screen& main, const std::string& title, const std::vector<std::string>& report,
                  int topItem) {
    Screen s = main;
    Recolor(s, 7, 6, 1, 70, cBody);   // the title bar becomes a plain line
    for (const Button* b : {&cViewInfo, &cRescan, &cClose})
        Recolor(s, b->row, b->col, 1, ShownLength(*b), Attr(7, 15));
    TitledWindow(s, 4, 6, 19, 70, title, cBody);
    DrawList(s, {6, 11, 14, 60, report, topItem, 0, true});
    DrawButton(s, 21, 35, "   Close   ", true);
    return s;
}

// The Windows warning over the desktop: high white on red.
Screen WarningScreen() {
    Screen s = Desktop();
    const uint8_t body = Attr(15, 4);
    TitledWindow(s, 9, 22, 8, 38, "Tarvinox ", body);
    Put(s, 11, 25, "This program should be run under", body);
    Put(s, 12, 25, "MS-DOS or Windows 9x MS-DOS mode", body);
    std::string ok = "    OK    ";
    ok.front() = 16;
    ok.back() = 17;
    Put(s, 15, 35, ok, Attr(cBlack, 15));
    s.At(15, 45) = {220, Attr(cBlack, 4)};
    Fill(s, 16, 36, 1, 10, 223, Attr(cBlack, 4));
    return s;
}

// ---------------------------------------------------------------- the scenario host

// Feeds the program one step whenever it idles (its key check found the
// buffer empty twice, so a whole pass saw the previous step), and watches
// what comes on view while it runs.
class Scenario : public platform::Host {
public:
    using Check = std::function<void()>;

    Scenario& Key(const std::string& name) {
        platform::KeyStroke k;
        EXPECT_TRUE(platform::KeyForName(name, k)) << name;
        steps_.push_back([k] { platform::PushKey(k); });
        return *this;
    }
    Scenario& Mouse(int row, int col) {
        steps_.push_back([row, col] {
            platform::SetMouse((col - 1) * 8, (row - 1) * 8, platform::CurrentMachine().mouse.buttons);
        });
        return *this;
    }
    Scenario& Press() {
        steps_.push_back([] {
            auto& ms = platform::CurrentMachine().mouse;
            platform::SetMouse(ms.x, ms.y, ms.buttons | 1);
        });
        return *this;
    }
    Scenario& Release() {
        steps_.push_back([] {
            auto& ms = platform::CurrentMachine().mouse;
            platform::SetMouse(ms.x, ms.y, ms.buttons & ~1);
        });
        return *this;
    }
    Scenario& Click(int row, int col) { return Mouse(row, col).Press().Release(); }
    // Runs `check` while the program idles at this point of the steps.
    Scenario& Then(Check check) {
        steps_.push_back(std::move(check));
        return *this;
    }

    // Runs `program` with this host; every step must have been used by the end.
    int Run(void (*program)() = tarvinox::Program) {
        int status = platform::RunProgram(this, program);
        EXPECT_EQ(next_, steps_.size()) << "the program ended before the last steps";
        return status;
    }

    // The screen each time "Scanning devices..." came on view.
    std::vector<Screen> scanning;
    // The screen each time the visible page changed, and the page.
    std::vector<std::pair<int, Screen>> pages;

    void KeyCheckFoundEmpty() override {
        if (++emptyChecks_ < 2) return;
        emptyChecks_ = 0;
        if (next_ >= steps_.size()) platform::EndProgram(platform::cExitScriptEnded);
        steps_[next_++]();
    }
    void WaitForKey() override {
        auto& m = platform::CurrentMachine();
        while (m.keys.empty()) {
            if (next_ >= steps_.size()) platform::EndProgram(m.statusWithoutInput);
            steps_[next_++]();
        }
    }
    void Touched() override {
        auto& m = platform::CurrentMachine();
        if (m.video.visiblePage != shownPage_) {
            shownPage_ = m.video.visiblePage;
            pages.emplace_back(shownPage_, VisibleScreen());
        }
        bool status = true;
        const std::string text = "Scanning devices...";
        for (size_t i = 0; i < text.size() && status; ++i)
            status = m.Cell(m.video.visiblePage, 15, 33 + static_cast<int>(i))[0] == static_cast<uint8_t>(text[i]);
        if (status && !statusShown_) scanning.push_back(VisibleScreen());
        statusShown_ = status;
    }

private:
    std::vector<Check> steps_;
    size_t next_ = 0;
    int emptyChecks_ = 0;
    int shownPage_ = 0;
    bool statusShown_ = false;
};

// ---------------------------------------------------------------- fixture

class AppTest : public testing_support::MachineTest {
protected:
    platform::MachineConfig Config() override {
        platform::MachineConfig c = platform::DemoConfig();
        c.clock = platform::ClockMode::Machine;
        c.speed = 5;   // faster, yet the scan's 10 ms waits still count as busy time
        c.windows = windows_;
        return c;
    }
    void WithWindows() {
        windows_ = true;
        Start(Config());
    }

    // The demo PC's summary lines, from the identify words the scan read.
    static std::vector<std::string> DemoSummary() {
        return {"Primary Master  : " + Model(1), "Primary Slave   : Device not detected",
                "Secondary Master: " + Model(3), "Secondary Slave : Device not detected"};
    }
    // Words 27 to 46, high byte first, leading blanks removed.
    static std::string Model(int16_t position) {
        std::string text;
        for (int w = 27; w <= 46; ++w) {
            uint16_t word = static_cast<uint16_t>(tarvinox::Detection().sIdentify[position][w]);
            text += static_cast<char>(word >> 8);
            text += static_cast<char>(word & 0xFF);
        }
        return text.substr(std::min(text.find_first_not_of(' '), text.size()));
    }
    static std::vector<std::string> Report(int16_t position) {
        general::TextList list;
        tarvinox::BuildIdentifyReport(list, position);
        std::vector<std::string> lines;
        for (int32_t i = 1; i <= list.UBound(); ++i) lines.push_back(list(i));
        return lines;
    }

    bool windows_ = false;
};

// With no Windows underneath: the blue desktop, then the main window with the
// status text and four empty rows while the first scan runs, then the four
// summary lines with the first selected; Esc ends the program on page 0.
TEST_F(AppTest, MainWindowWhileScanningAndAfterIt) {
    Scenario s;
    s.Then([&] {
        EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 1, false), VisibleScreen()));
        EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 2);
    });
    s.Key("Esc");
    EXPECT_EQ(s.Run(), platform::cExitNormal);

    ASSERT_EQ(s.scanning.size(), 1u);
    EXPECT_TRUE(SameScreen(MainScreen({}, 0, true), s.scanning[0]));
    ASSERT_GE(s.pages.size(), 2u);
    EXPECT_EQ(s.pages[0].first, 1);
    EXPECT_TRUE(SameScreen(Desktop(), s.pages[0].second));
    EXPECT_EQ(s.pages[1].first, 2);
    Screen bare = Desktop();
    TitledWindow(bare, 7, 6, 12, 70, "Tarvinox", cBody);
    EXPECT_TRUE(SameScreen(bare, s.pages[1].second));
    EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 0);
    EXPECT_EQ(dialog::Dialog().sCurrentWindow, 0);
}

// Under Windows the warning comes first, over the desktop; every way of
// answering it leads on to the usual first scan.
TEST_F(AppTest, WindowsWarningComesFirstAndAnyAnswerCarriesOn) {
    for (const char* answer : {"Enter", "Esc", "Space"}) {
        SCOPED_TRACE(answer);
        WithWindows();
        Scenario s;
        s.Then([&] {
            EXPECT_TRUE(SameScreen(WarningScreen(), VisibleScreen()));
            EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 2);
        });
        s.Key(answer);
        s.Then([&] { EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 1, false), VisibleScreen())); });
        s.Key("Esc");
        EXPECT_EQ(s.Run(), platform::cExitNormal);
        ASSERT_EQ(s.scanning.size(), 1u);
        EXPECT_TRUE(SameScreen(MainScreen({}, 0, true), s.scanning[0]));
    }
}

// Enter on the selected disk line opens its report; the report scrolls to
// its end with End and back with Home; Esc returns to the main window as
// it was, and the same line is still selected; opened again, the report
// starts at its top.
TEST_F(AppTest, InformationWindowOfTheDisk) {
    Scenario s;
    Screen main;
    std::vector<std::string> report;
    s.Then([&] { main = VisibleScreen(); });
    s.Key("Enter");
    s.Then([&] {
        report = Report(1);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report[0], "Device Protocol : ATA");
        ASSERT_GT(report.size(), 12u) << "the disk's report should scroll";
        EXPECT_TRUE(SameScreen(InfoScreen(main, "Tarvinox - Primary Master ", report, 1), VisibleScreen()));
        EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 3);
    });
    s.Key("End");
    s.Then([&] {
        const int maxTop = static_cast<int>(report.size()) - 12 + 1;
        EXPECT_TRUE(
            SameScreen(InfoScreen(main, "Tarvinox - Primary Master ", report, maxTop), VisibleScreen()));
    });
    s.Key("Home");
    s.Then([&] {
        EXPECT_TRUE(SameScreen(InfoScreen(main, "Tarvinox - Primary Master ", report, 1), VisibleScreen()));
    });
    s.Key("End").Key("Esc");
    s.Then([&] {
        EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 1, false), VisibleScreen()));
        EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 2);
    });
    // Opened again, the report starts at its top: no scrolling carries over.
    s.Key("Enter");
    s.Then([&] {
        EXPECT_TRUE(SameScreen(InfoScreen(main, "Tarvinox - Primary Master ", report, 1), VisibleScreen()));
    });
    s.Key("Esc").Key("Esc");
    EXPECT_EQ(s.Run(), platform::cExitNormal);
}

// Two Downs select the CD-ROM; its report opens in the same window layout
// with its own title; Enter (the Close button is the default) closes it.
TEST_F(AppTest, InformationWindowOfTheCdRom) {
    Scenario s;
    Screen main;
    s.Key("Down").Key("Down");
    s.Then([&] {
        main = VisibleScreen();
        EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 3, false), main));
    });
    s.Key("Enter");
    s.Then([&] {
        std::vector<std::string> report = Report(3);
        ASSERT_GE(report.size(), 3u);
        EXPECT_EQ(report[0], "Device Protocol : ATAPI");
        EXPECT_EQ(report[2], "ATAPI Device Type : CD-ROM");
        EXPECT_TRUE(SameScreen(InfoScreen(main, "Tarvinox - Secondary Master ", report, 1), VisibleScreen()));
    });
    s.Key("Enter");
    s.Then([&] { EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 3, false), VisibleScreen())); });
    s.Key("Esc");
    EXPECT_EQ(s.Run(), platform::cExitNormal);
}

// Every way of asking for View Info opens the report of the selected disk
// line; on a line without a device the same inputs leave the screen as it
// was. One run goes through all of them.
TEST_F(AppTest, ViewInfoInputsOpenOnlyAPresentPosition) {
    Scenario s;
    Screen before;
    auto snap = [&](int selected) {
        return [&, selected] {
            before = VisibleScreen();
            EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), selected, false), before));
        };
    };
    auto opened = [&](std::string what) {
        return [&, what] {
            EXPECT_TRUE(SameScreen(InfoScreen(before, "Tarvinox - Primary Master ", Report(1), 1), VisibleScreen()))
                << what;
        };
    };
    auto unchanged = [&](std::string what) {
        return [&, what] {
            EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 2) << what;
            EXPECT_TRUE(SameScreen(before, VisibleScreen())) << what;
        };
    };
    for (const char* key : {"Enter", "v", "Alt+V"}) {
        s.Then(snap(1)).Key(key).Then(opened(key)).Key("Esc").Then(unchanged(key));
        s.Key("Down").Then(snap(2)).Key(key).Then(unchanged(key)).Key("Up");
    }
    // A click moves the focus to the button, so the click on line 2 comes
    // first and a click on line 1 selects it again.
    s.Key("Down").Then(snap(2)).Click(17, 22).Then(unchanged("click"));
    s.Click(10, 20).Then(snap(1)).Click(17, 22).Then(opened("click")).Key("Esc").Then(unchanged("click"));
    s.Key("Esc");
    EXPECT_EQ(s.Run(), platform::cExitNormal);
}

// Tab and Shift+Tab move the focus through the list box, View Info, Rescan
// and Close, in that order; Enter or Space works the button that has the
// focus, not the default one, and the focus stays where it was afterwards.
TEST_F(AppTest, TabOrderAndTheFocusedButton) {
    Scenario s;
    auto focused = [&](const Button* b, int selected) {
        return [&, b, selected] {
            EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 2) << b->caption;
            EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), selected, false, b), VisibleScreen())) << b->caption;
        };
    };
    auto scans = [&](size_t want) { return [&, want] { EXPECT_EQ(s.scanning.size(), want); }; };
    s.Key("Tab").Then(focused(&cViewInfo, 1)).Key("Space");
    s.Then([&] {
        EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 3);
        EXPECT_EQ(s.scanning.size(), 1u);
    });
    s.Key("Esc").Then(focused(&cViewInfo, 1));
    s.Key("Tab").Then(focused(&cRescan, 1)).Key("Enter").Then(scans(2)).Then(focused(&cRescan, 1));
    s.Key("Tab").Then(focused(&cClose, 1));
    // Back on the list: Down moves the selection, so the list has the focus.
    s.Key("Tab").Key("Down").Then(focused(&cViewInfo, 2));
    s.Key("Shift+Tab").Then(focused(&cClose, 2));
    s.Key("Shift+Tab").Then(focused(&cRescan, 2)).Key("Space").Then(scans(3)).Then(focused(&cRescan, 2));
    s.Key("Shift+Tab").Key("Shift+Tab").Key("Down").Then(focused(&cViewInfo, 3));
    s.Key("Shift+Tab").Key("Enter");
    EXPECT_EQ(s.Run(), platform::cExitNormal);
    EXPECT_EQ(s.scanning.size(), 3u);
}

// Rescan with the third line selected: the status text shows over the old
// lines while the scan runs, and the third line stays selected after it.
TEST_F(AppTest, RescanKeepsTheSelection) {
    for (const char* key : {"r", "Alt+R"}) {
        SCOPED_TRACE(key);
        Start(Config());
        Scenario s;
        s.Key("Down").Key("Down").Key(key);
        s.Then([&] { EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 3, false), VisibleScreen())); });
        s.Key("Esc");
        EXPECT_EQ(s.Run(), platform::cExitNormal);
        ASSERT_EQ(s.scanning.size(), 2u);
        EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 3, true), s.scanning[1]));
    }
}

// A double click on the CD-ROM line opens its report; a double click on a
// report line changes nothing; a click on Close returns with the line
// still selected, and a click on the main Close ends the program.
TEST_F(AppTest, DoubleClickOpensAndCloseButtonReturns) {
    Scenario s;
    Screen main, info;
    s.Click(12, 20).Then([&] { main = VisibleScreen(); }).Press().Release();
    s.Then([&] {
        EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 3, false), main));
        info = VisibleScreen();
        EXPECT_TRUE(SameScreen(InfoScreen(main, "Tarvinox - Secondary Master ", Report(3), 1), info));
    });
    s.Click(8, 20).Press().Release();
    s.Then([&] {
        EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 3);
        EXPECT_TRUE(SameScreen(info, VisibleScreen()));
    });
    s.Click(21, 40);
    s.Then([&] { EXPECT_TRUE(SameScreen(MainScreen(DemoSummary(), 3, false), VisibleScreen())); });
    s.Click(17, 55);
    EXPECT_EQ(s.Run(), platform::cExitNormal);
    EXPECT_EQ(dialog::Dialog().sCurrentWindow, 0);
}

// The window title follows the position; a one-line report shows that line
// alone beside the Close button. A double click on the line changes
// nothing; each way of pressing Close returns to the window underneath.
TEST_F(AppTest, ShowDeviceInfoTitlesAndClosing) {
    struct Case {
        int16_t position;
        const char* title;
        std::function<void(Scenario&)> close;
    };
    const std::vector<Case> cases = {
        {1, "Tarvinox - Primary Master ", [](Scenario& s) { s.Key("Esc"); }},
        {2, "Tarvinox - Primary Slave ", [](Scenario& s) { s.Key("Enter"); }},
        {3, "Tarvinox - Secondary Master ", [](Scenario& s) { s.Key("Tab").Key("Space"); }},
        {4, "Tarvinox - Secondary Slave ", [](Scenario& s) { s.Key("Tab").Key("Enter"); }},
        {1, "Tarvinox - Primary Master ", [](Scenario& s) { s.Click(21, 40); }},
    };
    static general::TextList report(1, 1);
    report(1) = "Identify Device response incomplete - rescan the device";
    static int16_t shown;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Start(Config());
        shown = c.position;
        Screen want = Desktop();
        TitledWindow(want, 4, 6, 19, 70, c.title, cBody);
        DrawList(want, {6, 11, 14, 60, {report(1)}, 1, 0, true});
        DrawButton(want, 21, 35, "   Close   ", true);
        Scenario s;
        s.Then([&] { EXPECT_TRUE(SameScreen(want, VisibleScreen())); });
        s.Click(7, 20).Press().Release().Key("Down");
        s.Then([&] {
            EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 2);
            EXPECT_TRUE(SameScreen(want, VisibleScreen()));
        });
        c.close(s);
        int status = s.Run([] {
            dialog::OpenDesktop(7, 1, "");
            tarvinox::ShowDeviceInfo(report, shown);
            platform::EndProgram(100);
        });
        EXPECT_EQ(status, 100);
        EXPECT_EQ(shown, c.position);
        EXPECT_EQ(platform::CurrentMachine().video.visiblePage, 1);
        EXPECT_TRUE(SameScreen(Desktop(), VisibleScreen()));
    }
}

}  // namespace
