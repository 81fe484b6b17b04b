// DOS and runtime services: the multiplex interrupt, files of the current
// directory, the tone, program end and the fatal-error report.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/ata.h"
#include "platform/machine.h"

namespace platform {

void Int2F(Registers& r) {
    Machine& m = CurrentMachine();
    // A kernel driver owning the real ATA ports is the same situation as a
    // Windows underneath: another system shares the channels.
    const bool shared = m.config.hardware && HardwarePortsClaimed();
    if (r.ax == 0x160A && (m.config.windows || shared)) {
        r.ax = 0;          // Windows 3.1 or later answered
        r.bx = 0x030A;     // version 3.10
        r.cx = 0x0003;     // enhanced mode
    }
}

namespace {
// The runtime's message for a failed file operation.
std::string FileErrorText(int error) {
    switch (error) {
        case EACCES: case EPERM: case EROFS: return "Permission denied";
        case ENOSPC: case EDQUOT: return "Disk full";
        case ENOENT: case ENOTDIR: return "Path not found";
        case EIO: return "Device I/O error";
        default: return "Path/File access error";   // a link, a directory, a FIFO, ...
    }
}

bool PlainName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}
}  // namespace

bool WriteNewFile(const std::string& name, const std::string& content, std::string& error) {
    if (!PlainName(name)) {
        error = "Bad file name";
        return false;
    }
    // No link is followed and nothing but a regular file is written: a FIFO
    // or device in the log's place must not block or receive the text, and
    // a hard link must not carry it into another file.
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = FileErrorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink > 1) {
        ::close(fd);
        error = "Path/File access error";
        return false;
    }
    int failure = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    size_t done = 0;
    while (failure == 0 && done < content.size()) {
        ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failure = errno;
        else if (n == 0) failure = EIO;
        else done += static_cast<size_t>(n);
    }
    if (::close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
    if (failure != 0) {
        error = FileErrorText(failure);
        return false;
    }
    return true;
}

int ProbeFile(const std::string& name) {
    int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    switch (errno) {
        case ENOENT: return 53;      // File not found
        case ENOTDIR: return 76;     // Path not found
        case EACCES: case EPERM: return 70;   // Permission denied
        default: return 75;          // Path/File access error
    }
}

void Tone(int hertz, float ticks) {
    Machine& m = CurrentMachine();
    char text[48];
    std::snprintf(text, sizeof text, "%s%dHz/%g", m.bell.empty() ? "" : " ", hertz, static_cast<double>(ticks));
    m.bell += text;
    if (m.host) m.host->Beep(hertz, ticks / cTicksPerSecond);
    AdvanceMachineTime(ticks / cTicksPerSecond);
}

void EndProgram(int status) { throw ProgramEnded{status}; }

void FatalError(const std::string& message, const std::string& module, const std::string& location) {
    Machine& m = CurrentMachine();
    PrintText(message + " in module " + module + " at " + location);
    PrintLineBreak();
    PrintText("Hit any key to return to system");
    m.keys.clear();
    m.statusWithoutInput = cExitFatalError;
    Registers r;
    r.ax = 0x0000;
    Int16(r);   // waits for one key
    EndProgram(cExitFatalError);
}

}  // namespace platform
