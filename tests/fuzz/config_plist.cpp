// The daemon's configuration file, XML or binary property list, read as the kiosk reads it at
// start and on every change. Every input must give a record (the defaults for what is unreadable)
// without aborting.

#include "fuzz_support.h"
#include "services/app_configuration/desktop/orbid_configuration_service_mac.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

using namespace kiosk;

class ConfigurationFile : public OrbidConfigurationServiceMac {
public:
    using OrbidConfigurationServiceMac::OrbidConfigurationServiceMac;
    using OrbidConfigurationService::loadConfiguration;
};

// The input lives in an in-memory file that the reader opens by path, as it opens the real one.
int inputFile() {
    static const int fd = memfd_create("orbid.plist", MFD_CLOEXEC);
    if (fd < 0)
        kiosk::fuzz::fuzzFailure("memfd_create failed");
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kiosk::fuzz::logEverything();
    const int fd = inputFile();
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        kiosk::fuzz::fuzzFailure("cannot write the input file");
    ConfigurationFile file(QStringLiteral("/proc/self/fd/%1").arg(fd));
    (void)file.loadConfiguration().toString();
    return 0;
}
