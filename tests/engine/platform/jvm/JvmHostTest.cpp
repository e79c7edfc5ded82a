// The Java host bridge against a real Java VM started in this process. The engine lives in the
// bridge shared library (so the VM can link the natives it exports); the Java stand-ins for the
// host activity and its settings screen are in java/brovia/.

#include <gtest/gtest.h>
#include <jni.h>

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/base/MainThreadQueue.h"
#include "engine/platform/SettingsScreen.h"
#include "engine/platform/jni/JniHost.h"
#include "engine/storage/Store.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

// Under LeakSanitizer: the VM keeps what it allocates until the process ends, and its jar reader
// holds zlib streams from interpreted code (no native frame of its own).
extern "C" const char* __lsan_default_suppressions() {
    // Each entry is matched as a substring against the module, function and source file names in a
    // leak's stack. The last one names a function, so it also covers stacks that show none of the
    // Java libraries.
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libjimage.so\nleak:inflateInit2_\n";
}

namespace {

// Everything the VM prints (its -Xcheck:jni warnings included) comes through here.
std::mutex gVmOutputMutex;
// Grows for the whole process and is not emptied between tests, so a warning printed during one
// test also fails the TearDown check of those that follow. Read and written under gVmOutputMutex.
std::string gVmOutput;

// The VM calls this in place of vfprintf, possibly from threads of its own. The text is formatted
// into a local buffer first, so the lock covers just the append.
jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char buffer[4096];
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    std::lock_guard lock(gVmOutputMutex);
    // vsnprintf returns the length the full text would have had, not what it stored. A
    // 5000-character message returns 5000 but leaves 4095 characters and a terminator in the
    // buffer, hence the cap; a negative result is an error and adds nothing.
    if (length > 0) gVmOutput.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
    return length;
}

// Returns a copy, so callers can search it without holding the lock while the VM goes on printing.
std::string vmOutput() {
    std::lock_guard lock(gVmOutputMutex);
    return gVmOutput;
}

// Null until the first JvmHost test starts the VM. All tests share this one, because a process
// can't start a second VM after destroying the first.
JavaVM* gVm = nullptr;

// Ends the VM after the last test of the program, not after each suite. If a filter left out the
// JvmHost tests, gVm is still null and there is nothing to destroy.
class JvmEnvironment : public testing::Environment {
public:
    void TearDown() override {
        if (gVm) gVm->DestroyJavaVM();
        gVm = nullptr;
    }
};

// Registration happens while statics are initialised, before the tests run. gtest takes ownership
// of the object and deletes it; the variable exists just to make the call happen.
[[maybe_unused]] testing::Environment* const gEnvironment = testing::AddGlobalTestEnvironment(new JvmEnvironment);

// A JNIEnv belongs to one thread, and GetEnv answers for the calling one. Call this from the
// thread that created the VM; on a thread that isn't attached it gives null.
JNIEnv* mainEnv() {
    void* env = nullptr;
    gVm->GetEnv(&env, JNI_VERSION_1_6);
    return static_cast<JNIEnv*>(env);
}

