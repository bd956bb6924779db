// Hashes each named file with the installer's own SHA-256, fed in 64 KiB
// pieces as a download arrives, and prints "DIGEST  NAME" like sha256sum, so
// that scripts/bench can time it beside sha256sum and openssl.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "files/sha256.h"

int main(int argc, char** argv) {
    static char buffer[65536];
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = ::open(argv[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            std::perror(argv[i]);
            status = 1;
            continue;
        }
        halcyon::Sha256 hasher;
        ssize_t got = 0;
        while ((got = ::read(fd, buffer, sizeof buffer)) > 0) hasher.update(buffer, static_cast<std::size_t>(got));
        ::close(fd);
        if (got < 0) {
            std::perror(argv[i]);
            status = 1;
            continue;
        }
        std::printf("%s  %s\n", hasher.hexDigest().c_str(), argv[i]);
    }
    return status;
}
