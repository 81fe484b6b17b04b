// --report: the scan and the reports as text on standard output.
#include "tarvinox/program.h"

namespace tarvinox {

void PrintReport() {}

}  // namespace tarvinox
