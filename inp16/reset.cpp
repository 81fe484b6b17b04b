// Puts every piece of this module's state back to its start value.
#include "inp16/reset.h"

#include "inp16/inp16.h"

namespace inp16 {

Inp16State& Inp16() {
    static Inp16State state;
    return state;
}

void ResetModuleState() { Inp16() = Inp16State{}; }

}  // namespace inp16
