// vc_savedata and vc_loaddata on real files in a temporary folder.
#include "fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>

using fixture::CaptureRecord;
namespace fs = std::filesystem;

namespace {

// Gives each test a new folder, removed with its content afterwards, so no test finds files left
// by another.
class DataFile : public testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "out7090-XXXXXX").string();
        // mkdtemp() replaces the six X in the string itself, which is why the path is built as a
        // changeable string and copied to dir_ only afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string path(const std::string &name) const { return (dir_ / name).string(); }

    static std::vector<uint8_t> contents(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Every plane gets its own byte pattern.
    static void fill(CaptureRecord &rec) {
        // The plane number shifts the whole pattern, and s / 251 keeps it from simply repeating
        // every 256 bytes. Plane 2 at sample 300 holds 74 + 2100 + 1 = 2175, cut to 127.
        for (int p = 0; p < CaptureRecord::kPlanes; ++p)
            for (int64_t s = 0; s < rec.stride(); ++s)
                rec.plane(p)[s] = uint8_t(p * 37 + s * 7 + s / 251);
    }

    fs::path dir_;
};

struct LayoutCase {
    const char *name;
    int mode;
    int32_t two_boards;
    std::vector<int> planes;   // planes of the blocks, in file order
};

// The second board's planes are the first board's plus 4. Modes 1 and 2 list only the plane where
// each group begins.
const LayoutCase kLayouts[] = {
    {"mode 0, one board", 0, 0, {0, 1, 2, 3}},
    {"mode 0, two boards", 0, 1, {0, 1, 2, 3, 4, 5, 6, 7}},
    {"mode 1, one board", 1, 0, {0, 2}},
    {"mode 1, two boards", 1, 1, {0, 2, 4, 6}},
    {"mode 2, one board", 2, 0, {0}},
    {"mode 2, two boards", 2, 1, {0, 4}},
    {"mode 2, two-board flag 2 counts as one board", 2, 2, {0}},
    {"unknown mode writes nothing", 3, 1, {}},
};

TEST_F(DataFile, BlocksOfEachModeAndBoardCountRoundTrip) {
    const int32_t length = 8160;
    for (const LayoutCase &c : kLayouts) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec(17, c.mode);
        fill(rec);
        // Each case writes to the same file, so saving must also drop the old content: the 65280
        // bytes of the second case are followed by only 16320.
        const std::string file = path("data.qvd");
        vc_savedata(rec.plane0(), length, file.c_str(), rec.board_class(), rec.la_ports.data(), c.two_boards);
        const std::vector<uint8_t> bytes = contents(file);
        ASSERT_EQ(bytes.size(), c.planes.size() * length);

        // A new record's memory is all zero, so the check behind each loaded block can spot a byte
        // written too far.
        CaptureRecord back(17, c.mode);
        for (size_t k = 0; k < c.planes.size(); ++k) {
            const uint8_t *plane = rec.plane(c.planes[k]);
            EXPECT_TRUE(std::equal(plane, plane + length, bytes.begin() + k * length)) << "block " << k;
            // The block number counts in steps of the given length, so block k starts at k * 8160.
            vc_loaddata(back.plane(c.planes[k]), length, file.c_str(), int32_t(k));
            EXPECT_TRUE(std::equal(plane, plane + length, back.plane(c.planes[k]))) << "loaded block " << k;
            EXPECT_EQ(back.plane(c.planes[k])[length], 0) << "past the block";
        }
    }
}

TEST_F(DataFile, BlockTwoStartsAtTwiceTheLength) {
    CaptureRecord rec(17, 0);
    fill(rec);
    const std::string file = path("capture.qvd");
    vc_savedata(rec.plane0(), 8160, file.c_str(), rec.board_class(), rec.la_ports.data(), 0);
    const std::vector<uint8_t> bytes = contents(file);
    ASSERT_EQ(bytes.size(), 32640u);
    // Block 2 begins at 2 * 8160 = 16320, in a file of 4 * 8160 = 32640 bytes.
    EXPECT_TRUE(std::equal(rec.plane(2), rec.plane(2) + 8160, bytes.begin() + 16320));
}

TEST_F(DataFile, AGroupRunsOnThroughItsPlanes) {
    // Mode 1 on the largest board: a block is longer than one plane.
    CaptureRecord rec(19, 1);
    fill(rec);
    // On class 19 a plane has 1025 * 1024 = 1049600 bytes, so each block goes 4096 bytes into the
    // group's second plane.
    const int32_t length = int32_t(rec.stride() + 4096);
    const std::string file = path("deep.qvd");
    vc_savedata(rec.plane0(), length, file.c_str(), rec.board_class(), rec.la_ports.data(), 1);
    const std::vector<uint8_t> bytes = contents(file);
    ASSERT_EQ(bytes.size(), 4u * length);
    // The last group starts in plane 6, so the file must end with the first 4096 bytes of plane 7.
    EXPECT_TRUE(std::equal(rec.plane(7), rec.plane(7) + 4096, bytes.begin() + 4 * length - 4096));
}

