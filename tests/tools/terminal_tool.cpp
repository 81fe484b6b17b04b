// A small program on the terminal front end for the end-to-end tests: it
// shows the glyphs and colours, logs every keystroke and every change of
// the mouse state it polls, and on request busy-waits or ends the ways the
// system can end.
//
//   q  normal end            B  busy for two seconds, then "done"
//   S  busy for four seconds, touching the platform only every 100 ms
//   F  fatal-error report    C  "Bad checksum."     V  the VGA refusal
//   X  toggles one cell      I  toggles the cursor shape
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace {

using platform::Registers;

std::vector<std::string> gLog;
uint16_t gToggle = 0;
bool gBlock = false;

void Int(uint8_t n, Registers& r) { platform::Interrupt(n, r); }

void Mouse(uint16_t function, Registers& r) {
    r = Registers{};
    r.ax = function;
    Int(0x33, r);
}

void At(int row, int col, uint8_t attr, const std::string& text) {
    platform::Locate(row, col);
    platform::SetTextAttribute(attr);
    platform::PrintText(text);
}

void ShowLog() {
    Registers r;
    Mouse(2, r);
    size_t first = gLog.size() > 8 ? gLog.size() - 8 : 0;
    for (size_t i = 0; i < 8; ++i) {
        std::string line = first + i < gLog.size() ? gLog[first + i] : "";
        line.resize(40, ' ');
        At(static_cast<int>(15 + i), 2, 0x1F, line);
    }
    Mouse(1, r);
}

void Log(const std::string& entry) {
    gLog.push_back(entry);
    ShowLog();
}

void PlaceCursor() {
    platform::Locate(13, 2);
    platform::SetCursorShape(gBlock ? 0 : 7, gBlock ? 7 : 8);
    platform::SetCursorVisible(true);
}

void Draw() {
    platform::SetTextMode();
    Registers r;
    r.ax = 0x1003;   // bright backgrounds
    Int(0x10, r);
    platform::SetTextAttribute(0x1F);
    platform::ClearPage();
    At(1, 2, 0x1E, "Terminal tool");
    for (int code = 0; code < 256; ++code)
        At(3 + code / 64, 2 + code % 64, 0x1F, std::string(1, static_cast<char>(code)));
    for (int a = 0; a < 256; ++a) At(8 + a / 64, 2 + a % 64, static_cast<uint8_t>(a), "#");
    At(13, 1, 0x1F, ">");
    ShowLog();
    Mouse(0, r);
    Mouse(1, r);
    PlaceCursor();
}

void Busy() {
    Log("busy");
    platform::SetCursorVisible(false);
    At(12, 50, 0x4F, "Scanning devices...");
    float end = platform::Timer() + 2.0f;
    while (platform::Timer() < end) {
        for (int i = 0; i < 1000; ++i) platform::InByte(0x1F7);
    }
    Log("done");
    PlaceCursor();
}

// Like a calibrated wait between probes: pure computation, with a port
// access only now and then.
void QuietBusy() {
    Log("quiet");
    platform::SetCursorVisible(false);
    At(12, 50, 0x4F, "Waiting quietly...");
    using Clock = std::chrono::steady_clock;
    const auto end = Clock::now() + std::chrono::seconds(4);
    while (Clock::now() < end) {
        const auto next = Clock::now() + std::chrono::milliseconds(100);
        while (Clock::now() < next) {
        }
        platform::InByte(0x1F7);
    }
    At(12, 50, 0x1F, "                  ");
    Log("done");
    PlaceCursor();
}

void Program() {
    Draw();
    int lastButtons = 0, lastRow = 0, lastCol = 0;
    for (;;) {
        // Three controls poll the mouse in every pass, then the key check.
        for (int control = 0; control < 3; ++control) {
            Registers r;
            Mouse(3, r);
            int row = r.dx / 8 + 1, col = r.cx / 8 + 1, buttons = r.bx & 3;
            if (buttons != lastButtons) {
                char text[40];
                std::snprintf(text, sizeof text, "%s %d %d", (buttons & 1) > (lastButtons & 1) ? "press" : "release",
                              row, col);
                if ((buttons ^ lastButtons) & 2) std::snprintf(text, sizeof text, "right %d %d %d", buttons >> 1, row, col);
                Log(text);
            } else if (buttons && (row != lastRow || col != lastCol)) {
                char text[40];
                std::snprintf(text, sizeof text, "drag %d %d", row, col);
                Log(text);
            }
            lastButtons = buttons;
            lastRow = row;
            lastCol = col;
        }
        Registers r;
        r.ax = 0x1100;
        Int(0x16, r);
        if (r.zero) continue;
        r.ax = 0x1000;
        Int(0x16, r);
        uint8_t scan = platform::High(r.ax), ch = platform::Low(r.ax);
        char text[24];
        std::snprintf(text, sizeof text, "key %02X%02X", scan, ch);
        if (ch != 'X') Log(text);   // X changes one cell and nothing else
        switch (ch) {
            case 'q': return;
            case 'B': Busy(); break;
            case 'S': QuietBusy(); break;
            case 'F': platform::Locate(24, 1); platform::FatalError("Illegal function call", "TOOL", "7");
            case 'C':
                platform::Locate(24, 1);
                platform::PrintText("Bad checksum.");
                platform::PrintLineBreak();
                platform::EndProgram(platform::cExitBadChecksum);
            case 'V':
                platform::Locate(23, 1);
                platform::PrintLineBreak();
                platform::PrintText("This program requires a VGA compatible display adapter.");
                platform::EndProgram(platform::cExitNoVga);
            case 'X':
                gToggle ^= 1;
                At(25, 80, 0x1F, gToggle ? "X" : " ");
                PlaceCursor();
                break;
            case 'I': gBlock = !gBlock; PlaceCursor(); break;
            case 'T': platform::Tone(800, 2); break;
            default: break;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    platform::StartMachine(platform::DemoConfig());
    if (argc > 1 && std::string(argv[1]) == "--page") {
        // The first screen as the headless console prints it, for comparison
        // with what the terminal shows.
        Draw();
        std::printf("%s\n%s\n", platform::SnapshotText().c_str(), platform::SnapshotAttributes().c_str());
        return 0;
    }
    int status = 0;
    std::string error;
    if (!platform::RunOnTerminal(Program, status, error)) {
        std::fprintf(stderr, "terminal_tool: %s\n", error.c_str());
        return platform::cExitUsage;
    }
    return status;
}
