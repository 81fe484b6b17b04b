// The terminal front end.
#include "platform/machine.h"

namespace platform {

bool RunOnTerminal(void (*program)(), int& status, std::string& error) {
    (void)program;
    status = cExitUsage;
    error = "the terminal front end is not available in this build; use --script or --report";
    return false;
}

}  // namespace platform
