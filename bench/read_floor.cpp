// read_floor FILE: the least a walk of the whole file through reads can cost,
// the anchor of partyedit parties. Reads FILE from start to end with read(2)
// into one buffer of 1 MiB and prints the number of bytes read.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: read_floor FILE\n");
        return 2;
    }
    const int fd = ::open(argv[1], O_RDONLY);
    if (fd < 0) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<char> buffer(std::size_t{1} << 20);
    long long total = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            std::perror(argv[1]);
            return 2;
        }
        if (n == 0) break;
        total += n;
    }
    std::printf("%lld\n", total);
    return 0;
}
