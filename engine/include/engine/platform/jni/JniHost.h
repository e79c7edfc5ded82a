#pragma once
// The host bridge over a Java VM: each call looks the static method up afresh on the host class
// (by default "brovia/AppActivity", the host's main activity), converts the arguments, calls it and
// converts the answer.
//
// - Strings go both ways through UTF-16 (NewString / GetStringRegion), never through JNI's modified
//   UTF-8, so NUL characters, characters beyond U+FFFF and invalid UTF-8 (as U+FFFD) are safe.
// - Every local reference the call creates (class, argument strings, result, exception) is deleted.
// - A thread that is not attached to the VM is attached for the call and detached afterwards.
// - A missing class or method, or an exception thrown by the method, is cleared, logged, and
//   answered as "no answer"; a null string answer is "no answer" too.
// - When FindClass cannot see the host class (a thread attached from native code sees only the
//   system class loader on Android), the class is loaded through the context class loader captured
//   when the library was loaded.
//
// Built without a JDK (ENGINE_HAS_JNI undefined), every call answers nothing.

#include <string>

#include "engine/platform/HostBridge.h"

struct JavaVM_;  // jni.h's JavaVM in C++

namespace engine {

class JniHost : public HostBridge {
public:
    static constexpr const char* defaultClassPath = "brovia/AppActivity";

    // vm nullptr: use the VM captured by JNI_OnLoad (capturedJavaVM()) at call time.
    explicit JniHost(JavaVM_* vm = nullptr, std::string classPath = defaultClassPath);

    const std::string& classPath() const { return classPath_; }

protected:
    std::optional<HostValue> answer(const HostCall& call) override;

private:
    JavaVM_* vm_;
    std::string classPath_;
};

// The VM the library was loaded into, captured by the exported JNI_OnLoad; nullptr before that.
JavaVM_* capturedJavaVM();
// For embedders that create the VM themselves.
void setCapturedJavaVM(JavaVM_* vm);

}  // namespace engine
