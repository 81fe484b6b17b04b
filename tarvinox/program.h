#pragma once

namespace tarvinox {

// The program: runs the main dialog and ends when it returns.
void Program();

// --report: scans once and prints the summary lines and every present
// device's report to standard output.
void PrintReport();

}  // namespace tarvinox
