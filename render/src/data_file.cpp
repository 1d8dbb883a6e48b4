// vc_savedata and vc_loaddata: the capture-data file, headerless blocks of
// one channel group each.
#include "capture.h"
#include "out7090.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace out7090 {
namespace {

// Closes the file when the call ends, however it ends.
class File {
public:
    File(const char *path, int flags) : fd_(::open(path, flags | O_CLOEXEC, 0666)) {}
    ~File() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File &) = delete;
    File &operator=(const File &) = delete;

    bool is_open() const { return fd_ >= 0; }

    // One call moves the whole block; the loop only resumes after an
    // interruption or a partial transfer.
    void write_all(const uint8_t *p, size_t n) const {
        while (n > 0) {
            const ssize_t done = ::write(fd_, p, n);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return;
            p += done;
            n -= size_t(done);
        }
    }

    void read_at(uint8_t *p, size_t n, off_t offset) const {
        while (n > 0) {
            const ssize_t done = ::pread(fd_, p, n, offset);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                return;
            p += done;
            n -= size_t(done);
            offset += done;
        }
    }

private:
    int fd_;
};

// Planes whose groups make up the file, in file order.
struct BlockList {
    int planes[8];
    int count;
};

BlockList file_blocks(int mode, bool two) {
    switch (mode) {
    case 0: return two ? BlockList{{0, 1, 2, 3, 4, 5, 6, 7}, 8} : BlockList{{0, 1, 2, 3}, 4};
    case 1: return two ? BlockList{{0, 2, 4, 6}, 4} : BlockList{{0, 2}, 2};
    case 2: return two ? BlockList{{0, 4}, 2} : BlockList{{0}, 1};
    default: return BlockList{{}, 0};
    }
}

} // namespace
} // namespace out7090

using namespace out7090;

extern "C" OUT7090_API void vc_savedata(const uint8_t *plane0, int32_t length, const char *path,
                                        const uint8_t *board_class, const uint8_t *la_ports, int32_t two_boards) {
    const File file(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (!file.is_open())
        return;
    const Record rec(plane0, *board_class, la_ports);
    const BlockList blocks = file_blocks(rec.mode, two_boards == 1);
    // A block is never longer than the group it is taken from.
    const int64_t n = std::clamp<int64_t>(length, 0, rec.samples);
    for (int i = 0; i < blocks.count; ++i)
        file.write_all(rec.plane(blocks.planes[i]), size_t(n));
}

extern "C" OUT7090_API void vc_loaddata(uint8_t *destination, int32_t length, const char *path, int32_t block) {
    if (length <= 0 || block < 0)
        return;
    const File file(path, O_RDONLY);
    if (!file.is_open())
        return;
    file.read_at(destination, size_t(length), off_t(int64_t(length) * block));
}
