#include <gtest/gtest.h>

#include "engine/platform/jni/JniHost.h"
#include "support/CapturedLog.h"

namespace {

// Without a Java VM (this test process has none) the Java host answers nothing and does not crash.
TEST(JniHostWithoutVm, AnswersNothing) {
    testsupport::CapturedLog quiet;
    ASSERT_EQ(engine::capturedJavaVM(), nullptr);
    engine::JniHost host;
    EXPECT_EQ(host.classPath(), "brovia/AppActivity");
    EXPECT_FALSE(host.callStaticFloat("profileDeviceJNI", "()F"));
    EXPECT_FALSE(host.callStaticString("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", "Music"));
    EXPECT_FALSE(host.callStaticVoid("navigateToDashboardJNI", "()V"));
}

}  // namespace
