// The USB transport on its own, against a recording backend.
#include "usb_transport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the USB transport through its public functions while a backend without hardware stands in
// for the device and logs the transfers it is handed. The fixture installs that backend and opens
// a device before each test, so tests start with a device open and one open attempt already
// counted. Tests then compare the logged writes, reads and bulk lengths with what the transport
// should send, and set the backend's fields to choose answers and failures. Failed transfers are
// logged too, so log sizes count attempts rather than successes.
struct Sent {
    uint8_t request;
    uint8_t index;
    std::vector<uint8_t> data;
};

class RecordingBackend : public usb::Backend {
public:
    // Only the index equal to openAt can be opened; a value from 1 up makes the transport probe
    // past names that fail.
    bool open(int, int index) override
    {
        ++opens;
        return index == openAt;
    }
    bool ids(uint16_t &vendor, uint16_t &product) override
    {
        vendor = 0x05E3;
        product = 0x7090;
        return !failIds;
    }
    // The request is logged before the result is decided, so a test can count the attempts made
    // while writes fail. The bytes are copied, so the log does not depend on the caller's buffer
    // afterwards.
    bool writeRegisters(uint8_t request, uint8_t index, const uint8_t *data,
                        uint8_t length) override
    {
        writes.push_back({request, index, std::vector<uint8_t>(data, data + length)});
        return !failWrites && !(failAnnouncements && request == usb::kRequestBulkAnnounce);
    }
    // Registers are answered one byte at a time; a longer read is logged but refused, and data
    // stays untouched on failure.
    bool readRegisters(uint8_t request, uint8_t index, uint8_t *data, uint8_t length) override
    {
        reads.push_back({request, index, {}});
        if (failReads || length != 1)
            return false;
        data[0] = answer;
        return true;
    }
    // The length is logged first, so the size is already the 1-based number of this chunk and a
    // failBulkAt of 0 never matches. The buffer is not filled; these tests check lengths and
    // order, not content.
    bool bulkRead(uint8_t *, uint32_t length) override
    {
        bulks.push_back(length);
        return bulks.size() != failBulkAt;
    }
    void close() override { ++closes; }

    // Sizes of the queue's pieces alone. The queue holds pairs of bytes, so its pieces have at
    // least two, while a register select sends one byte and is left out.
    std::vector<uint32_t> pieces() const
    {
        std::vector<uint32_t> sizes;
        for (const Sent &s : writes)
            if (s.request == usb::kRequestWriteSelect && s.data.size() > 1)
                sizes.push_back(uint32_t(s.data.size()));
        return sizes;
    }

    int openAt = 0;
    int opens = 0;
    int closes = 0;
    bool failIds = false; // fails after writing the wanted ids
    bool failWrites = false;
    bool failReads = false;
    bool failAnnouncements = false;
    size_t failBulkAt = 0; // 1-based chunk whose read fails; 0 = none
    uint8_t answer = 0;
    std::vector<Sent> writes;
    std::vector<Sent> reads;
    std::vector<uint32_t> bulks;
};

class Transport : public ::testing::Test {
protected:
    void SetUp() override
    {
        usb::UsbSetBackend(&backend);
        ASSERT_TRUE(usb::UsbOpenDevice(0x05E3, 0x7090, 2));
    }
    // Detaches the backend while it still exists; as a member of the fixture it is destroyed only
    // after TearDown.
    void TearDown() override { usb::UsbSetBackend(nullptr); }

    RecordingBackend backend;
};