TEST_F(DataFile, LengthBeyondTheGroupIsCut) {
    // Board class without a plane size of its own: planes of 129 blocks; the
    // guard pages fault on any read past the record.
    CaptureRecord rec(15, 0);
    fill(rec);
    const std::string file = path("long.qvd");
    vc_savedata(rec.plane0(), INT32_MAX, file.c_str(), rec.board_class(), rec.la_ports.data(), 1);
    // Each of the eight groups is cut to its one plane of 129 * 1024 = 132096 bytes, which makes
    // 1056768 in all.
    EXPECT_EQ(fs::file_size(file), 8u * rec.stride());
    // A negative length counts as nothing to write, but the file is still emptied.
    vc_savedata(rec.plane0(), -5, file.c_str(), rec.board_class(), rec.la_ports.data(), 1);
    EXPECT_EQ(fs::file_size(file), 0u);
}

TEST_F(DataFile, LoadFailuresLeaveTheDestination) {
    CaptureRecord rec(17, 0);
    fill(rec);
    const std::string file = path("short.qvd");
    vc_savedata(rec.plane0(), 100, file.c_str(), rec.board_class(), rec.la_ports.data(), 0);   // 400 bytes

    // The file holds four blocks of 100 bytes. With length 150, block 2 starts at byte 300, where
    // only 100 bytes are left: those are loaded and the rest of the destination stays. With length
    // 100, block 4 starts exactly at the end and loads nothing.
    struct Case {
        const char *name;
        std::string file;
        int32_t length, block;
        size_t kept_from;   // bytes below this are loaded, the rest keeps 0xAB
    };
    const Case cases[] = {
        {"missing file", path("missing.qvd"), 100, 0, 0},
        {"folder instead of a file", dir_.string(), 100, 0, 0},
        {"negative block", file, 100, -1, 0},
        {"block past the end", file, 100, 4, 0},
        {"short file stores what it has", file, 150, 2, 100},
        {"zero length", file, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Longer than the largest length asked for, so a write past the request would show as
        // well.
        std::vector<uint8_t> dest(300, 0xAB);
        vc_loaddata(dest.data(), c.length, c.file.c_str(), c.block);
        const uint8_t *expected = rec.plane(3);   // bytes 300..399 of the file
        for (size_t i = 0; i < dest.size(); ++i)
            ASSERT_EQ(dest[i], i < c.kept_from ? expected[i] : 0xAB) << "byte " << i;
    }
}

TEST_F(DataFile, LoadOpensTheFileReadOnly) {
    // A running program's own file refuses to open for writing, even for root.
    std::vector<uint8_t> dest(4, 0);
    vc_loaddata(dest.data(), 4, "/proc/self/exe", 0);
    // These four bytes open every ELF program, so the check holds for whatever test binary is
    // running.
    EXPECT_EQ(dest, (std::vector<uint8_t>{0x7F, 'E', 'L', 'F'}));
}

TEST_F(DataFile, SaveIntoAMissingFolderWritesNothing) {
    CaptureRecord rec(17, 0);
    // None of the folders in this path exist, and saving must not create them.
    const std::string file = path("no/such/folder/x.qvd");
    vc_savedata(rec.plane0(), 100, file.c_str(), rec.board_class(), rec.la_ports.data(), 1);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(DataFile, PathCrossesAsItsBytes) {
    CaptureRecord rec(17, 2);
    fill(rec);
    // The literal is split because a hex escape takes in all hex digits that follow, and the d and
    // a of "daten" would be read as part of it.
    const std::string file = path("Me\xDF" "daten \xE4.qvd");   // Latin-1 bytes, not UTF-8
    vc_savedata(rec.plane0(), 64, file.c_str(), rec.board_class(), rec.la_ports.data(), 0);
    // Mode 2 with one board writes a single block, so the size is the length itself. It also shows
    // that the file exists under exactly these bytes.
    ASSERT_EQ(fs::file_size(file), 64u);
    std::vector<uint8_t> dest(64, 0);
    vc_loaddata(dest.data(), 64, file.c_str(), 0);
    EXPECT_TRUE(std::equal(dest.begin(), dest.end(), rec.plane(0)));
}

} // namespace
