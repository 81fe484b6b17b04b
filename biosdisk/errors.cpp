// The texts of the BIOS status codes.
#include <cstdio>

#include "biosdisk/biosdisk.h"

namespace biosdisk {

// Maps a status code to a fixed English message, so that a caller can show what a transfer, query
// or reset reported. Codes in the table return at once; the rest fall out of the switch and are
// written in hexadecimal after a general prefix. The function keeps no state, and 0 is accepted
// too, with the text for success.
std::string BiosErrorText(int16_t code) {
    // The labels lie between 0 and 255, which fits a status taken from AH and widened without a
    // sign. A sign-extended byte such as -128 would miss case 0x80 and come out as FF80h.
    switch (code) {
        case 0x00: return "No error";
        case 0x01: return "BIOS error invalid function";
        case 0x02: return "BIOS error address mark not found";
        case 0x03: return "BIOS error write protect";
        case 0x04: return "BIOS error sector not found";
        case 0x05: return "BIOS error reset failed";
        case 0x06: return "BIOS error change line active";
        case 0x07: return "BIOS error bad parameter";
        case 0x08: return "BIOS error DMA overrun";
        case 0x09: return "BIOS error DMA boundary";
        case 0x0A: return "BIOS error bad sector";
        case 0x0B: return "BIOS error bad track";
        case 0x0C: return "BIOS error media type not found";
        case 0x0D: return "BIOS error invalid number of sectors";
        case 0x0E: return "BIOS error control data address mark not found";
        case 0x0F: return "BIOS error DMA arbitration level out of range";
        case 0x10: return "BIOS error CRC or ECC on read";
        case 0x11: return "BIOS error corrected data";
        case 0x20: return "BIOS error controller failure";
        case 0x31: return "BIOS error no media in drive";
        case 0x40: return "BIOS error seek failed";
        case 0x80: return "BIOS error timeout";
        case 0xAA: return "BIOS error drive not ready";
        case 0xB0: return "BIOS error volume not locked in drive";
        case 0xB1: return "BIOS error volume locked in drive";
        case 0xB2: return "BIOS error volume not removable";
        case 0xB3: return "BIOS error volume in use";
        case 0xB4: return "BIOS error lock count exceeded";
        case 0xB5: return "BIOS error eject request failed";
        case 0xBB: return "BIOS error undefined";
        case 0xCC: return "BIOS error write fault";
        case 0xE0: return "BIOS error status";
        case 0xFF: return "BIOS error sense failed";
        default: break;
    }
    // The language's hexadecimal text: upper case, no leading zeros, the
    // 16-bit pattern for a negative code.
    char digits[8];
    // The unsigned 16-bit cast limits the text to four digits, so it fits the buffer with its
    // terminator: -1 gives FFFF and 0x12 gives 12.
    std::snprintf(digits, sizeof digits, "%X", static_cast<unsigned>(static_cast<uint16_t>(code)));
    return std::string("Unexpected BIOS error ") + digits + "h";
}

}  // namespace biosdisk