struct PieceCase {
    uint32_t pairs;
    std::vector<uint32_t> pieces;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PieceCase.
void PrintTo(const PieceCase &c, std::ostream *os)
{
    *os << c.pairs * 2 << " bytes";
}

class QueuePieces : public Transport, public ::testing::WithParamInterface<PieceCase> { };

TEST_P(QueuePieces, FlushSendsAtMost64BytesPerRequestInOrder)
{
    const PieceCase &c = GetParam();
    // The second byte is the complement of the first, as in 0x01, 0xFE for pair 1, so swapped,
    // lost or reordered bytes show up. With at most 65 pairs no pair repeats.
    for (uint32_t i = 0; i < c.pairs; ++i)
        usb::UsbQueueWrite(uint8_t(i), uint8_t(~i));
    EXPECT_TRUE(backend.writes.empty());
    usb::UsbFlush();
    EXPECT_EQ(backend.pieces(), c.pieces);
    std::vector<uint8_t> sent;
    // Joins the data of every write, whatever its request, so an unexpected extra transfer breaks
    // the size check below.
    for (const Sent &s : backend.writes)
        sent.insert(sent.end(), s.data.begin(), s.data.end());
    ASSERT_EQ(sent.size(), c.pairs * 2);
    for (uint32_t i = 0; i < c.pairs; ++i) {
        EXPECT_EQ(sent[2 * i], uint8_t(i));
        EXPECT_EQ(sent[2 * i + 1], uint8_t(~i));
    }
}

// The sizes sit on the piece limit: nothing queued sends nothing, 128 bytes leave no empty piece
// behind, and 130 bytes end in a piece of 2.
INSTANTIATE_TEST_SUITE_P(Table, QueuePieces,
                         ::testing::Values(PieceCase{0, {}}, PieceCase{1, {2}}, PieceCase{32, {64}},
                                           PieceCase{64, {64, 64}}, PieceCase{65, {64, 64, 2}}),
                         [](const auto &info) {
                             return std::to_string(info.param.pairs * 2) + "Bytes";
                         });

TEST_F(Transport, FullQueueFlushesItselfBeforeTheNextWrite)
{
    // 50,000 pairs fill the queue exactly without sending; the next pair forces the flush and then
    // waits in the queue itself.
    for (uint32_t i = 0; i < 50000; ++i)
        usb::UsbQueueWrite(1, 2);
    EXPECT_TRUE(backend.writes.empty());
    usb::UsbQueueWrite(3, 4);
    // 100,000 / 64 is 1562.5, so 1,562 full pieces and one of 32 bytes; the pair 3, 4 is not among
    // them.
    EXPECT_EQ(backend.pieces().size(), 1563u); // 100,000 bytes
    usb::UsbFlush();
    EXPECT_EQ(backend.writes.back().data, (std::vector<uint8_t>{3, 4}));
}

TEST_F(Transport, StatusReadSendsTheQueueFirstAndSelectsTheUnitsStatus)
{
    usb::UsbQueueWrite(3, 0x80);
    backend.answer = 0x5A;
    EXPECT_EQ(usb::UsbReadStatus(true), 0x5A);
    ASSERT_EQ(backend.writes.size(), 2u);
    EXPECT_EQ(backend.writes[0].data, (std::vector<uint8_t>{3, 0x80}));
    // The status register is selected by number, 14 for the unit asked for with true and 6 for the
    // other, after the queued pair has gone out.
    EXPECT_EQ(backend.writes[1].data, (std::vector<uint8_t>{14}));
    ASSERT_EQ(backend.reads.size(), 1u);
    EXPECT_EQ(backend.reads[0].request, usb::kRequestReadByte);
    backend.failReads = true;
    EXPECT_EQ(usb::UsbReadStatus(false), -1);
    // The select is still sent when the read after it fails; only the result turns into -1.
    EXPECT_EQ(backend.writes.back().data, (std::vector<uint8_t>{6}));
}

TEST_F(Transport, IndexOfTheLastIndexedWriteTravelsWithEveryRequest)
{
    usb::UsbSelectReg(6);
    EXPECT_EQ(backend.writes.back().index, 0);
    usb::UsbWriteIndexed(0x10, 4);
    EXPECT_EQ(backend.writes.back().request, usb::kRequestIndexedWrite);
    EXPECT_EQ(backend.writes.back().data, (std::vector<uint8_t>{4}));
    usb::UsbSelectReg(6);
    EXPECT_EQ(backend.writes.back().index, 0x10);
}

TEST_F(Transport, LinkSpeedFromBitThree)
{
    // 0xF7 has every bit but bit 3 set and must give the same speed as 0x00, so the other bits
    // cannot influence the result.
    for (const auto &[answer, speed] :
         {std::pair{0x08, 1}, std::pair{0x00, 2}, std::pair{0xF7, 2}, std::pair{0xFF, 1}}) {
        backend.answer = uint8_t(answer);
        int got = 0;
        EXPECT_TRUE(usb::UsbGetLinkSpeed(got));
        EXPECT_EQ(got, speed) << answer;
    }
    EXPECT_EQ(backend.reads.back().request, usb::kRequestLinkStatus);
    backend.failReads = true;
    int unchanged = 7;
    EXPECT_FALSE(usb::UsbGetLinkSpeed(unchanged));
    EXPECT_EQ(unchanged, 7);
}

struct BulkCase {
    uint32_t length;
    std::vector<uint32_t> chunks;
};

void PrintTo(const BulkCase &c, std::ostream *os)
{
    *os << c.length << " bytes";
}

class BulkChunks : public Transport, public ::testing::WithParamInterface<BulkCase> { };

TEST_P(BulkChunks, EveryChunkIsAnnouncedWithItsOwnLength)
{
    const BulkCase &c = GetParam();
    std::vector<uint8_t> buffer(c.length);
    EXPECT_TRUE(usb::UsbBulkRead(buffer.data(), c.length, 0x33));
    EXPECT_EQ(backend.bulks, c.chunks);
    ASSERT_EQ(backend.writes.size(), c.chunks.size());
    for (size_t i = 0; i < c.chunks.size(); ++i) {
        const uint32_t n = c.chunks[i];
        EXPECT_EQ(backend.writes[i].request, usb::kRequestBulkAnnounce);
        // The last four bytes are the chunk's length, low byte first: 61440 is 0xF000 and travels
        // as 0x00, 0xF0, 0, 0. The third byte is the caller's last argument.
        EXPECT_EQ(backend.writes[i].data,
                  (std::vector<uint8_t>{0, 0, 0x33, 0, uint8_t(n), uint8_t(n >> 8),
                                        uint8_t(n >> 16), uint8_t(n >> 24)}));
    }
}

// 61441 leaves a final chunk of a single byte, 122880 divides evenly, and 1048575 is 17 * 61440 +
// 4095.
INSTANTIATE_TEST_SUITE_P(
    Table, BulkChunks,
    ::testing::Values(BulkCase{1, {1}}, BulkCase{61440, {61440}}, BulkCase{61441, {61440, 1}},
                      BulkCase{122880, {61440, 61440}},
                      BulkCase{1048575,
                               {61440, 61440, 61440, 61440, 61440, 61440, 61440, 61440, 61440,
                                61440, 61440, 61440, 61440, 61440, 61440, 61440, 61440, 4095}}),
    [](const auto &info) { return std::to_string(info.param.length) + "Bytes"; });

TEST_F(Transport, FailedAnnouncementOrChunkEndsTheBulkRead)
{
    // 200,000 bytes would take four chunks, so a log of two shows that the read stopped at the
    // failure.
    std::vector<uint8_t> buffer(200000);
    backend.failBulkAt = 2;
    EXPECT_FALSE(usb::UsbBulkRead(buffer.data(), 200000, 0));
    EXPECT_EQ(backend.bulks, (std::vector<uint32_t>{61440, 61440}));
    backend.bulks.clear();
    backend.failAnnouncements = true;
    EXPECT_FALSE(usb::UsbBulkRead(buffer.data(), 200000, 0));
    EXPECT_TRUE(backend.bulks.empty());
}

TEST_F(Transport, NothingReachesTheBackendWithoutAnOpenDevice)
{
    usb::UsbCloseDevice();
    EXPECT_EQ(backend.closes, 1);
    usb::UsbQueueWrite(1, 1);
    usb::UsbFlush();
    uint8_t buffer[4];
    EXPECT_EQ(usb::UsbReadStatus(false), -1);
    EXPECT_FALSE(usb::UsbBulkRead(buffer, 4, 0));
    EXPECT_TRUE(backend.writes.empty());
    EXPECT_TRUE(backend.reads.empty());
    EXPECT_TRUE(backend.bulks.empty());
}

// Inside a driver call nothing follows the first transfer that failed, in
// nested calls too; once the outermost call has ended, or outside any call,
// every transfer is tried again and a failed piece does not stop a flush.
TEST_F(Transport, FirstFailedTransferOfACallEndsTheCallsTransfers)
{
    // 65 pairs make three pieces of 64, 64 and 2 bytes, enough to tell a flush that stops from one
    // that goes on.
    const auto queue130Bytes = [] {
        for (int i = 0; i < 65; ++i)
            usb::UsbQueueWrite(1, 2);
    };
    uint8_t buffer[4];
    backend.failWrites = true;
    {
        usb::Call call;
        queue130Bytes();
        usb::UsbFlush();
        EXPECT_TRUE(usb::UsbCallFailed());
        {
            // A nested call must take over the failure of the outer one. Reads would succeed in
            // the backend here, so the -1 comes from the failed call alone.
            usb::Call inner;
            EXPECT_TRUE(usb::UsbCallFailed());
            EXPECT_EQ(usb::UsbReadStatus(false), -1);
        }
        EXPECT_FALSE(usb::UsbBulkRead(buffer, 4, 0));
        EXPECT_TRUE(usb::UsbCallFailed());
    }
    EXPECT_EQ(backend.writes.size(), 1u);
    EXPECT_TRUE(backend.reads.empty());
    EXPECT_TRUE(backend.bulks.empty());
    EXPECT_FALSE(usb::UsbCallFailed());

    queue130Bytes();
    usb::UsbFlush();
    // One attempt from inside the call, then all three pieces outside it, although each of them
    // fails.
    EXPECT_EQ(backend.writes.size(), 1u + 3u);
    backend.failWrites = false;
    usb::Call next;
    EXPECT_EQ(usb::UsbReadStatus(false), 0);
    EXPECT_FALSE(usb::UsbCallFailed());
}

// Whatever a failed descriptor request wrote, the device did not answer.
TEST_F(Transport, DeviceWhoseIdsCannotBeReadNeverMatches)
{
    backend.failIds = true;
    EXPECT_FALSE(usb::UsbOpenDevice(0x05E3, 0x7090, 1));
    EXPECT_FALSE(usb::UsbOpenDevice(0x05E3, 0x7090, 2));
    // The still-image driver's wildcard pair asks for no ids at all.
    EXPECT_TRUE(usb::UsbOpenDevice(0, 0, 2));
}

TEST_F(Transport, ProbeClosesEveryMismatchAndGivesUpAfter127Names)
{
    // Discards the open counted in SetUp, so the numbers below belong to the probes alone.
    backend.opens = backend.closes = 0;
    backend.openAt = 5;
    EXPECT_FALSE(usb::UsbOpenDevice(0x4B7E, 0x0060, 1));
    EXPECT_EQ(backend.opens, 127);
    EXPECT_EQ(backend.closes, 2); // the device left open before, and device 5
    EXPECT_TRUE(usb::UsbOpenDevice(0x05E3, 0x7090, 1));
    // The second probe tries indexes 0 to 5, six opens, and stops at the match.
    EXPECT_EQ(backend.opens, 127 + 6);
}

} // namespace
