// Programmable interval timer channel 2 and the system control port 61h.
#include "platform/machine.h"

namespace platform {

void AttachTimer() {}

}  // namespace platform
