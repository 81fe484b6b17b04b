// Device sources for the emulated ATA channels.
#include "platform/machine.h"

namespace platform {

bool LoadDeviceSource(const std::string& source, DeviceConfig& device, std::string& error) {
    device = DeviceConfig{};
    device.origin = source;
    if (source == "none") return true;
    if (source == "disk") { device.kind = DeviceConfig::Kind::Disk; return true; }
    if (source == "cdrom") { device.kind = DeviceConfig::Kind::CdRom; device.packet = true; return true; }
    error = "--device: unknown source '" + source + "'";
    return false;
}

}  // namespace platform
