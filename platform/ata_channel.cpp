// The ATA channels behind the task-file ports.
#include "platform/machine.h"

namespace platform {

void AttachAtaChannels() {}

}  // namespace platform
