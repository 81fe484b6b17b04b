// The BIOS disk services' state that lives between calls: the buffers the
// BIOS is handed by address (the disk address packet and the result of the
// extended parameter query). They live in the module so that the addresses
// given to the BIOS always name live texts.
#pragma once

#include <string>

namespace biosdisk {

struct BiosDiskModuleState {
    std::string packet;
    std::string extParameters;
};

BiosDiskModuleState& BiosDisk();

}  // namespace biosdisk
