// The game's questions to the host activity: each with a host that answers and with a host that
// lacks the method (the fallback), the platform-kind and locale rules, and the alert.

#include "FoundationFixture.h"

#include <functional>

#include "engine/storage/Store.h"
#include "engine/ui/MessageBox.h"
#include "game/foundation/AppSettings.h"
#include "game/foundation/FileOperations.h"
#include "game/foundation/GameConfig.h"
#include "game/foundation/Navigation.h"

using namespace foundationtest;
using engine::HostValue;

namespace {

// Every host method the game calls, with how the game calls it and what a host without it gives.
struct HostCase {
    // Puts the game's questions to a host that defines the method and to one that lacks it, and
    // compares the results as text. The table from hostCases drives that comparison; the tests
    // after it take up single rules, such as the platform kind, the stored locale and the alert. A
    // RecordingHost gets its methods through define or defineAnswer before startApp takes it over,
    // and notes the names it is asked for in calls.
    const char* method;
    // In JNI notation, arguments in brackets and then the result: ()F takes nothing and returns a
    // float, Z is a boolean and V means no result.
    const char* signature;
    HostValue answer;                   // what a host that has the method answers
    // Text lets floats, booleans and strings share one column. Calls without a result return an
    // empty string either way, so for them only the call count and the recorded lookup tell the
    // two hosts apart.
    std::function<std::string()> call;  // the game's call, its result as text
    std::string withAnswer;             // the game's result then
    std::string fallback;               // the game's result from a host without the method
};

// Floats go through std::to_string on both sides, so 0.5 is compared as 0.500000. A missing
// translation gives the fixed word test and not the key that was asked for.
std::vector<HostCase> hostCases() {
    return {
        {"profileDeviceJNI", "()F", HostValue(1.0f), [] { return std::to_string(AppSettings::profileDevice()); },
         std::to_string(1.0f), std::to_string(0.5f)},
        {"getPlatformType", "()Ljava/lang/String;", HostValue("android"), [] { return AppSettings::getPlatformType(); },
         "android", ""},
        {"getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", HostValue("Musik"),
         [] { return AppSettings::getLocalizedText("Music"); }, "Musik", "test"},
        {"isInternetAvailableJNI", "()Z", HostValue(true),
         [] { return std::string(Navigation::isInternetAvailable() ? "yes" : "no"); }, "yes", "no"},
        {"getRateURLJNI", "()Ljava/lang/String;", HostValue("https://store.example/rate"),
         [] { return AppSettings::getRateURL(); }, "https://store.example/rate", GameConfig::fallbackRateURL},
        {"navigateToDashboardJNI", "()V", HostValue(), [] { Navigation::navigateToDashboard(); return std::string(); },
         "", ""},
        {"navigateToURLJNI", "(Ljava/lang/String;)V", HostValue(),
         [] { Navigation::navigateToURL("https://example.org/"); return std::string(); }, "", ""},
        {"navigateToSettingsJNI", "()V", HostValue(), [] { Navigation::navigateToSettings(); return std::string(); },
         "", ""},
        {"savePhotoToGalleryJNI", "(Ljava/lang/String;)V", HostValue(),
         [] { FileOperations::saveImageToGallery("/tmp/capturescreen.png"); return std::string(); }, "", ""},
    };
}

TEST_F(FoundationTest, EveryHostMethodAnswersOrFallsBack) {
    for (const HostCase& c : hostCases()) {
        SCOPED_TRACE(c.method);
        // A host that has the method: it is called once, with the game's arguments.
        auto host = std::make_unique<RecordingHost>();
        int calls = 0;
        engine::HostArgs seenArgs;
        // Holds references to locals of this round. The host that owns it is gone by the second
        // startApp, which drops the previous application first.
        host->define(c.method, c.signature, [&](const engine::HostArgs& args) {
            ++calls;
            seenArgs = args;
            return std::optional<HostValue>(c.answer);
        });
        startApp(std::move(host));
        EXPECT_EQ(c.call(), c.withAnswer);
        // Counts this method alone. The rate address also asks for the platform, which this host
        // lacks, so the plain rate method is the one called.
        EXPECT_EQ(calls, 1);

        // A host without it (every other method present does not matter): the fallback.
        auto lacking = std::make_unique<RecordingHost>();
        // Taken before the move, as startApp passes ownership to the application; the pointer is
        // good until app.reset() at the end of the round.
        RecordingHost* lackingHost = lacking.get();
        startApp(std::move(lacking));
        EXPECT_EQ(c.call(), c.fallback);
        // A lookup is recorded even when the host has no such method, so an answer remembered from
        // the first host would show up here as a missing name.
        EXPECT_NE(std::find(lackingHost->calls.begin(), lackingHost->calls.end(), c.method), lackingHost->calls.end())
            << "the method is looked up afresh";
        app.reset();
    }
}

// startApp is not called, so there is no host to ask. The last two calls give no result; the test
// is that they return.
TEST_F(FoundationTest, WithNoApplicationEveryCallFallsBack) {
    EXPECT_FLOAT_EQ(AppSettings::profileDevice(), 0.5f);
    EXPECT_EQ(AppSettings::getLocalizedText("Music"), "test");
    EXPECT_FALSE(Navigation::isInternetAvailable());
    Navigation::navigateToURL("https://example.org/");
    FileOperations::saveImageToGallery("");
}

TEST_F(FoundationTest, GalleryAndAddressesPassTheirArgumentsThrough) {
    auto host = std::make_unique<RecordingHost>();
    std::vector<std::string> received;
    auto recordArg = [&](const engine::HostArgs& args) {
        received.push_back(args.at(0).asString());
        return engine::voidAnswer();
    };
    host->define("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", recordArg);
    host->define("navigateToURLJNI", "(Ljava/lang/String;)V", recordArg);
    startApp(std::move(host));
    FileOperations::saveImageToGallery("/w/capturescreen.png");
    // An empty path is handed on and not filtered out: the expected list has an empty string in
    // the middle.
    FileOperations::saveImageToGallery("");
    Navigation::navigateToURL("https://apps.example/dev");
    EXPECT_EQ(received, (std::vector<std::string>{"/w/capturescreen.png", "", "https://apps.example/dev"}));
}

struct PlatformCase {
    std::optional<std::string> platform;  // nullopt: the host lacks the method
    bool crossPromo;
};

class PlatformKindTest : public FoundationTest, public ::testing::WithParamInterface<PlatformCase> {};

// The comparison neither folds case nor trims: Amazon with a capital and amazon with a trailing
// space both keep the cross promotion. The parent page is on for every kind in the table.
TEST_P(PlatformKindTest, OnlyExactlyAmazonHidesTheCrossPromotion) {
    auto host = std::make_unique<RecordingHost>();
    if (GetParam().platform) host->defineAnswer("getPlatformType", "()Ljava/lang/String;", *GetParam().platform);
    startApp(std::move(host));
    AppSettings::initSettings();
    EXPECT_EQ(CustomGlobals::isCrossPromoOn, GetParam().crossPromo);
    EXPECT_TRUE(CustomGlobals::isParentPageOn);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlatformKindTest,
                         ::testing::Values(PlatformCase{"amazon", false}, PlatformCase{"Amazon", true},
                                           PlatformCase{"android", true}, PlatformCase{"amazon ", true},
                                           PlatformCase{"", true}, PlatformCase{std::nullopt, true}));

// Both rate methods are defined, with different addresses, so the result tells which one was
// asked.
TEST_F(FoundationTest, TheRateAddressAsksTheAmazonMethodOnAmazon) {
    auto host = std::make_unique<RecordingHost>();
    host->defineAnswer("getPlatformType", "()Ljava/lang/String;", "amazon");
    host->defineAnswer("getRateURLJNI", "()Ljava/lang/String;", "https://play.example/rate");
    host->defineAnswer("getRateURLAmazonJNI", "()Ljava/lang/String;", "https://amazon.example/rate");
    startApp(std::move(host));
    EXPECT_EQ(AppSettings::getRateURL(), "https://amazon.example/rate");
}

TEST_F(FoundationTest, AReportedLocaleIsStoredFlushedAndKept) {
    auto host = std::make_unique<RecordingHost>();
    host->defineAnswer("getLocaleJNI", "()Ljava/lang/String;", "de");
    startApp(std::move(host));
    AppSettings::initSettings();
    EXPECT_EQ(CustomGlobals::currentLanguage, "de");
    // A second store opened on the same path sees only what is in the file. The application is
    // still running, so the value must have been written by initSettings and not at shut-down.
    engine::Store reread(app->getStore().path());
    EXPECT_EQ(reread.getString("currentLanguage"), "de") << "flushed to the file";
}

TEST_F(FoundationTest, AnEmptyLocaleCountsAsNoAnswer) {
    auto host = std::make_unique<RecordingHost>();
    host->defineAnswer("getLocaleJNI", "()Ljava/lang/String;", "");
    startApp(std::move(host));
    AppSettings::initSettings();
    EXPECT_TRUE(CustomGlobals::currentLanguage.empty());
    // Checks for the key itself, since storing an empty language would also read back as empty.
    EXPECT_FALSE(app->getStore().has("currentLanguage"));
}

TEST_F(FoundationTest, AlertShowsTheLocalizedTitleAndMessage) {
    auto host = std::make_unique<RecordingHost>();
    // The brackets mark text that went through the host: NoInternet can only appear as
    // <NoInternet> if showAlert had it translated.
    host->define("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", [](const engine::HostArgs& args) {
        return std::optional<HostValue>(HostValue("<" + args.at(0).asString() + ">"));
    });
    startApp(std::move(host));
    std::vector<std::pair<std::string, std::string>> shown;
    engine::setMessageBoxObserver(
        [&](const std::string& title, const std::string& message) { shown.emplace_back(title, message); });
    Navigation::showAlert("NoInternetTitle", "NoInternet");
    // The observer refers to the local vector, so it is removed before that goes out of scope, and
    // ahead of the ASSERT, which would leave the function early on failure.
    engine::setMessageBoxObserver(nullptr);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "<NoInternetTitle>");
    EXPECT_EQ(shown[0].second, "<NoInternet>");
}

TEST_F(FoundationTest, FontsAddressesAndExtension) {
    EXPECT_EQ(AppSettings::getSystemFont(), "Arial");
    EXPECT_EQ(AppSettings::getSystemFontBold(), "fonts/Helvetica-Bold.ttf");
    EXPECT_EQ(AppSettings::getPlatformPreferredExtension(), "png");
    const std::string url = AppSettings::getCrosspromoURL();
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(url.find("/crosspromo/brovia/page_android/index.html?gameId="), std::string::npos) << url;
    EXPECT_EQ(url.substr(url.size() - std::string(GameConfig::crossPromoGameId).size()), GameConfig::crossPromoGameId);
}

}  // namespace
