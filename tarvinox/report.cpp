// The identify report: one line per decoded item of the identify words.
#include "tarvinox/report.h"

#include "biosdisk/biosdisk.h"
#include "general/helpers.h"
#include "tarvinox/detect.h"

namespace tarvinox {
namespace {

using general::AppendToArray;
using general::FormatThousands;
using general::NumberText;
using general::TextList;

// Bits first to last inclusive, moved down to bit 0: for 0x8580, bits 8 to 12 give 5.
int16_t Bits(int16_t word, int16_t first, int16_t last) { return general::GetBits(word, first, last); }
bool Bit(int16_t word, int16_t bit) { return Bits(word, bit, bit) == 1; }

// Takes 64 bits because sector counts built from two unsigned words can exceed the int32_t range.
std::string Grouped(int64_t n) { return FormatThousands(NumberText(n)); }
std::string Plain(int64_t n) { return NumberText(n); }

std::string YesNo(bool yes) { return yes ? "Yes" : "No"; }

// " 0, 1, 2" for modes 0, 1 and 2; empty for no mode.
std::string ModeList(int16_t word, int16_t lastBit, int16_t firstMode) {
    std::string list;
    // Bit i stands for mode i + firstMode: with firstMode 3, the word 0x0003 gives " 3, 4".
    for (int16_t i = 0; i <= lastBit; ++i)
        if (Bit(word, i)) list += Plain(i + firstMode) + ",";
    // Drops the comma after the last mode; pop_back on an empty string would be undefined.
    if (!list.empty()) list.pop_back();
    return list;
}

// A word of 0 means the device gives no value. "NA" brings its own blank, whereas Plain already
// puts one before a number.
std::string CycleTime(const std::string& label, int16_t word) {
    return word == 0 ? label + " NA" : label + Plain(word);
}

}  // namespace

// The position indexes the identify words unchecked, so it must be 1 to 4. Many words count only
// when a validity bit elsewhere is set, which is why most blocks below start with a bit test and
// leave their lines out when it is clear.
void BuildIdentifyReport(TextList& lines, const int16_t& position) {
    const int16_t (&w)[256] = Detection().sIdentify[position];
    // The device sets this bit when its answer is incomplete; the other words cannot be relied on,
    // so this line becomes the whole report.
    if (Bit(w[0], 2)) {
        AppendToArray(lines, "Identify Device response incomplete - rescan the device");
        return;
    }
    // 848Ah is what CompactFlash cards give in word 0: an ATA device,
    // although bit 15 is set.
    const bool packet = Bit(w[0], 15) && static_cast<uint16_t>(w[0]) != 0x848A;
    // Stays 0 unless word 88 is valid and names a mode; the cable line at the end depends on it.
    int16_t highestUltraDma = 0;

    AppendToArray(lines, std::string("Device Protocol : ") + (packet ? "ATAPI" : "ATA"));
    AppendToArray(lines, "Device Uses Removable Media : " + YesNo(Bit(w[0], 7)));
    if (packet) {
        const char* type = "?";
        // Bits 8 to 12 hold the packet device type; a type without a case keeps the "?".
        switch (Bits(w[0], 8, 12)) {
            case 0: type = "Direct-Access"; break;
            case 1: type = "Sequential-Access"; break;
            case 5: type = "CD-ROM"; break;
            default: break;
        }
        AppendToArray(lines, std::string("ATAPI Device Type : ") + type);
    } else {
        AppendToArray(lines, "Default Logical Cylinders : " + Grouped(w[1]));
        AppendToArray(lines, "Default Logical Heads : " + Grouped(w[3]));
        AppendToArray(lines, "Default Logical Sectors Per Track : " + Grouped(w[6]));
    }
    AppendToArray(lines, "Serial Number : " + SerialText(position));
    AppendToArray(lines, "Firmware Revision : " + FirmwareText(position));
    AppendToArray(lines, "Model Number : " + ModelText(position));
    if (!packet)
        AppendToArray(lines, "Maximum Sectors Per Block For Read/Write Multiple : " + Grouped(Bits(w[47], 0, 7)));
    // A clear bit does not rule IORDY out, hence "?" and not "No".
    AppendToArray(lines, std::string("IORDY Flow Control Support : ") + (Bit(w[49], 11) ? "Yes" : "?"));
    AppendToArray(lines, "LBA Support : " + YesNo(Bit(w[49], 9)));
    AppendToArray(lines, "DMA Support : " + YesNo(Bit(w[49], 8)));

    // Word 53 bit 0 vouches for words 54 to 58, the current geometry and capacity.
    if (!packet && Bit(w[53], 0)) {
        AppendToArray(lines, "Current Logical Cylinders : " + Grouped(w[54]));
        AppendToArray(lines, "Current Logical Heads : " + Grouped(w[55]));
        AppendToArray(lines, "Current Logical Sectors Per Track : " + Grouped(w[56]));
        // Unsigned words: a count of 2^31 sectors or more stays positive.
        const int64_t capacity = int64_t{general::WordToLong(w[58])} * 65536 + general::WordToLong(w[57]);
        AppendToArray(lines, "Current Capacity In Sectors : " + Grouped(capacity));
    }
    // Bit 8 vouches for the count in the low byte of the same word.
    if (!packet && Bit(w[59], 8))
        AppendToArray(lines, "Current Sectors Per Block For Read/Write Multiple : " + Grouped(Bits(w[59], 0, 7)));
    if (!packet && Bit(w[49], 9)) {
        // The low word comes first. With word 60 = 0xFC10 and word 61 = 0x00FB the total is 251 *
        // 65536 + 64528 = 16514064; read as signed, the low word would be negative and spoil the
        // sum.
        const int64_t total = int64_t{general::WordToLong(w[61])} * 65536 + general::WordToLong(w[60]);
        AppendToArray(lines, "Total Sectors Addressable In LBA Mode : " + Grouped(total));
        // The largest total, just under 2^32 sectors, times 512 stays far below 2^53, so the
        // double holds the product exactly.
        const double bytes = static_cast<double>(total) * 512.0;
        AppendToArray(lines, "Total Bytes In LBA Mode (calculated) : " + FormatThousands(NumberText(bytes)));
        // Heads and sectors per track are divisors below, so a zero in either skips the line.
        if (w[55] != 0 && w[56] != 0) {
            int32_t heads = w[55], sectors = w[56], cylinders = 0, head = 0, sector = 0;
            // LbaToChs is given a 32-bit sector number, so larger totals are divided directly.
            if (total <= INT32_MAX) {
                int32_t lba = static_cast<int32_t>(total);
                biosdisk::LbaToChs(cylinders, head, sector, lba, heads, sectors);
                AppendToArray(lines, "Cylinders In LBA Mode (calculated) : " + Grouped(cylinders));
            } else {
                // The product is formed in 64 bits. A total of 2147483648 with 16 heads and 63
                // sectors gives 2147483648 / 1008 = 2130440 cylinders.
                AppendToArray(lines, "Cylinders In LBA Mode (calculated) : " +
                                         Grouped(total / (int64_t{heads} * sectors)));
            }
        }
    }
    if (Bit(w[49], 8)) {
        // Bits 0 to 2 list the supported modes and bits 8 to 10 mark the selected one: 0x0407
        // means modes 0, 1 and 2 with mode 2 in use. With no mode selected the second line is left
        // out.
        AppendToArray(lines, "Multiword DMA Transfer Modes Supported :" + ModeList(w[63], 2, 0));
        for (int16_t i = 8; i <= 10; ++i) {
            if (Bit(w[63], i)) {
                AppendToArray(lines, "Current Multiword DMA Transfer Mode :" + Plain(i - 8));
                break;
            }
        }
    }
    // Word 53 bit 1 vouches for words 64, 67 and 68 used here.
    if (Bit(w[53], 1)) {
        const std::string pio = ModeList(w[64], 7, 3);
        if (!pio.empty()) AppendToArray(lines, "Flow Control PIO Modes Supported :" + pio);
        AppendToArray(lines, CycleTime("Minimum PIO Cycle Time Without Flow Control (ns) :", w[67]));
        AppendToArray(lines, CycleTime("Minimum PIO Cycle Time With Flow Control (ns) :", w[68]));
    }
    // Both 0 and FFFFh mean that the device reports no version.
    if (w[80] != 0 && w[80] != -1) {
        // Runs downwards so that the highest claimed version wins: 0x007E gives "ATA/ATAPI-6".
        for (int16_t i = 14; i >= 2; --i) {
            if (Bit(w[80], i)) {
                // std::to_string adds no leading blank, which Plain would put after the hyphen.
                const std::string number = std::to_string(i);
                AppendToArray(lines, "Device claims compliance with : " +
                                         (i <= 3 ? "ATA-" + number : "ATA/ATAPI-" + number));
                break;
            }
        }
    }
    // Word 53 bit 2 vouches for word 88. Its low byte lists the supported modes, searched from the
    // top for the highest; its high byte marks the selected one. 0x203F gives maximum 5 and
    // current 5.
    if (Bit(w[53], 2)) {
        for (int16_t i = 7; i >= 0; --i) {
            if (Bit(w[88], i)) {
                highestUltraDma = i;
                AppendToArray(lines, "Maximum Ultra DMA mode supported :" + Plain(i));
                break;
            }
        }
        for (int16_t i = 8; i <= 15; ++i) {
            if (Bit(w[88], i)) {
                AppendToArray(lines, "Current Ultra DMA mode :" + Plain(i - 8));
                break;
            }
        }
    }
    // Modes above 2 need an 80-conductor cable, which the device detects by the level on CBLID-,
    // so the line matters only for them.
    if (highestUltraDma > 2)
        AppendToArray(lines, std::string("Device sampled CBLID- ") + (Bit(w[93], 13) ? "above" : "below") + " Vih");
}

std::string DeviceInfoTitle(const int16_t& position) {
    switch (position) {
        case 1: return "Tarvinox - Primary Master ";
        case 2: return "Tarvinox - Primary Slave ";
        case 3: return "Tarvinox - Secondary Master ";
        case 4: return "Tarvinox - Secondary Slave ";
        default: return "Tarvinox ";
    }
}

}  // namespace tarvinox
