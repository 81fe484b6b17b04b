// The assertion failure log and the fatal end that follows a violated
// precondition.
#pragma once

#include <cstdint>
#include <source_location>
#include <string>

namespace general {

// Writes "errorlog.bas" in the current directory: three lines "' " + module,
// "' " + procedure, "' " + condition, each ended by CR LF; replaces an
// earlier log. A log that cannot be written ends the program through the
// fatal-error report with the file error's own message.
void ReportAssertion(const std::string& module, const std::string& procedure,
                     const std::string& condition);

// Raises runtime error `code` in `module`: the fatal-error report
// ("Illegal function call" for 5) at the code location, then the end.
[[noreturn]] void RaiseError(int16_t code, const std::string& module,
                             std::source_location where = std::source_location::current());

// The convention of every checking procedure: log the first failed check,
// then raise error 5.
[[noreturn]] void FailAssertion(const std::string& module, const std::string& procedure,
                                const std::string& condition,
                                std::source_location where = std::source_location::current());

// The runtime's message for an error number ("Illegal function call" for 5).
std::string ErrorMessage(int16_t code);

}  // namespace general
