// Real ATA task-file ports of this PC (--hardware).
#include "platform/machine.h"

namespace platform {

bool PrepareHardware(std::string& error) {
    error = "--hardware is not available in this build";
    return false;
}

}  // namespace platform
