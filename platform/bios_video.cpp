// Text video: the language runtime's text statements, INT 10h and the
// snapshots of the visible page.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/machine.h"

namespace platform {
namespace {

// Linear address of the BIOS data area, segment 0040h.
constexpr uint32_t cBda = 0x400;

// The text statements get the machine here, which notifies the host each time; Int10, ResetVideo
// and the snapshots bypass it.
Machine& M() {
    Machine& m = CurrentMachine();
    if (m.host) m.host->Touched();
    return m;
}

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// The BIOS keeps one cursor per page at 0040:0050 (column, row, 0-based).
void StoreCursor(Machine& m, int page, int row, int col) {
    // Rows and columns are 1-based in this code and 0-based in BIOS memory; RowOf and ColOf add
    // the 1 back.
    m.memory[cBda + 0x50 + 2 * page] = static_cast<uint8_t>(col - 1);
    m.memory[cBda + 0x51 + 2 * page] = static_cast<uint8_t>(row - 1);
}
int RowOf(const Machine& m, int page) { return m.memory[cBda + 0x51 + 2 * page] + 1; }
int ColOf(const Machine& m, int page) { return m.memory[cBda + 0x50 + 2 * page] + 1; }

void FillPage(Machine& m, int page, uint8_t attribute) {
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) {
            uint8_t* cell = m.Cell(page, r, c);
            cell[0] = ' ';
            cell[1] = attribute;
        }
}

void ScrollUp(Machine& m, int page) {
    uint8_t* top = m.Cell(page, 1, 1);
    // Rows 2 to 25 move up by one row of 160 bytes, 80 cells of character and attribute. The
    // ranges overlap, hence memmove.
    std::memmove(top, top + 160, 160 * 24);
    for (int c = 1; c <= 80; ++c) {
        uint8_t* cell = m.Cell(page, 25, c);
        cell[0] = ' ';
        // The new bottom row takes the current attribute, not that of the row above it.
        cell[1] = m.video.attribute;
    }
}

void SetMode(Machine& m, uint8_t mode) {
    m.memory[cBda + 0x49] = mode;
    m.memory[cBda + 0x4A] = 80;
    // The BIOS stores the number of rows less one.
    m.memory[cBda + 0x84] = 24;
    // Resets the pages, attribute, cursor shape and pending wraps together, before every page is
    // cleared and its cursor sent home.
    m.video = VideoState{};
    for (int p = 0; p < cPages; ++p) {
        FillPage(m, p, 0x07);
        StoreCursor(m, p, 1, 1);
    }
}

}  // namespace

void ResetVideo() {
    Machine& m = CurrentMachine();
    // Mode 7 is monochrome text, mode 3 is 80-column colour text.
    SetMode(m, m.config.adapter == Adapter::VgaMono || m.config.adapter == Adapter::Mono ? 7 : 3);
}

void SetTextMode() {
    Machine& m = M();
    SetMode(m, m.config.adapter == Adapter::VgaMono || m.config.adapter == Adapter::Mono ? 7 : 3);
}

// A negative number leaves that page as it is; one too high becomes the last page.
void SetPages(int active, int visible) {
    Machine& m = M();
    if (active >= 0) m.video.activePage = Clamp(active, 0, cPages - 1);
    if (visible >= 0) {
        m.video.visiblePage = Clamp(visible, 0, cPages - 1);
        m.memory[cBda + 0x62] = static_cast<uint8_t>(m.video.visiblePage);
    }
}

int ActivePage() { return M().video.activePage; }
int VisiblePage() { return M().video.visiblePage; }

void CopyPage(int from, int to) {
    Machine& m = M();
    from = Clamp(from, 0, cPages - 1);
    to = Clamp(to, 0, cPages - 1);
    // Copying a page onto itself would give memcpy overlapping ranges. The cursor of the target
    // page is not changed.
    if (from != to) std::memcpy(m.Cell(to, 1, 1), m.Cell(from, 1, 1), cPageBytes);
}

void Locate(int row, int col) {
    Machine& m = M();
    StoreCursor(m, m.video.activePage, Clamp(row, 1, 25), Clamp(col, 1, 80));
    // Without this, a wrap left over from column 80 would move the next character away from the
    // position just set.
    m.video.pendingWrap[m.video.activePage] = false;
}

int CursorRow() { Machine& m = M(); return RowOf(m, m.video.activePage); }
int CursorCol() { Machine& m = M(); return ColOf(m, m.video.activePage); }

void SetCursorVisible(bool visible) { M().video.cursorVisible = visible; }

void SetCursorShape(int startLine, int endLine) {
    Machine& m = M();
    m.video.cursorStart = startLine & 0x1F;
    m.video.cursorEnd = endLine & 0x1F;
}

void SetTextAttribute(uint8_t attribute) { M().video.attribute = attribute; }
uint8_t TextAttribute() { return M().video.attribute; }

