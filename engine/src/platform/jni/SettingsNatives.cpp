// The native functions the host's settings screen (class brovia.SettingsActivity) declares, and the
// library's JNI_OnLoad. A shared library that must export them links the engine as a whole archive.

#ifdef ENGINE_HAS_JNI

#include <jni.h>

#include <exception>

#include "engine/base/Log.h"
#include "engine/platform/SettingsScreen.h"
#include "engine/platform/jni/JniHost.h"
#include "platform/jni/JniSupport.h"

namespace {

// Nothing may unwind into the Java VM.
template <typename F>
auto guarded(const char* what, F&& work, decltype(work()) fallback) {
    try {
        return work();
    } catch (const std::exception& error) {
        engine::logTagged(engine::LogLevel::Error, "settings", "%s failed: %s", what, error.what());
    } catch (...) {
        engine::logTagged(engine::LogLevel::Error, "settings", "%s failed", what);
    }
    return fallback;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::setCapturedJavaVM(vm);
    void* env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) engine::jni::captureClassLoader(static_cast<JNIEnv*>(env));
    return JNI_VERSION_1_6;
}

JNIEXPORT void JNICALL Java_brovia_SettingsActivity_toogleMusic(JNIEnv*, jobject) {
    guarded("toggle music", [] { engine::settingsScreenToggleMusic(); return 0; }, 0);
}

JNIEXPORT jboolean JNICALL Java_brovia_SettingsActivity_isMusicOn(JNIEnv*, jobject) {
    bool on = guarded("is music on", [] { return engine::settingsScreenIsMusicOn(); }, false);
    return on ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_brovia_SettingsActivity_resetGame(JNIEnv*, jobject) {
    guarded("reset game", [] { engine::settingsScreenResetGame(); return 0; }, 0);
}

JNIEXPORT void JNICALL Java_brovia_SettingsActivity_closeSettingsCallback(JNIEnv*, jobject) {
    guarded("close settings", [] { engine::settingsScreenClose(); return 0; }, 0);
}

}  // extern "C"

#endif