// Raw calls to the test's own Java helpers (not through the bridge under test).
struct Java {
    // Returns a local reference that the caller has to delete. The EXPECT doesn't stop the test,
    // and a failed lookup also leaves a Java exception pending.
    static jclass find(const char* name) {
        jclass type = mainEnv()->FindClass(name);
        EXPECT_NE(type, nullptr) << name;
        return type;
    }
    // The variable arguments go to the VM unconverted, so each must already have the JNI type its
    // place in the signature asks for, such as a jint for "I".
    static void callVoid(const char* cls, const char* name, const char* signature, ...) {
        JNIEnv* env = mainEnv();
        jclass type = find(cls);
        jmethodID method = env->GetStaticMethodID(type, name, signature);
        va_list args;
        va_start(args, signature);
        env->CallStaticVoidMethodV(type, method, args);
        va_end(args);
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(type);
    }
    // Calls a static method that takes nothing and returns int; the signature is fixed to "()I".
    static int callInt(const char* cls, const char* name) {
        JNIEnv* env = mainEnv();
        jclass type = find(cls);
        jint value = env->CallStaticIntMethod(type, env->GetStaticMethodID(type, name, "()I"));
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(type);
        return value;
    }
    static bool callBool(const char* cls, const char* name) {
        JNIEnv* env = mainEnv();
        jclass type = find(cls);
        jboolean value = env->CallStaticBooleanMethod(type, env->GetStaticMethodID(type, name, "()Z"));
        EXPECT_FALSE(env->ExceptionCheck());
        env->DeleteLocalRef(type);
        return value == JNI_TRUE;
    }
    // A String answer as UTF-8 ("<null>" for null); built with the JVM's own modified UTF-8 for ASCII checks.
    static std::string callString(const char* cls, const char* name) {
        JNIEnv* env = mainEnv();
        jclass type = find(cls);
        auto text = static_cast<jstring>(
            env->CallStaticObjectMethod(type, env->GetStaticMethodID(type, name, "()Ljava/lang/String;")));
        EXPECT_FALSE(env->ExceptionCheck());
        std::string out = "<null>";
        if (text) {
            // The characters belong to the VM until they are released, so they are copied into out
            // first.
            const char* chars = env->GetStringUTFChars(text, nullptr);
            out = chars;
            env->ReleaseStringUTFChars(text, chars);
            env->DeleteLocalRef(text);
        }
        env->DeleteLocalRef(type);
        return out;
    }
};

