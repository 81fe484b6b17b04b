#include "tarvinox/program.h"

#include <cstdio>

#include "platform/platform.h"

namespace tarvinox {

void Program() {
    platform::SetTextMode();
    platform::SetTextAttribute(0x1F);
    platform::ClearPage();
    platform::PrintText("Tarvinox");
    platform::Inkey();
}

}  // namespace tarvinox
