/*
 * Feeds property list text to the reader and checks either the resulting tree of values or the
 * refusal. A helper wraps a body in the XML header and root element, and one sprite sheet built
 * with it serves the full read, the read from disk and the truncated case. The rejection table
 * demands a null value and exactly one log line that names both the source and the reason. The
 * remaining tests cover the nesting limit, repeated keys, the time taken by a very large
 * dictionary, and UTF-16 input.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/storage/PlistReader.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

namespace {

using engine::PlistReader;
using engine::Value;

// An empty body still gives a well-formed document whose root holds only whitespace, which the
// "no_value" row relies on.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// Holds every value kind the tests read back: dictionary, array, string, boolean, integer, real,
// data and date. The base64 is split over two indented lines, so the reader must skip whitespace
// inside it to arrive at "hello".
const std::string kAtlas = plist(R"(<dict>
    <key>frames</key>
    <dict>
        <key>nose3.png</key>
        <dict>
            <key>frame</key><string>{{2,4},{60,40}}</string>
            <key>offset</key><string>{0,-1}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{64,42}</string>
        </dict>
        <key>eye.png</key>
        <dict>
            <key>frame</key><string>{{70,4},{30,30}}</string>
            <key>rotated</key><false/>
        </dict>
    </dict>
    <key>metadata</key>
    <dict>
        <key>format</key><integer>2</integer>
        <key>textureFileName</key><string>face1.png</string>
        <key>scale</key><real>0.5</real>
        <key>blob</key><data>
            aGVs
            bG8=
        </data>
        <key>made</key><date>2024-01-02T03:04:05Z</date>
        <key>tags</key><array><string>a</string><integer>-7</integer><array/><dict/></array>
        <key>space</key><string> </string>
        <key>empty</key><string/>
        <key>escaped</key><string>a &lt;b&gt; &amp; &#x263A;</string>
    </dict>
</dict>)");

TEST(PlistReader, ReadsASpriteSheetDescription) {
    testsupport::CapturedLog log;
    Value root = PlistReader::readMemory(kAtlas, "atlas");
    ASSERT_TRUE(root.isDict()) << log.text();
    EXPECT_EQ(log.count(), 0u) << log.text();

    const Value& frames = root["frames"];
    ASSERT_EQ(frames.size(), 2u);
    // Keys keep the order of the file.
    EXPECT_EQ(frames.asDict()[0].first, "nose3.png");
    EXPECT_EQ(frames.asDict()[1].first, "eye.png");
    // Geometry stays a plain string here; the reader does not take the braces apart.
    EXPECT_EQ(frames["nose3.png"]["frame"].asString(), "{{2,4},{60,40}}");
    EXPECT_TRUE(frames["nose3.png"]["rotated"].asBool());
    EXPECT_TRUE(frames["eye.png"]["rotated"].isBool());
    // The default is true, so false can only have come from the file.
    EXPECT_FALSE(frames["eye.png"]["rotated"].asBool(true));

    const Value& meta = root["metadata"];
    EXPECT_EQ(meta["format"].asInt(), 2);
    EXPECT_TRUE(meta["format"].isInt());
    EXPECT_FLOAT_EQ(meta["scale"].asFloat(), 0.5f);
    EXPECT_EQ(meta["textureFileName"].asString(), "face1.png");
    EXPECT_EQ(meta["blob"].asBytes(), (Value::Bytes{'h', 'e', 'l', 'l', 'o'}));
    // A date is handed over as its text, not converted to a time.
    EXPECT_EQ(meta["made"].asString(), "2024-01-02T03:04:05Z");
    ASSERT_EQ(meta["tags"].size(), 4u);
    EXPECT_EQ(meta["tags"][0].asString(), "a");
    EXPECT_EQ(meta["tags"][1].asInt(), -7);
    // Empty containers keep their kind: <array/> is still an array and <dict/> still a dictionary.
    EXPECT_TRUE(meta["tags"][2].isArray());
    EXPECT_TRUE(meta["tags"][3].isDict());
    // A string of one space must survive, so text values are not trimmed.
    EXPECT_EQ(meta["space"].asString(), " ");
    EXPECT_TRUE(meta["empty"].isString());
    // Present but empty: the default "x" would appear if the reader had treated the element as
    // missing.
    EXPECT_EQ(meta["empty"].asString("x"), "");
    // The character reference for U+263A comes back as its three UTF-8 bytes, E2 98 BA.
    EXPECT_EQ(meta["escaped"].asString(), "a <b> & \xE2\x98\xBA");
}

TEST(PlistReader, ReadsAFileByPath) {
    testsupport::TempDir dir;
    std::string path = dir.write("sheet.plist", kAtlas);
    Value root = PlistReader::readFile(path);
    EXPECT_EQ(root["metadata"]["textureFileName"].asString(), "face1.png");
}

// The name is used three times: as the source name given to the reader, as text expected in the
// log, and as the test's suffix. Googletest therefore needs it unique and made of letters, digits
// and underscores.
struct BadPlist {
    const char* name;
    std::string text;
    const char* logged;  // part of the one log line
};

class PlistReaderRejects : public testing::TestWithParam<BadPlist> {};

TEST_P(PlistReaderRejects, WithOneLogLineAndNull) {
    testsupport::CapturedLog log;
    Value root = PlistReader::readMemory(GetParam().text, GetParam().name);
    EXPECT_TRUE(root.isNull());
    // Stops here on a wrong count, since the text checks below assume the single line.
    ASSERT_EQ(log.count(), 1u) << log.text();
    EXPECT_TRUE(log.contains(GetParam().name)) << log.text();
    EXPECT_TRUE(log.contains(GetParam().logged)) << log.text();
}

// Builds arrays nested inside each other with the innermost one empty; a depth of 2 gives
// <array><array></array></array> inside the plist root.
std::string deepArrays(int depth) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<array>";
        close += "</array>";
    }
    return plist(open + close);
}

// The binary row gives its length, 13, because the bytes include a NUL that would otherwise end
// the string. In "two_keys" the second key stands where the value of the first is due, so it
// reports the same fault as a key at the end. The 23-digit integer exceeds 64 bits and 1e999
// exceeds a double; both must be refused, not clamped. With 100000 levels the reader has to stop
// at its own limit before recursion or memory becomes the problem.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistReaderRejects,
    testing::Values(
        BadPlist{"empty", "", "not a readable XML plist"},
        BadPlist{"truncated", kAtlas.substr(0, kAtlas.size() / 2), "not a readable XML plist"},
        BadPlist{"not_xml", "frames = { nose3 = 1 }", "not a readable XML plist"},
        BadPlist{"binary", std::string("bplist00\xD1\x01\x02\x00\xFF", 13), "not a readable XML plist"},
        BadPlist{"wrong_root", "<html><body>hi</body></html>", "root element is <html>"},
        BadPlist{"bare_dict", "<dict><key>a</key><true/></dict>", "root element is <dict>"},
        BadPlist{"no_value", plist(""), "empty plist"},
        BadPlist{"key_without_value", plist("<dict><key>a</key></dict>"), "key without a value"},
        BadPlist{"two_keys", plist("<dict><key>a</key><key>b</key><true/></dict>"), "key without a value"},
        BadPlist{"value_without_key", plist("<dict><string>x</string></dict>"), "dict entry without a key"},
        BadPlist{"bad_integer", plist("<dict><key>n</key><integer>12abc</integer></dict>"), "bad integer"},
        BadPlist{"huge_integer", plist("<integer>99999999999999999999999</integer>"), "bad integer"},
        BadPlist{"bad_real", plist("<array><real>1.5.2</real></array>"), "bad real"},
        BadPlist{"nan_real", plist("<array><real>nan</real></array>"), "bad real"},
        BadPlist{"overflow_real", plist("<array><real>1e999</real></array>"), "bad real"},
        BadPlist{"bad_base64", plist("<data>@@@@</data>"), "bad base64"},
        BadPlist{"unknown_element", plist("<array><frame/></array>"), "unknown element"},
        BadPlist{"element_in_string", plist("<string>a<b/>c</string>"), "element inside a text value"},
        BadPlist{"text_in_array", plist("<array>loose<true/></array>"), "text inside array"},
        BadPlist{"content_in_true", plist("<true>yes</true>"), "boolean with content"},
        BadPlist{"too_deep", deepArrays(100000), "nesting deeper"}),
    [](const testing::TestParamInfo<BadPlist>& info) { return std::string(info.param.name); });

TEST(PlistReader, AcceptsNestingUpToTheLimit) {
    testsupport::CapturedLog log;
    Value root = PlistReader::readMemory(deepArrays(PlistReader::maxDepth), "deep");
    // Exactly the limit is accepted, so the limit itself is inclusive.
    ASSERT_TRUE(root.isArray()) << log.text();
    const Value* v = &root;
    // The root is level 1. With a limit of 3 the loop would step twice and end at 3, because
    // indexing the empty innermost array does not give an array.
    int depth = 1;
    while ((*v)[0].isArray()) {
        v = &(*v)[0];
        ++depth;
    }
    EXPECT_EQ(depth, PlistReader::maxDepth);
}

TEST(PlistReader, MissingFileIsOneLogLineAndNull) {
    testsupport::CapturedLog log;
    EXPECT_TRUE(PlistReader::readFile("/nonexistent/dir/sheet.plist").isNull());
    EXPECT_EQ(log.count(), 1u);
    EXPECT_TRUE(log.contains("sheet.plist"));
}

TEST(PlistReader, RepeatedKeyKeepsTheLastValueInTheFirstPlace) {
    Value root = PlistReader::readMemory(plist(
        "<dict><key>a</key><integer>1</integer><key>b</key><integer>2</integer><key>a</key><integer>3</integer></dict>"));
    ASSERT_EQ(root.size(), 2u);
    // The position comes from the first "a" and the value from the last, so the order stays a, b
    // while "a" reads 3.
    EXPECT_EQ(root.asDict()[0].first, "a");
    EXPECT_EQ(root["a"].asInt(), 3);
}

TEST(PlistReader, ADictionaryOfManyKeysReadsInLinearTime) {
    // 200,000 keys (about 6 MB): one comparison per key before it, as it was, takes minutes.
    constexpr int keys = 200000;
    std::string body = "<dict>";
    body.reserve(keys * 40);
    for (int i = 0; i < keys; ++i) {
        const std::string number = std::to_string(i);
        body += "<key>frame";
        body += number;
        body += "</key><integer>";
        body += number;
        body += "</integer>";
    }
    // Repeats an early key after all the others, so the reader must find entry 17 again among
    // 200,000 and overwrite it instead of appending.
    body += "<key>frame17</key><integer>-1</integer></dict>";
    // The steady clock is not moved by changes to the system time. The limit of ten seconds is
    // wide, to tell linear from quadratic work even on a slow machine.
    auto start = std::chrono::steady_clock::now();
    Value root = PlistReader::readMemory(plist(body));
    auto spent = std::chrono::steady_clock::now() - start;
    EXPECT_LT(spent, std::chrono::seconds(10));
    ASSERT_EQ(root.size(), static_cast<std::size_t>(keys)) << "the repeated key replaced its first entry";
    EXPECT_EQ(root["frame17"].asInt(), -1);
    EXPECT_EQ(root.asDict()[17].first, "frame17");
    EXPECT_EQ(root["frame199999"].asInt(), 199999);
    // The last entry is still the last distinct key, so the repeated one added nothing at the end.
    EXPECT_EQ(root.asDict().back().first, "frame199999");
}

TEST(PlistReader, ReadsUtf16WithByteOrderMark) {
    std::string utf8 = plist("<dict><key>name</key><string>caf\xC3\xA9</string></dict>");
    // The declaration has to agree with the bytes that follow. Only the first "UTF-8" is replaced,
    // and that is the one in the XML header.
    utf8.replace(utf8.find("UTF-8"), 5, "UTF-16");
    // FF FE marks little-endian order, so each unit below is written low byte first.
    std::string utf16 = "\xFF\xFE";
    // Read as unsigned, because with a signed char the comparisons with 0xC3 and 0xA9 would never
    // match.
    for (unsigned char c : utf8) {
        // Only ASCII and the two bytes of é occur; é is U+00E9.
        if (c == 0xC3) continue;
        if (c == 0xA9) {
            utf16 += '\xE9';
            utf16 += '\0';
            continue;
        }
        // An ASCII character becomes its own byte followed by zero: 'n' turns into 6E 00.
        utf16 += static_cast<char>(c);
        utf16 += '\0';
    }
    Value root = PlistReader::readMemory(utf16, "utf16");
    // The answer is UTF-8 whatever the encoding of the input, so é is two bytes again.
    EXPECT_EQ(root["name"].asString(), "caf\xC3\xA9");
}

}  // namespace