void PrintText(const std::string& text) {
    Machine& m = M();
    int page = m.video.activePage;
    int row = RowOf(m, page), col = ColOf(m, page);
    // A reference, so a wrap still pending at the end of this text carries over to the next call.
    bool& pending = m.video.pendingWrap[page];
    for (unsigned char ch : text) {
        // The wrap waits for the next character. Eighty characters from column 1 of row 25 fill
        // the row without scrolling; the 81st scrolls the page and lands in column 1.
        if (pending) {
            pending = false;
            col = 1;
            if (row < 25) ++row; else ScrollUp(m, page);
        }
        uint8_t* cell = m.Cell(page, row, col);
        // Control codes get no special treatment: each byte fills a cell, and line breaks go
        // through PrintLineBreak.
        cell[0] = ch;
        cell[1] = m.video.attribute;
        if (col < 80) ++col; else pending = true;   // no scroll at row 25, column 80
    }
    StoreCursor(m, page, row, col);
}

void PrintLineBreak() {
    Machine& m = M();
    int page = m.video.activePage;
    int row = RowOf(m, page);
    // The break replaces a pending wrap, so a full 80-character line followed by a break moves
    // down one row, not two.
    m.video.pendingWrap[page] = false;
    if (row < 25) ++row; else ScrollUp(m, page);
    StoreCursor(m, page, row, 1);
}

void ClearPage() {
    Machine& m = M();
    // Uses the current attribute, whereas SetMode clears with 07h.
    FillPage(m, m.video.activePage, m.video.attribute);
    StoreCursor(m, m.video.activePage, 1, 1);
    m.video.pendingWrap[m.video.activePage] = false;
}

void Int10(Registers& r) {
    Machine& m = CurrentMachine();
    switch (High(r.ax)) {
        case 0x00: SetMode(m, Low(r.ax) & 0x7F); break;
        case 0x01:
            m.video.cursorStart = High(r.cx) & 0x1F;
            m.video.cursorEnd = Low(r.cx) & 0x1F;
            // Bit 5 of CH hides the cursor, so CX = 2000h turns it off.
            m.video.cursorVisible = (High(r.cx) & 0x20) == 0;
            break;
        case 0x02:
            // DH and DL are 0-based, so 1 is added before clamping: row 24, column 79 becomes 25,
            // 80.
            StoreCursor(m, High(r.bx) & 7, Clamp(High(r.dx) + 1, 1, 25), Clamp(Low(r.dx) + 1, 1, 80));
            break;
        case 0x03: {
            int page = High(r.bx) & 7;
            r.dx = Pair(static_cast<uint8_t>(RowOf(m, page) - 1), static_cast<uint8_t>(ColOf(m, page) - 1));
            r.cx = Pair(static_cast<uint8_t>(m.video.cursorStart), static_cast<uint8_t>(m.video.cursorEnd));
            break;
        }
        // Only the displayed page changes; PrintText goes on writing to the active page.
        case 0x05: m.video.visiblePage = Low(r.ax) & 7; m.memory[cBda + 0x62] = Low(r.ax) & 7; break;
        case 0x0F:
            // AH is the number of columns, AL the mode last set; BH returns the visible page and
            // BL is kept.
            r.ax = Pair(80, m.memory[cBda + 0x49]);
            r.bx = Pair(static_cast<uint8_t>(m.video.visiblePage), Low(r.bx));
            break;
        case 0x10:
            // AL = 03h chooses between blinking and bright backgrounds; on CGA and Mono the
            // request is ignored.
            if (Low(r.ax) == 0x03 && m.config.adapter != Adapter::Cga && m.config.adapter != Adapter::Mono)
                m.video.blink = Low(r.bx) != 0;
            break;
        case 0x1A:
            if (Low(r.ax) == 0x00) {
                uint8_t code = 0;
                switch (m.config.adapter) {
                    case Adapter::VgaColor: code = 0x08; break;
                    case Adapter::VgaMono: code = 0x07; break;
                    case Adapter::Ega: code = 0x04; break;
                    case Adapter::Cga: code = 0x02; break;
                    case Adapter::Mono: code = 0x01; break;
                }
                // The display combination: AL = 1Ah says the function exists.
                r.ax = Pair(High(r.ax), 0x1A);
                // BL is the active display and BH = 0 means there is no second one.
                r.bx = Pair(0, code);
            }
            break;
        default: break;
    }
}

// Reads the visible page, which may differ from the page being printed to. Characters outside
// ASCII take several bytes, so lines vary in byte length.
std::string SnapshotText() {
    Machine& m = CurrentMachine();
    std::string out;
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) out += Cp437ToUtf8(m.Cell(m.video.visiblePage, r, c)[0]);
        out += '\n';
    }
    return out;
}

std::string SnapshotAttributes() {
    Machine& m = CurrentMachine();
    std::string out;
    // Two hex digits and the terminating zero.
    char hex[3];
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            // Each cell gives two digits, so a line is 160 characters and cell column c starts at
            // offset 2 * (c - 1).
            std::snprintf(hex, sizeof hex, "%02X", m.Cell(m.video.visiblePage, r, c)[1]);
            out += hex;
        }
        out += '\n';
    }
    return out;
}

}  // namespace platform
