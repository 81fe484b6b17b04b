// Inside the virtual PC: the machine object, its configuration and the host
// adapters. Code outside platform/ includes this only from tests and from
// the program entry; the system's modules use platform.h.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

// ---------------------------------------------------------------- configuration
enum class Adapter { VgaColor, VgaMono, Ega, Cga, Mono };
enum class MouseSetup { Driver, None, BareIret };
enum class ClockMode {
    Real,       // host time, times the speed factor
    Machine,    // headless: advances with the work the program does
    Scripted,   // unit tests: successive readings from a list
};

// One device slot of an ATA channel, as the options describe it.
struct DeviceConfig {
    enum class Kind { None, Disk, CdRom, Busy, NoData, Error, Dump };
    Kind kind = Kind::None;
    std::string origin;                 // the option text, for messages
    std::array<uint16_t, 256> words{};  // identify data of Disk, CdRom, Dump and faults
    bool packet = false;                // answers as an ATAPI device
};

struct MachineConfig {
    Adapter adapter = Adapter::VgaColor;
    bool windows = false;
    MouseSetup mouse = MouseSetup::Driver;
    bool enhancedKeyboard = true;
    ClockMode clock = ClockMode::Machine;
    double speed = 1.0;
    double startSeconds = 12 * 3600.0;   // clock reading at power-on (Machine/Real)
    std::vector<float> scriptedTimes;     // ClockMode::Scripted
    bool hardware = false;                // real ATA channels instead of emulated ones
    uint8_t floatingBus = 0xFF;           // what an empty ATA channel reads (some controllers: 00h)
    // positions 1..4: primary master, primary slave, secondary master, secondary slave
    std::array<DeviceConfig, 5> devices{};
    std::vector<std::pair<int, std::string>> disks;  // BIOS fixed disk 80h+N -> image file
    // Texts do not lie in the program's data segment: the free-memory probe
    // with -4 fails (a program built for far texts).
    bool farTexts = false;
};

// The demo PC: a hard disk as primary master and a CD-ROM as secondary master.
MachineConfig DemoConfig();

// ---------------------------------------------------------------- host adapters
// A host adapter presents the machine to the outside (a terminal, a script)
// and feeds it input. The machine calls it at the moments listed here.
struct Host {
    virtual ~Host() = default;
    // The program looked for a key and the type-ahead buffer was empty.
    virtual void KeyCheckFoundEmpty() {}
    // The program touched the platform (port, clock, memory, key check).
    virtual void Touched() {}
    // A blocking key read found the buffer empty: deliver input or end.
    virtual void WaitForKey() = 0;
    // The program is about to end with `status` (restore what was changed).
    virtual void Ending(int status) { (void)status; }
    // A tone was sounded (the terminal may ring its bell); `seconds` is 0
    // when the PC speaker was switched on for an unknown time.
    virtual void Beep(int hertz, double seconds) { (void)hertz; (void)seconds; }
};

// ---------------------------------------------------------------- ports
struct PortDevice {
    virtual ~PortDevice() = default;
    virtual uint8_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint8_t value) = 0;
    virtual uint16_t InWord(uint16_t port) {
        return static_cast<uint16_t>(In(port) | (In(port) << 8));
    }
};

// ---------------------------------------------------------------- keyboard
struct KeyStroke {
    uint8_t scan = 0;
    uint8_t ch = 0;
    bool enhancedOnly = false;   // not delivered by the plain services 00h/01h
};

// ---------------------------------------------------------------- trace
// A log of port and clock use, switched on by tests.
struct TraceEvent {
    enum class Kind { In, Out, InWord, Clock } kind;
    uint16_t port = 0;
    uint16_t value = 0;
    float seconds = 0;
    double machineSeconds = 0;   // machine time of the event
};

// ---------------------------------------------------------------- the machine
constexpr uint32_t cMemorySize = 1u << 20;
constexpr int cPages = 8;
constexpr int cPageBytes = 4096;
constexpr int cTypeAhead = 15;

struct VideoState {
    int activePage = 0;
    int visiblePage = 0;
    bool cursorVisible = true;
    int cursorStart = 6, cursorEnd = 7;
    uint8_t attribute = 0x07;
    bool blink = true;                       // attribute bit 7 blinks until 1003h
    std::array<bool, cPages> pendingWrap{};  // a write ended in column 80
};

struct MouseState {
    int x = 320, y = 100;     // driver's virtual grid, 640x200
    int buttons = 0;          // bit 0 left, bit 1 right
    int showCounter = -1;     // visible when 0
    uint16_t screenMask = 0x77FF, cursorMask = 0x7700;
    uint64_t polls = 0;       // function 3 calls, for the presenters
};

struct ClockState {
    double machineSeconds = 0;    // since power-on
    double hostMark = 0;          // host time of the last touch (seconds)
    size_t scriptedNext = 0;
};

struct BiosDiskState;     // platform/bios_disk.cpp
struct FarMemoryState;    // platform/far_memory.cpp

struct Machine {
    MachineConfig config;
    std::vector<uint8_t> memory;
    struct Attachment { uint16_t first, last; PortDevice* device; };
    std::vector<Attachment> ports;
    std::vector<std::unique_ptr<PortDevice>> ownedDevices;
    VideoState video;
    std::deque<KeyStroke> keys;
    MouseState mouse;
    ClockState clock;
    Host* host = nullptr;
    bool tracing = false;
    std::vector<TraceEvent> trace;
    std::string bell;             // tones sounded, for tests ("100Hz/1 ...")
    // Status with which a blocking key wait ends when no input can come.
    int statusWithoutInput = cExitScriptEnded;
    std::shared_ptr<BiosDiskState> biosDisk;     // set up on first use
    std::shared_ptr<FarMemoryState> farMemory;   // set up on first use

