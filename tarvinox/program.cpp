/*
 * Gives the runners a parameterless entry point that forwards to the main dialog.
 */
#include "tarvinox/program.h"

#include "tarvinox/app.h"

namespace tarvinox {

void Program() { MainDialog(); }

}  // namespace tarvinox