class JvmHost : public testing::Test {
protected:
    // Starts the VM once and loads the bridge. The ASSERTs print the captured VM output, which is
    // where a refused option or a library that won't load is explained.
    static void SetUpTestSuite() {
        if (gVm) return;
        std::string classPath = std::string("-Djava.class.path=") + GOBBLETON_JVM_TEST_JAR;
        std::string library = std::string("-Dgobbleton.bridge.library=") + GOBBLETON_JVM_BRIDGE_LIBRARY;
        // The options hold bare pointers into classPath and library, so both strings must live
        // until JNI_CreateJavaVM returns. -Xcheck:jni makes the VM report JNI misuse as text,
        // which the "vfprintf" entry sends to captureVmOutput for TearDown to search.
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>(library.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-Xmx256m"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_6;
        args.nOptions = static_cast<jint>(std::size(options));
        args.options = options;
        // An option the VM doesn't know makes the start fail instead of being dropped silently,
        // which could otherwise turn the JNI checks off unnoticed.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // The calling thread becomes attached as the VM's main thread, which is what lets
        // mainEnv() work in the tests.
        jint status = JNI_CreateJavaVM(&gVm, reinterpret_cast<void**>(&env), &args);
        ASSERT_EQ(status, JNI_OK) << vmOutput();
        // Loading the settings screen class loads the bridge library, which runs JNI_OnLoad.
        jclass settings = env->FindClass("brovia/SettingsActivity");
        // JNI_OnLoad has to have run before a test asks for capturedJavaVM() or builds a JniHost
        // without arguments.
        ASSERT_NE(settings, nullptr) << vmOutput();
        env->DeleteLocalRef(settings);
    }

    // Handlers outlive the test that set them and may refer to its local variables, so they are
    // cleared here. That also gives the test without handlers its empty start, whatever the order
    // of the tests.
    void TearDown() override {
        engine::clearSettingsScreenHandlers();
        EXPECT_FALSE(mainEnv()->ExceptionCheck()) << "a Java exception was left pending";
        EXPECT_EQ(vmOutput().find("WARNING"), std::string::npos) << vmOutput();
    }

    // gtest builds a new fixture object for each test, so the counts checked below belong to one
    // test alone.
    testsupport::CapturedLog log;
};

constexpr const char* kTextSignature = "(Ljava/lang/String;)Ljava/lang/String;";

TEST_F(JvmHost, LoadingTheLibraryCapturedTheVm) { EXPECT_EQ(engine::capturedJavaVM(), gVm); }

TEST_F(JvmHost, AnswersTheHostsStaticMethods) {
    engine::JniHost host;  // the captured VM and the default class
    EXPECT_EQ(host.callStaticFloat("profileDeviceJNI", "()F"), 1.0f);
    EXPECT_EQ(host.callStaticString("getPlatformType", "()Ljava/lang/String;"), "amazon");
    EXPECT_EQ(host.callStaticString("getLocaleJNI", "()Ljava/lang/String;"), "pt_BR");
    // The answer wraps the argument in « and » and adds a check mark and an emoji, so characters
    // of two, three and four UTF-8 bytes all have to come through.
    EXPECT_EQ(host.callStaticString("getLocalizedTextJNI", kTextSignature, "M\xC3\xBAsica"),
              "\xC2\xABM\xC3\xBAsica\xC2\xBB \xE2\x9C\x93 \xF0\x9F\x98\x80");
    EXPECT_EQ(host.callStaticBool("isInternetAvailableJNI", "()Z"), true);

    // The Java counter is static and lives as long as the VM, so the test compares with the value
    // before the call, not with zero.
    int dashboard = Java::callInt("brovia/AppActivity", "dashboardCount");
    EXPECT_TRUE(host.callStaticVoid("navigateToDashboardJNI", "()V"));
    EXPECT_EQ(Java::callInt("brovia/AppActivity", "dashboardCount"), dashboard + 1);
    EXPECT_TRUE(host.callStaticVoid("navigateToURLJNI", "(Ljava/lang/String;)V", "https://example.org/?gameId=7"));
    EXPECT_EQ(Java::callString("brovia/AppActivity", "lastOpenedUrl"), "https://example.org/?gameId=7");
    EXPECT_TRUE(host.callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", "/data/capturescreen.png"));
    EXPECT_EQ(Java::callString("brovia/AppActivity", "lastSavedPhoto"), "/data/capturescreen.png");
    EXPECT_TRUE(host.callStaticVoid("savePhotoToGalleryJNI", "(Ljava/lang/String;)V", ""));
    EXPECT_EQ(Java::callString("brovia/AppActivity", "lastSavedPhoto"), "");
    // One call carries a boolean, int, float, double and String together. 0.5, 0.25 and the sum
    // 1010.75 are exact in binary, so plain equality works.
    EXPECT_EQ(host.callStatic("mixJNI", "(ZIFDLjava/lang/String;)D", {true, 7, 0.5f, 0.25, "abc"}),
              engine::HostValue(1010.75));
    EXPECT_EQ(log.count(), 0u) << log.text();
}

// A failed class or method lookup leaves a Java error pending in the VM, and most JNI calls are
// not allowed until it is cleared. The bridge has to clear it after each failure, or the next call
// here would break.
TEST_F(JvmHost, AMissingClassOrMethodAnswersNothingAndLeavesNoException) {
    engine::JniHost host(gVm);
    engine::JniHost elsewhere(gVm, "brovia/NoSuchActivity");
    EXPECT_FALSE(host.callStaticFloat("noSuchMethodJNI", "()F"));
    // JNI looks a method up by name and signature together, so "()Z" doesn't find a method
    // declared "()F".
    EXPECT_FALSE(host.callStaticBool("profileDeviceJNI", "()Z")) << "the name exists with another signature";
    EXPECT_FALSE(host.callStaticFloat("instanceOnlyJNI", "()F")) << "not a static method";
    EXPECT_FALSE(host.callStaticString("getRateURLJNI", "()Ljava/lang/String;"));
    EXPECT_FALSE(elsewhere.callStaticFloat("profileDeviceJNI", "()F"));
    EXPECT_FALSE(mainEnv()->ExceptionCheck());
    // One log line for each of the five failed calls above.
    EXPECT_EQ(log.count(), 5u) << log.text();
    // The bridge still works afterwards.
    EXPECT_EQ(host.callStaticFloat("profileDeviceJNI", "()F"), 1.0f);
}

TEST_F(JvmHost, AJavaExceptionIsClearedLoggedAndAnswersNothing) {
    engine::JniHost host(gVm);
    EXPECT_FALSE(host.callStaticFloat("throwingJNI", "()F"));
    EXPECT_FALSE(mainEnv()->ExceptionCheck());
    EXPECT_TRUE(log.contains("java.lang.IllegalStateException: host failure")) << log.text();
    EXPECT_EQ(host.callStaticString("getPlatformType", "()Ljava/lang/String;"), "amazon");
}

// Null gives an empty optional, which is different from an empty string: echoJNI's "" comes back
// as a value in the next test.
TEST_F(JvmHost, ANullStringAnswersNothing) {
    engine::JniHost host(gVm);
    EXPECT_FALSE(host.callStaticString("nullAnswerJNI", "()Ljava/lang/String;"));
}

TEST_F(JvmHost, StringsCrossAsUtf16BothWays) {
    engine::JniHost host(gVm);
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "a".
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(host.callStaticString("echoJNI", kTextSignature, withNul), withNul);
    EXPECT_EQ(host.callStaticInt("lengthJNI", "(Ljava/lang/String;)I", withNul), 3);
    const std::string emoji = "\xF0\x9F\x98\x80";
    // Java counts UTF-16 units, and U+1F600 needs two of them, D83D and DE00. In JNI's modified
    // UTF-8 this character and the zero byte have other encodings than in standard UTF-8, so that
    // route would not pass these checks.
    EXPECT_EQ(host.callStaticInt("lengthJNI", "(Ljava/lang/String;)I", emoji), 2) << "one surrogate pair";
    EXPECT_EQ(host.callStaticInt("codePointJNI", "(Ljava/lang/String;I)I", emoji, 0), 0x1F600);
    EXPECT_EQ(host.callStaticString("echoJNI", kTextSignature, emoji), emoji);
    // Each byte that can't be part of valid UTF-8 becomes one U+FFFD: C0 and AF give two, FF gives
    // one, and the text around them stays.
    EXPECT_EQ(host.callStaticString("echoJNI", kTextSignature, "bad \xC0\xAF \xFF end"),
              "bad \xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD end");
    EXPECT_EQ(host.callStaticString("echoJNI", kTextSignature, ""), "");
}

// This thread doesn't return to Java between calls, so the VM frees no local references for it.
// Any that the bridge forgot would pile up over the 500 calls and keep their strings alive.
TEST_F(JvmHost, EveryLocalReferenceIsReleased) {
    engine::JniHost host(gVm);
    Java::callVoid("brovia/AppActivity", "clearTracked", "()V");
    for (int i = 0; i < 500; ++i) {
        ASSERT_TRUE(host.callStaticString("getLocalizedTextJNI", kTextSignature, "key" + std::to_string(i)));
    }
    EXPECT_EQ(Java::callInt("brovia/AppActivity", "liveTracked"), 0)
        << "argument or answer strings are still referenced from native code";

    // The check itself notices a reference that is kept.
    JNIEnv* env = mainEnv();
    jclass type = Java::find("brovia/AppActivity");
    jstring key = env->NewStringUTF("kept");
    jobject kept = env->CallStaticObjectMethod(
        type, env->GetStaticMethodID(type, "getLocalizedTextJNI", kTextSignature), key);
    ASSERT_FALSE(env->ExceptionCheck());
    // With the argument released, the answer is the one string still held, so the count is 1 and
    // not 2.
    env->DeleteLocalRef(key);
    EXPECT_EQ(Java::callInt("brovia/AppActivity", "liveTracked"), 1);
    env->DeleteLocalRef(kept);
    env->DeleteLocalRef(type);
    EXPECT_EQ(Java::callInt("brovia/AppActivity", "liveTracked"), 0);
}

TEST_F(JvmHost, AThreadThatWasNotAttachedIsAttachedForTheCallOnly) {
    engine::JniHost host(gVm);
    // -1 is not JNI_EDETACHED, so the checks fail if the worker never stored its results.
    jint before = -1, after = -1;
    std::optional<std::string> name;
    std::optional<float> scale;
    std::thread worker([&] {
        void* env = nullptr;
        before = gVm->GetEnv(&env, JNI_VERSION_1_6);
        name = host.callStaticString("threadNameJNI", "()Ljava/lang/String;");
        scale = host.callStaticFloat("profileDeviceJNI", "()F");
        after = gVm->GetEnv(&env, JNI_VERSION_1_6);
    });
    // The worker's results are plain variables; joining first is what makes reading them here
    // correct without a lock.
    worker.join();
    EXPECT_EQ(before, JNI_EDETACHED);
    // The thread has this name in Java because the bridge attaches it under that name for the
    // call.
    EXPECT_EQ(name, "engine-host-call");
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(after, JNI_EDETACHED);
}

TEST_F(JvmHost, TheSettingsScreensNativesRunTheirWorkOnTheMainLoopInOrder) {
    testsupport::TempDir dir;
    engine::Store store(dir.file("settings.txt"));
    // False is the opposite of the answer given without handlers, so the last check can tell a
    // value read from the store from the default.
    store.setBool("isMusicOn", false);
    engine::MainThreadQueue queue;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    // The label is captured by value because the parameter is gone once recorder returns. The two
    // vectors need no lock as long as the work runs in drain() on this thread, which the thread
    // ids confirm.
    auto recorder = [&](const char* what) {
        return [&, what] {
            ran.push_back(what);
            threads.push_back(std::this_thread::get_id());
        };
    };
    engine::SettingsScreenHandlers handlers;
    handlers.toggleMusic = recorder("toggle");
    handlers.resetGame = recorder("reset");
    handlers.closeSettings = recorder("close");
    handlers.store = &store;
    engine::setSettingsScreenHandlers(queue, std::move(handlers));

    constexpr int kRounds = 25;
    Java::callVoid("brovia/SettingsActivity", "startHostThread", "(I)V", static_cast<jint>(kRounds));
    // The main loop: one drain per "frame" until the host's thread is done and the queue is empty.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // isDone is asked before the queue is: once the Java thread has finished, an empty queue stays
    // empty. In the other order, work posted between the two questions could be missed. The
    // deadline turns a hang into a failed check.
    while ((!Java::callBool("brovia/SettingsActivity", "isDone") || !queue.empty()) &&
           std::chrono::steady_clock::now() < deadline) {
        queue.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    queue.drain();
    EXPECT_EQ(Java::callString("brovia/SettingsActivity", "failure"), "<null>");
    // 25 rounds of three actions give 75 entries. This must be an ASSERT, since the loop below
    // reads i + 1 and i + 2.
    ASSERT_EQ(ran.size(), 3u * kRounds);
    for (std::size_t i = 0; i < ran.size(); i += 3) {
        EXPECT_EQ(ran[i], "toggle") << i;
        EXPECT_EQ(ran[i + 1], "reset") << i;
        EXPECT_EQ(ran[i + 2], "close") << i;
    }
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_FALSE(Java::callBool("brovia/SettingsActivity", "lastMusicAnswer")) << "read from the store";
}

TEST_F(JvmHost, TheNativesWithNoHandlerRegisteredOnlyLog) {
    Java::callVoid("brovia/SettingsActivity", "startHostThread", "(I)V", static_cast<jint>(1));
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // No queue is registered here, so there is nothing to drain and the loop just waits for the
    // Java thread.
    while (!Java::callBool("brovia/SettingsActivity", "isDone") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(Java::callString("brovia/SettingsActivity", "failure"), "<null>");
    EXPECT_TRUE(Java::callBool("brovia/SettingsActivity", "lastMusicAnswer")) << "the default: music on";
    // One round makes four native calls, the three actions and the music question, and each logs
    // once.
    EXPECT_EQ(log.count(), 4u) << log.text();
}

}  // namespace