    uint16_t VideoSegment() const;
    uint8_t* Cell(int page, int row, int col);   // character byte; attribute follows
};

// Makes a fresh machine from `config` (the previous one is gone) and makes it
// current. Devices and services are attached as the configuration says.
Machine& StartMachine(const MachineConfig& config);
Machine& CurrentMachine();
void SetHost(Host* host);

void AttachPorts(uint16_t first, uint16_t last, PortDevice* device);
void AttachOwnedPorts(uint16_t first, uint16_t last, std::unique_ptr<PortDevice> device);

// Keyboard buffer, fed by the host adapters. False when the buffer is full.
bool PushKey(const KeyStroke& key);
// Mouse, fed by the host adapters (x, y in the driver's 640x200 grid).
void SetMouse(int x, int y, int buttons);

// Machine time in seconds since power-on; advancing it is for the consoles.
double MachineSeconds();
void AdvanceMachineTime(double seconds);
constexpr double cTicksPerSecond = 1193182.0 / 65536.0;   // 18.2065

// Interrupt services, one per file.
void Int10(Registers& r);
void Int13(Registers& r);
void Int16(Registers& r);
void Int2F(Registers& r);
void Int33(Registers& r);
void ResetVideo();          // the state of power-on, before any mode set
void SetUpMouseVector();    // the INT 33h vector as the configuration says
void AttachAtaChannels();   // emulated or real channels
void AttachTimer();         // ports 42h, 43h, 61h

// ---------------------------------------------------------------- far memory
// The host bytes that segment:offset names when the `length` bytes from it
// lie inside one text registered by TextOffset (and that text still holds
// them); null otherwise. Nothing outside a registered text is reachable.
uint8_t* ResolveFar(uint16_t segment, uint16_t offset, uint32_t length);

// ---------------------------------------------------------------- BIOS fixed disks
// One INT 13h call as the virtual BIOS saw it, for tests: the registers on
// entry and on return, and the 16 bytes of the disk address packet of
// functions 42h and 43h (empty when the packet did not resolve).
struct DiskCall {
    Registers in, out;
    std::vector<uint8_t> packet;
};
const std::vector<DiskCall>& DiskCalls();
// Fault injection: the next `count` INT 13h calls other than the resets
// (00h, 0Dh) fail with `code`, before anything is done; resets likewise with
// InjectResetFaults. Repeated calls queue up in order.
void InjectDiskFaults(int count, uint8_t code);
void InjectResetFaults(int count, uint8_t code);
// The geometry the virtual BIOS gives an image of `sectors` sectors.
struct DiskGeometry {
    uint16_t cylinders = 0, heads = 0, sectorsPerTrack = 0;
};
DiskGeometry GeometryForSectors(uint32_t sectors);

// Code page 437 as Unicode.
const char* Cp437ToUtf8(uint8_t code);

// The visible page as text: 25 lines of 80 characters, each ended by "\n".
std::string SnapshotText();
// The visible page's attributes: 25 lines of 160 hexadecimal digits.
std::string SnapshotAttributes();

// Thrown by EndProgram; the program entry and the tests catch it.
struct ProgramEnded {
    int status;
};

}  // namespace platform

namespace platform {
// The keystroke a US keyboard gives for a character as typed, or for a key
// name (Enter, Esc, Tab, Shift+Tab, Backspace, Space, the cursor and editing
// keys, F1..F12, Alt+letter, Alt+digit, Alt+Up, Alt+Down).
bool KeyForChar(char c, KeyStroke& key);
bool KeyForName(const std::string& name, KeyStroke& key);
}  // namespace platform

namespace platform {

// ---------------------------------------------------------------- sources
// Fills `device` from a --device SOURCE: a profile name (disk, cdrom), none,
// a fault model (busy, nodata, error) or a dump file. False with a message
// naming the source and the fault when it cannot be used.
bool LoadDeviceSource(const std::string& source, DeviceConfig& device, std::string& error);

// ---------------------------------------------------------------- headless console
struct ScriptStep {
    enum class Kind { Key, Mouse, Press, Release, Wait, Snapshot, Attributes } kind;
    KeyStroke key{};
    int row = 0, col = 0;
    double seconds = 0;
};
// Reads a script file; false with "FILE:LINE: what is wrong" on a bad line.
bool ParseScript(const std::string& file, std::vector<ScriptStep>& steps, std::string& error);
bool ParseScriptText(const std::string& name, const std::string& text,
                     std::vector<ScriptStep>& steps, std::string& error);

// Runs `program` on the current machine fed by `steps`; screens go to `out`.
// Returns the exit status.
int RunHeadless(const std::vector<ScriptStep>& steps, void (*program)(), std::string& out,
                const std::string& scriptName = "script");

// Runs `program` on the current machine with `host` (may be null: no input
// can come). Returns the exit status; the host is told before the end.
int RunProgram(Host* host, void (*program)());

// ---------------------------------------------------------------- options
struct Options {
    enum class Mode { Interactive, Script, Report, Help, Version } mode = Mode::Interactive;
    MachineConfig config = DemoConfig();
    std::string scriptFile;
    std::vector<ScriptStep> steps;
};
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
const char* UsageText();

}  // namespace platform

namespace platform {
// Runs `program` on the terminal (standard input and output), with the
// terminal front end as host. False with a message when there is no usable
// terminal; otherwise the program's exit status is stored in `status`.
bool RunOnTerminal(void (*program)(), int& status, std::string& error);

// With --hardware: asks the host for the real task-file ports before the
// machine starts. False with a message when that is not granted.
bool PrepareHardware(std::string& error);
}  // namespace platform
