/*
 * Tests base64 decoding and encoding, and the inflating of gzip and zlib data. Base64 is checked
 * against a table of accepted and refused texts and by a round trip. The compressed input is made
 * here with zlib itself, then read back, damaged, cut short or limited in size. Refusals show up
 * as an empty optional, and inflating must also log exactly one line for them.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "engine/storage/Compression.h"
#include "support/CapturedLog.h"

namespace {

using engine::ByteBuffer;

ByteBuffer bytesOf(std::string_view text) { return ByteBuffer(text.begin(), text.end()); }

// windowBits 15 gives a zlib stream, 15 + 16 a gzip one.
ByteBuffer compress(const ByteBuffer& input, int windowBits) {
    // Zero-initialising leaves the allocator fields null, which makes zlib use its default
    // allocator. They must be set before deflateInit2.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound needs an initialised stream. With a buffer at least that large, one deflate
    // call with Z_FINISH can complete and return Z_STREAM_END.
    ByteBuffer out(deflateBound(&stream, input.size()) + 32);
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // The buffer was sized for the worst case, so it is cut to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

struct Base64Case {
    const char* text;
    bool ok;
    const char* decoded;
};

class Base64 : public testing::TestWithParam<Base64Case> {};

TEST_P(Base64, DecodesOrRefuses) {
    auto result = engine::base64Decode(GetParam().text);
    ASSERT_EQ(result.has_value(), GetParam().ok) << GetParam().text;
    if (result) {
        EXPECT_EQ(std::string(result->begin(), result->end()), GetParam().decoded);
    }
}

// Padding may be left out and whitespace is skipped, but padding that is present must fit. A lone
// character carries 6 bits, too few for a byte, so "a" is refused; "aGk" needs one '=', so "aGk=="
// is refused.
INSTANTIATE_TEST_SUITE_P(Table, Base64,
                         testing::Values(Base64Case{"", true, ""}, Base64Case{"aGVsbG8=", true, "hello"},
                                         Base64Case{"aGVsbG8", true, "hello"}, Base64Case{"aGVs\n bG8=\r\n", true, "hello"},
                                         Base64Case{"aGk=", true, "hi"}, Base64Case{"aA==", true, "h"},
                                         Base64Case{"a", false, ""}, Base64Case{"aGVsbG8===", false, ""},
                                         Base64Case{"aG=Vs", false, ""}, Base64Case{"aGV$bG8=", false, ""},
                                         Base64Case{"aGk", true, "hi"}, Base64Case{"aGk==", false, ""}));

TEST(Base64, EncodeRoundTripsEveryByteValue) {
    ByteBuffer all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
    // The lengths cover the three remainders modulo 3, and with them the three padding forms: 3
    // and 255 leave 0, 1 and 256 leave 1, and 2 leaves 2.
    for (std::size_t length : {0u, 1u, 2u, 3u, 255u, 256u}) {
        ByteBuffer part(all.begin(), all.begin() + static_cast<long>(length));
        auto decoded = engine::base64Decode(engine::base64Encode(part));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded, part);
    }
    EXPECT_EQ(engine::base64Encode(bytesOf("hello")), "aGVsbG8=");
}

TEST(Inflate, ReadsGzipAndZlibStreams) {
    ByteBuffer original;
    for (int i = 0; i < 100000; ++i) original.push_back(static_cast<std::uint8_t>((i * 7) % 251));
    for (int windowBits : {15, 15 + 16}) {
        ByteBuffer packed = compress(original, windowBits);
        EXPECT_EQ(engine::isGzipData(packed), windowBits > 15);
        EXPECT_EQ(engine::isZlibData(packed), windowBits == 15);
        auto inflated = engine::inflateData(packed);
        ASSERT_TRUE(inflated);
        EXPECT_EQ(*inflated, original);
    }
}

TEST(Inflate, RefusesDamagedOrOversizedStreamsWithOneLogLine) {
    ByteBuffer original(200000, 'x');
    ByteBuffer gzip = compress(original, 15 + 16);
    ByteBuffer corrupt = gzip;
    // The damage sits in the middle, so the gzip header stays valid and the error must be noticed
    // while inflating or at the checksum.
    corrupt[corrupt.size() / 2] ^= 0xFF;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    ByteBuffer truncated(gzip.begin(), gzip.begin() + static_cast<long>(gzip.size() / 2));
    ByteBuffer noHeader = bytesOf("plain text, not compressed");

    // The last pair is an intact stream. It is refused because its 200000 bytes exceed the limit
    // of 1000.
    for (const auto& [input, maxOutput] :
         {std::pair{truncated, std::size_t{1} << 30}, std::pair{corrupt, std::size_t{1} << 30},
          std::pair{noHeader, std::size_t{1} << 30}, std::pair{ByteBuffer{}, std::size_t{1} << 30},
          std::pair{gzip, std::size_t{1000}}}) {
        testsupport::CapturedLog log;
        EXPECT_FALSE(engine::inflateData(input, maxOutput).has_value());
        EXPECT_EQ(log.count(), 1u) << log.text();
    }
}

}  // namespace
