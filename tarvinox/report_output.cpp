// --report: the scan and the reports as text on standard output, for rescue
// systems and scripts. No terminal is touched: it works with standard input
// at /dev/null and without a terminfo database.
#include <cstdio>
#include <string>

#include "platform/machine.h"
#include "tarvinox/detect.h"
#include "tarvinox/program.h"
#include "tarvinox/report.h"

namespace tarvinox {
namespace {

void WriteLine(const std::string& cp437) {
    std::string utf8;
    for (unsigned char c : cp437) utf8 += platform::Cp437ToUtf8(c);
    utf8 += '\n';
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

// What the program wrote on the screen before it ended (such as "Bad
// checksum."), since nobody sees the screen here.
void WriteScreenToStderr() {
    std::string screen = platform::SnapshotText();
    size_t start = 0;
    while (start < screen.size()) {
        size_t end = screen.find('\n', start);
        std::string row = screen.substr(start, end - start);
        start = end + 1;
        size_t last = row.find_last_not_of(' ');
        if (last != std::string::npos) std::fprintf(stderr, "%s\n", row.substr(0, last + 1).c_str());
    }
}

}  // namespace

void PrintReport() {
    general::TextList summary(1, cPositions);
    try {
        ScanDevices(summary);
    } catch (const platform::ProgramEnded&) {
        std::fflush(stdout);
        WriteScreenToStderr();
        throw;
    }
    for (int16_t p = 1; p <= cPositions; ++p) WriteLine(summary(p));
    for (int16_t p = 1; p <= cPositions; ++p) {
        if (!Detection().sDevicePresent[p]) continue;
        general::TextList lines;
        BuildIdentifyReport(lines, p);
        std::string title = DeviceInfoTitle(p);
        if (!title.empty() && title.back() == ' ') title.pop_back();
        WriteLine("");
        WriteLine(title);
        for (int32_t i = 1; i <= lines.UBound(); ++i) WriteLine(lines(i));
    }
    std::fflush(stdout);
}

}  // namespace tarvinox
