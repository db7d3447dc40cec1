// memchr_floor FILE NAME: the least a scan of a mapped file can cost, the
// anchor of the party search. Maps FILE, finds each NAME[0] with the C
// library's memchr and compares the rest of NAME there; prints the offset of
// the first place that holds NAME, exit status 1 when there is none. NAME is
// taken as it stands (no upcasing).

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || argv[2][0] == '\0') {
        std::fprintf(stderr, "usage: memchr_floor FILE NAME\n");
        return 2;
    }
    const char* const name = argv[2];
    const std::size_t length = std::strlen(name);
    const int fd = ::open(argv[1], O_RDONLY);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    if (size < length) return 1;
    void* const mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (mapped == MAP_FAILED) {
        std::perror(argv[1]);
        return 2;
    }
    const auto* const bytes = static_cast<const char*>(mapped);
    const char* const last = bytes + (size - length);  // the last place a match may start
    for (const char* p = bytes; p <= last; ++p) {
        p = static_cast<const char*>(
            std::memchr(p, name[0], static_cast<std::size_t>(last - p) + 1));
        if (p == nullptr) break;
        if (std::memcmp(p + 1, name + 1, length - 1) == 0) {
            std::printf("%zu\n", static_cast<std::size_t>(p - bytes));
            return 0;
        }
    }
    return 1;
}
