// arc4random for GCC's static C++ runtime, which Debian's GCC builds for glibc 2.36 and which calls
// it for std::random_device. Defined here, from getrandom (glibc 2.25), the runtime linked into our
// binaries takes this one and needs no C library newer than the oldest we run on. Compiled with
// hidden symbols, so that it never stands in for a host's own.
#include <stdint.h>
#include <sys/random.h>

uint32_t arc4random(void)
{
    uint32_t value = 0;
    unsigned char* bytes = (unsigned char*) &value;
    size_t filled = 0;
    while (filled < sizeof value)
    {
        const ssize_t got = getrandom(bytes + filled, sizeof value - filled, 0);
        if (got > 0)
            filled += (size_t) got;
    }
    return value;
}
