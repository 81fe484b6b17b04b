// The scan of the four positions, their summary lines and the identify
// text extractors.
#include "general/assertion.h"
#include "tarvinox/detect.h"

namespace tarvinox {
namespace {

constexpr int16_t cPauseMs = 500;

// Entry 0 is unused so that positions index directly; the labels are padded to equal width to
// align the texts after them.
const char* const cLabels[cPositions + 1] = {
    "", "Primary Master  : ", "Primary Slave   : ", "Secondary Master: ", "Secondary Slave : ",
};

// Probe order: the slave of each channel before its master.
constexpr int16_t cScanOrder[cPositions] = {2, 1, 4, 3};

// The other device on the same channel: 1 pairs with 2, and 3 with 4.
int16_t Partner(int16_t position) { return position % 2 == 1 ? position + 1 : position - 1; }

std::string IdentifyText(int16_t position, int first, int last) {
    const int16_t (&words)[256] = Detection().sIdentify[position];
    std::string text;
    // A zero first word counts as a field that was not filled in, and avoids returning a string of
    // zero bytes.
    if (words[first] == 0) return text;
    for (int w = first; w <= last; ++w) {
        const auto word = static_cast<uint16_t>(words[w]);
        // Each word carries two characters, the first in the high byte: 0x4142 gives "AB".
        text += static_cast<char>(word >> 8);
        text += static_cast<char>(word & 0xFF);
    }
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

}  // namespace

void ScanDevices(general::TextList& list) {
    // Tested before any port is touched, since list(1) to list(4) are written at the end.
    if (list.LBound() != 1 || list.UBound() < 4) general::RaiseError(5, "TARVINOX");
    DetectionState& s = Detection();
    // Clears the marks of the previous scan, so a device that no longer answers does not stay
    // present while its old identify words remain.
    for (int16_t p = 1; p <= cPositions; ++p) s.sDevicePresent[p] = 0;

    int16_t status[cPositions + 1] = {};
    for (int i = 0; i < cPositions; ++i) {
        // Pauses only between probes, three times in all, which adds about 1.5 seconds to a scan.
        if (i > 0) CalibratedDelay(cPauseMs);
        ProbeDevice(cScanOrder[i], status[cScanOrder[i]]);
    }

    // The texts wait until all four probes are done: a slave is probed before its master, yet its
    // text can depend on the master's status.
    for (int16_t p : cScanOrder) {
        std::string text;
        switch (status[p]) {
            case cProbeOk:
                text = ModelText(p);
                s.sDevicePresent[p] = -1;
                break;
            case cProbeNoDevice:
                text = "Device not detected";
                break;
            case cProbeBusyTimeout:
                text = "Timeout device busy";
                break;
            case cProbeNoData:
                // A missing slave behind a master that answers for it.
                text = status[Partner(p)] == cProbeOk ? "Device not detected" : "* Unexpected error *";
                break;
            default:
                text = "* Unexpected error *";
                break;
        }
        list(p) = cLabels[p] + text;
    }
}

// Each word holds two characters, so the model has up to 40, the serial number 20 and the firmware
// revision 8.
std::string ModelText(const int16_t& position) { return IdentifyText(position, 27, 46); }
std::string SerialText(const int16_t& position) { return IdentifyText(position, 10, 19); }
std::string FirmwareText(const int16_t& position) { return IdentifyText(position, 23, 26); }

}  // namespace tarvinox
