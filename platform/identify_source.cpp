// Device sources for the emulated ATA channels: the built-in profiles, the
// fault models and identify dumps (512 raw bytes or hdparm --Istdout text).
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/ata.h"

namespace platform {
namespace {

using Words = std::array<uint16_t, 256>;

// Texts are stored two characters to a word, the first in the high byte,
// padded with blanks.
void PutText(Words& w, int first, int words, const std::string& text) {
    for (int i = 0; i < words; ++i) {
        const size_t at = static_cast<size_t>(2 * i);
        const auto hi = static_cast<uint8_t>(at < text.size() ? text[at] : ' ');
        const auto lo = static_cast<uint8_t>(at + 1 < text.size() ? text[at + 1] : ' ');
        w[static_cast<size_t>(first + i)] = static_cast<uint16_t>(hi << 8 | lo);
    }
}

// Word 255: signature A5h and the checksum that makes all 512 bytes add up
// to zero.
void PutIntegrity(Words& w) {
    unsigned sum = 0xA5;
    for (int i = 0; i < 255; ++i) sum += (w[static_cast<size_t>(i)] & 0xFF) + (w[static_cast<size_t>(i)] >> 8);
    w[255] = static_cast<uint16_t>(((0x100 - (sum & 0xFF)) & 0xFF) << 8 | 0xA5);
}

// A 20 GB hard disk of the ATA/ATAPI-5 era: LBA, multiword DMA 2, PIO 4,
// Ultra DMA 5 selected, 80-conductor cable detected.
Words DiskWords() {
    Words w{};
    w[0] = 0x0040;                        // fixed device
    w[1] = 16383; w[3] = 16; w[6] = 63;   // default geometry
    PutText(w, 10, 10, "        TVX20D0417A3");
    PutText(w, 23, 4, "2.14A");
    PutText(w, 27, 20, "Tarvinox Virtual Disk TVD-2040");
    w[47] = 0x8010;    // read/write multiple up to 16 sectors
    w[49] = 0x0F00;    // IORDY, IORDY may be disabled, LBA, DMA
    w[50] = 0x4000;
    w[51] = 0x0200; w[52] = 0x0200;
    w[53] = 0x0007;    // words 54-58, 64-70 and 88 valid
    w[54] = 16383; w[55] = 16; w[56] = 63;
    w[57] = 0xFC10; w[58] = 0x00FB;   // 16,514,064 sectors in the current geometry
    w[59] = 0x0110;    // multiple set to 16
    w[60] = 0xA780; w[61] = 0x0254;   // 39,102,336 sectors in LBA mode
    w[63] = 0x0407;    // multiword DMA 0-2, mode 2 selected
    w[64] = 0x0003;    // PIO 3 and 4
    w[65] = 120; w[66] = 120; w[67] = 240; w[68] = 120;
    w[80] = 0x003E;    // ATA-1 to ATA/ATAPI-5
    w[82] = 0x746B; w[83] = 0x4301; w[84] = 0x4000;
    w[85] = 0x7469; w[86] = 0x0301; w[87] = 0x4000;
    w[88] = 0x203F;    // Ultra DMA 0-5, mode 5 selected
    w[93] = 0x600B;    // CBLID- above Vih: 80-conductor cable
    PutIntegrity(w);
    return w;
}

// An ATAPI CD-ROM drive: removable, Ultra DMA 2 on a 40-conductor cable.
Words CdRomWords() {
    Words w{};
    w[0] = 0x85C0;     // packet device, CD-ROM, removable, 12-byte packets
    PutText(w, 10, 10, "      TVC52X0010927");
    PutText(w, 23, 4, "1.06");
    PutText(w, 27, 20, "Tarvinox Virtual CD-ROM TVC-52X");
    w[49] = 0x0F00;
    w[53] = 0x0006;    // words 64-70 and 88 valid
    w[63] = 0x0407;
    w[64] = 0x0003;
    w[65] = 120; w[66] = 120; w[67] = 227; w[68] = 120;
    w[71] = 0; w[72] = 0;
    w[80] = 0x001E;    // up to ATA/ATAPI-4
    w[88] = 0x0407;    // Ultra DMA 0-2, mode 2 selected
    w[93] = 0x4000;
    PutIntegrity(w);
    return w;
}

bool HexWord(const std::string& token, uint16_t& value) {
    if (token.size() != 4) return false;
    unsigned v = 0;
    for (char c : token) {
        int d = c >= '0' && c <= '9' ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    value = static_cast<uint16_t>(v);
    return true;
}

std::string Printable(const std::string& token) {
    std::string out;
    for (unsigned char c : token.substr(0, 16)) out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    return token.size() > 16 ? out + "..." : out;
}

bool ParseText(const std::string& content, Words& words, std::string& fault) {
    std::istringstream in(content);
    std::string line;
    int lineNumber = 0, count = 0;
    bool header = false, started = false;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream tokens(line);
        std::string token;
        if (!(tokens >> token)) continue;   // blank line
        if (!started && !header && token.rfind("/dev/", 0) == 0 && token.back() == ':') {
            header = true;
            if (tokens >> token) {
                fault = "line " + std::to_string(lineNumber) + ": unexpected text after the device name";
                return false;
            }
            continue;
        }
        started = true;
        do {
            uint16_t value = 0;
            if (!HexWord(token, value)) {
                fault = "line " + std::to_string(lineNumber) + ": bad word '" + Printable(token) +
                        "' (expected four hexadecimal digits)";
                return false;
            }
            if (count == 256) {
                fault = "line " + std::to_string(lineNumber) + ": more than 256 words";
                return false;
            }
            words[static_cast<size_t>(count++)] = value;
        } while (tokens >> token);
    }
    if (count < 256) {
        fault = "only " + std::to_string(count) + " words (256 needed)";
        return false;
    }
    return true;
}

bool LooksLikeText(const std::string& content) {
    for (unsigned char c : content)
        if (!(c == '\n' || c == '\r' || c == '\t' || (c >= 0x20 && c < 0x7F))) return false;
    return true;
}

constexpr size_t cMaxDumpBytes = 64 * 1024;

}  // namespace

Words ProfileWords(DeviceConfig::Kind kind) {
    return kind == DeviceConfig::Kind::CdRom ? CdRomWords() : DiskWords();
}

bool ParseIdentifyDump(const std::string& content, Words& words, std::string& fault) {
    words = Words{};
    // A 512-byte file is raw unless it is the start of a text dump.
    const size_t first = content.find_first_not_of(" \t\r\n");
    const bool textHeader = first != std::string::npos && content.compare(first, 5, "/dev/") == 0;
    if (content.size() == 512 && !textHeader) {
        for (size_t i = 0; i < 256; ++i)
            words[i] = static_cast<uint16_t>(static_cast<uint8_t>(content[2 * i]) |
                                             static_cast<uint8_t>(content[2 * i + 1]) << 8);
        return true;
    }
    if (!content.empty() && LooksLikeText(content)) return ParseText(content, words, fault);
    fault = "wrong size: " + std::to_string(content.size()) +
            " bytes (expected 512 raw bytes or the text of hdparm --Istdout)";
    return false;
}

bool LoadDeviceSource(const std::string& source, DeviceConfig& device, std::string& error) {
    device = DeviceConfig{};
    device.origin = source;
    using Kind = DeviceConfig::Kind;
    struct Named { const char* name; Kind kind; };
    static const Named cNamed[] = {{"none", Kind::None},   {"disk", Kind::Disk},
                                   {"cdrom", Kind::CdRom}, {"busy", Kind::Busy},
                                   {"nodata", Kind::NoData}, {"error", Kind::Error}};
    for (const Named& n : cNamed) {
        if (source != n.name) continue;
        device.kind = n.kind;
        if (n.kind != Kind::None) device.words = ProfileWords(n.kind);
        device.packet = n.kind == Kind::CdRom;
        return true;
    }
    // Anything else names a dump file.
    const std::string what = "--device: " + source + ": ";
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) {
        error = what + "cannot read the dump file (" + std::strerror(errno) + ")";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = what + "not a regular file";
        return false;
    }
    if (static_cast<size_t>(st.st_size) > cMaxDumpBytes) {
        error = what + "wrong size: " + std::to_string(st.st_size) +
                " bytes (expected 512 raw bytes or the text of hdparm --Istdout)";
        return false;
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        error = what + "cannot read the dump file (" + std::strerror(errno) + ")";
        return false;
    }
    std::string fault;
    if (!ParseIdentifyDump(content.str(), device.words, fault)) {
        error = what + fault;
        return false;
    }
    device.kind = Kind::Dump;
    device.packet = PacketDeviceWords(device.words);
    return true;
}

}  // namespace platform
