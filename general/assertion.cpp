// The assertion failure log and the fatal end of a violated precondition.
#include "general/assertion.h"

#include "platform/platform.h"

namespace general {
namespace {

// The code location of the fatal-error report: source file and line.
std::string Location(const std::source_location& where) {
    std::string file = where.file_name();
    size_t slash = file.find_last_of('/');
    if (slash != std::string::npos) file.erase(0, slash + 1);
    return file + ":" + std::to_string(where.line());
}

}  // namespace

void ReportAssertion(const std::string& module, const std::string& procedure,
                     const std::string& condition) {
    // The leading apostrophe makes each line a comment in BASIC, in keeping with the log's .bas
    // name.
    const std::string content = "' " + module + "\r\n" + "' " + procedure + "\r\n" + "' " + condition + "\r\n";
    std::string error;
    // Nothing recovers from a file error here: it ends the program with its
    // own message, like any other runtime error.
    if (!platform::WriteNewFile("errorlog.bas", content, error))
        platform::FatalError(error, "GENERAL", Location(std::source_location::current()));
}

void RaiseError(int16_t code, const std::string& module, std::source_location where) {
    // The function is declared [[noreturn]], so FatalError must not come back. `where` defaults in
    // the header, so it is filled in at the call and the report names the caller's line, not this
    // one.
    platform::FatalError(ErrorMessage(code), module, Location(where));
}

void FailAssertion(const std::string& module, const std::string& procedure, const std::string& condition,
                   std::source_location where) {
    // The log has to come first, because RaiseError does not return. If the log cannot be written,
    // the program ends inside ReportAssertion with the file error, and error 5 is never raised.
    ReportAssertion(module, procedure, condition);
    // `where` is handed on explicitly; left to its default, it would name this line instead of the
    // failed check.
    RaiseError(5, module, where);
}

std::string ErrorMessage(int16_t code) {
    // The numbers have gaps: a code without its own case, such as 0 or 8, gets the default text,
    // so every code yields a message.
    switch (code) {
        case 2: return "Syntax error";
        case 3: return "RETURN without GOSUB";
        case 4: return "Out of DATA";
        case 5: return "Illegal function call";
        case 6: return "Overflow";
        case 7: return "Out of memory";
        case 9: return "Subscript out of range";
        case 10: return "Duplicate definition";
        case 11: return "Division by zero";
        case 13: return "Type mismatch";
        case 14: return "Out of string space";
        case 16: return "String formula too complex";
        case 19: return "No RESUME";
        case 20: return "RESUME without error";
        case 24: return "Device timeout";
        case 25: return "Device fault";
        case 27: return "Out of paper";
        case 51: return "Internal error";
        case 52: return "Bad file name or number";
        case 53: return "File not found";
        case 54: return "Bad file mode";
        case 55: return "File already open";
        case 57: return "Device I/O error";
        case 58: return "File already exists";
        case 61: return "Disk full";
        case 62: return "Input past end of file";
        case 64: return "Bad file name";
        case 67: return "Too many files";
        case 68: return "Device unavailable";
        case 70: return "Permission denied";
        case 71: return "Disk not ready";
        case 75: return "Path/File access error";
        case 76: return "Path not found";
        default: return "Unprintable error";
    }
}

}  // namespace general
