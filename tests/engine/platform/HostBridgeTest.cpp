/*
 * Checks the text-signature calls the game makes to its host, using two hosts that need no Java:
 * one that answers nothing and one that answers from a table. Signatures are first parsed on their
 * own, since a call is matched against its parsed parameter and result kinds. The host tests then
 * go through the untyped callStatic or a typed wrapper, and an empty answer or false stands for
 * "not answered". An observer set on a host sees unanswered calls as well as answered ones, which
 * is how the tests count and print them.
 */
#include <gtest/gtest.h>

#include "engine/platform/TableHost.h"
#include "engine/platform/null/NullHost.h"
#include "support/CapturedLog.h"

namespace {

using engine::HostType;
using engine::HostValue;

// For a row with ok false, the parameters and result are fillers that are not compared.
struct SignatureCase {
    const char* text;
    bool ok;
    std::vector<HostType> parameters;
    HostType result;
};

class HostSignature : public testing::TestWithParam<SignatureCase> {};

// ASSERT_EQ ends the case when acceptance differs from the row, so the lines below run only for a
// signature that was rightly accepted or rightly rejected.
TEST_P(HostSignature, ParsesTheSupportedTypesOnly) {
    auto parsed = engine::parseHostSignature(GetParam().text);
    ASSERT_EQ(parsed.has_value(), GetParam().ok) << GetParam().text;
    // A rejected signature leaves the optional empty, and reading through it would be undefined
    // behaviour.
    if (!parsed) return;
    EXPECT_EQ(parsed->parameters, GetParam().parameters);
    EXPECT_EQ(parsed->result, GetParam().result);
}

// Parameters are listed in the order they stand between the brackets: "(ZIFDLjava/lang/String;)D"
// gives Bool, Int, Float, Double, String and the result Double. The rejected rows cover void as a
// parameter, text after the result, a missing bracket or result, a long, an array, a class other
// than String, and a String without its closing semicolon.
INSTANTIATE_TEST_SUITE_P(
    Table, HostSignature,
    testing::Values(SignatureCase{"()F", true, {}, HostType::Float}, SignatureCase{"()Z", true, {}, HostType::Bool},
                    SignatureCase{"()V", true, {}, HostType::Void},
                    SignatureCase{"()Ljava/lang/String;", true, {}, HostType::String},
                    SignatureCase{"(Ljava/lang/String;)Ljava/lang/String;", true, {HostType::String}, HostType::String},
                    SignatureCase{"(Ljava/lang/String;)V", true, {HostType::String}, HostType::Void},
                    SignatureCase{"(ZIFDLjava/lang/String;)D", true,
                                  {HostType::Bool, HostType::Int, HostType::Float, HostType::Double, HostType::String},
                                  HostType::Double},
                    SignatureCase{"", false, {}, HostType::Void}, SignatureCase{"F", false, {}, HostType::Void},
                    SignatureCase{"()", false, {}, HostType::Void}, SignatureCase{"(V)V", false, {}, HostType::Void},
                    SignatureCase{"()FF", false, {}, HostType::Void}, SignatureCase{"(I", false, {}, HostType::Void},
                    SignatureCase{"(J)V", false, {}, HostType::Void},
                    SignatureCase{"([Ljava/lang/String;)V", false, {}, HostType::Void},
                    SignatureCase{"(Ljava/lang/Object;)V", false, {}, HostType::Void},
                    SignatureCase{"(Ljava/lang/String)V", false, {}, HostType::Void}));

// Every method the game asks for, as it asks.
struct GameCall {
    const char* method;
    const char* signature;
    // Must agree with the signature in number, order and kind, as a host may refuse the call
    // otherwise.
    engine::HostArgs args;
};

// The NullHost test takes its expected count from the size of this table, so a new row needs no
// change there.
const std::vector<GameCall> kGameCalls = {
    {"profileDeviceJNI", "()F", {}},
    {"getPlatformType", "()Ljava/lang/String;", {}},
    {"getLocaleJNI", "()Ljava/lang/String;", {}},
    {"getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", {"Settings"}},
    {"isInternetAvailableJNI", "()Z", {}},
    {"navigateToDashboardJNI", "()V", {}},
    {"navigateToURLJNI", "(Ljava/lang/String;)V", {"https://example.org/"}},
    {"savePhotoToGalleryJNI", "(Ljava/lang/String;)V", {"/tmp/capturescreen.png"}},
    {"navigateToSettingsJNI", "()V", {}},
    {"getRateURLJNI", "()Ljava/lang/String;", {}},
};

// Each call must both come back empty and reach the observer with an empty answer, so a host that
// drops calls silently would fail on the count.
TEST(NullHost, HasNoMethodAtAllAndSaysSoToTheObserver) {
    engine::NullHost host;
    int observed = 0;
    host.setObserver([&](const engine::HostCallRecord& record) {
        ++observed;
        EXPECT_FALSE(record.answer.has_value()) << record.method;
    });
    for (const auto& call : kGameCalls) EXPECT_FALSE(host.callStatic(call.method, call.signature, call.args)) << call.method;
    // The typed wrappers report to the same observer, once per call, which adds four to the ten
    // table rows: 14 records in all.
    EXPECT_FALSE(host.callStaticFloat("profileDeviceJNI", "()F"));
    EXPECT_FALSE(host.callStaticBool("isInternetAvailableJNI", "()Z"));
    EXPECT_FALSE(host.callStaticString("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", "Music"));
    EXPECT_FALSE(host.callStaticVoid("navigateToDashboardJNI", "()V"));
    EXPECT_EQ(observed, static_cast<int>(kGameCalls.size()) + 4);
}

// Entries are found by method name and signature together. The test goes through a fixed answer, a
// handler that computes its answer, a void handler, calls with no entry, and an entry that is
// taken out again.
TEST(TableHost, AnswersWhatItDefinesAndNothingElse) {
    engine::TableHost host;
    host.defineAnswer("profileDeviceJNI", "()F", 1.0f);
    host.defineAnswer("isInternetAvailableJNI", "()Z", true);
    std::vector<std::string> opened;
    // The handler has to return voidAnswer() and not an empty optional, because callStaticVoid
    // reports true only when the method was answered.
    host.define("navigateToURLJNI", "(Ljava/lang/String;)V", [&](const engine::HostArgs& args) {
        opened.push_back(args[0].asString());
        return engine::voidAnswer();
    });
    host.define("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;",
                [](const engine::HostArgs& args) { return std::optional<HostValue>("<" + args[0].asString() + ">"); });

    EXPECT_EQ(host.callStaticFloat("profileDeviceJNI", "()F"), 1.0f);
    EXPECT_EQ(host.callStaticBool("isInternetAvailableJNI", "()Z"), true);
    // A std::string variable is passed here where other calls pass literals, so both forms are
    // covered as arguments.
    std::string key = "Camera";
    EXPECT_EQ(host.callStaticString("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", key), "<Camera>");
    EXPECT_TRUE(host.callStaticVoid("navigateToURLJNI", "(Ljava/lang/String;)V", "https://example.org/a"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});
    // The same name with another signature is another method.
    EXPECT_FALSE(host.callStaticString("profileDeviceJNI", "()Ljava/lang/String;"));
    // Nothing is defined under this name, so the void call gives false, unlike the answered one
    // above.
    EXPECT_FALSE(host.callStaticVoid("navigateToDashboardJNI", "()V"));
    // Removal takes the signature too; the call that gave 1.0f before is unanswered afterwards.
    host.remove("profileDeviceJNI", "()F");
    EXPECT_FALSE(host.callStaticFloat("profileDeviceJNI", "()F"));
}

// Each mismatch must give an empty answer and exactly one log line, whether it lies in the
// arguments, the expected result kind, the signature text or the handler's answer.
TEST(TableHost, RefusesCallsThatDoNotMatchTheirSignatureWithALogLine) {
    engine::TableHost host;
    int calls = 0;
    // The counter shows whether a refused call got as far as the handler.
    host.define("f", "(Ljava/lang/String;)F", [&](const engine::HostArgs&) {
        ++calls;
        return std::optional<HostValue>(2.0f);
    });
    // Declared to return a float but answers text. The mismatch can only be seen once this handler
    // has run, so here the answer is refused and not the call.
    host.define("wrongAnswer", "()F", [](const engine::HostArgs&) { return std::optional<HostValue>("text"); });

    // Wraps each call as a function giving bool, because the typed wrappers return different
    // optional types that could not share one vector.
    struct Bad {
        std::function<bool()> call;
    };
    std::vector<Bad> bad = {
        {[&] { return host.callStaticFloat("f", "(Ljava/lang/String;)F").has_value(); }},          // missing argument
        {[&] { return host.callStaticFloat("f", "(Ljava/lang/String;)F", 3).has_value(); }},       // int for a string
        {[&] { return host.callStaticFloat("f", "(Ljava/lang/String;)F", "a", "b").has_value(); }},  // one too many
        {[&] { return host.callStaticString("f", "(Ljava/lang/String;)F", "a").has_value(); }},   // kind differs
        {[&] { return host.callStaticFloat("f", "(Ljava/lang/String)F", "a").has_value(); }},     // bad signature
        {[&] { return host.callStaticFloat("wrongAnswer", "()F").has_value(); }},                 // host answered text
    };
    for (std::size_t i = 0; i < bad.size(); ++i) {
        // A new log for each case, so the expected count of one belongs to that case alone.
        testsupport::CapturedLog log;
        EXPECT_FALSE(bad[i].call()) << "case " << i;
        EXPECT_EQ(log.count(), 1u) << "case " << i << "\n" << log.text();
    }
    // The mismatched calls to "f" were refused before its handler ran. The correct call below then
    // shows that the entry still works after the refusals.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(host.callStaticFloat("f", "(Ljava/lang/String;)F", "a"), 2.0f);
}

// Turns each record into one line of text, so that method, signature, arguments and answer are
// compared in a single step, in call order.
TEST(HostBridge, ObserverGetsMethodSignatureArgumentsAndAnswer) {
    engine::TableHost host;
    host.defineAnswer("getLocaleJNI", "()Ljava/lang/String;", "fr");
    std::vector<std::string> records;
    host.setObserver([&](const engine::HostCallRecord& r) {
        std::string line = std::string(r.method) + " " + std::string(r.signature) + " [";
        // Each argument is followed by a semicolon, so an empty string argument prints as "[;]"
        // and stays distinct from no arguments, "[]".
        for (const auto& arg : r.args) line += arg.text() + ";";
        line += "] ";
        if (r.answer) {
            line += "=";
            line += r.answer->text();
        } else {
            line += "none";
        }
        records.push_back(line);
    });
    host.callStaticString("getLocaleJNI", "()Ljava/lang/String;");
    // Neither this method nor "mixed" is defined, so both records end in "none" although their
    // arguments are still reported.
    host.callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", "");
    host.callStatic("mixed", "(ZIFD)V", {true, 7, 0.5f, 0.25});
    EXPECT_EQ(records, (std::vector<std::string>{"getLocaleJNI ()Ljava/lang/String; [] =fr",
                                                 "savePhotoToGalleryJNI (Ljava/lang/String;)V [;] none",
                                                 "mixed (ZIFD)V [true;7;0.5;0.25;] none"}));
}

}  // namespace
