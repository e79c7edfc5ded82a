#pragma once
// Small RAII helpers and string conversions shared by the JNI host and the exported natives.

#include <jni.h>

#include <string>
#include <string_view>

namespace engine::jni {

// Deletes a local reference when it goes out of scope.
template <typename T>
class LocalRef {
public:
    LocalRef(JNIEnv* env, T object) : env_(env), object_(object) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& other) noexcept : env_(other.env_), object_(other.object_) { other.object_ = nullptr; }
    ~LocalRef() {
        if (object_) env_->DeleteLocalRef(object_);
    }
    T get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    JNIEnv* env_;
    T object_;
};

// The JNIEnv of the calling thread, attaching it for the lifetime of this object when it was not
// attached (and detaching it again).
class ThreadEnv {
public:
    explicit ThreadEnv(JavaVM* vm);
    ThreadEnv(const ThreadEnv&) = delete;
    ThreadEnv& operator=(const ThreadEnv&) = delete;
    ~ThreadEnv();
    JNIEnv* env() const { return env_; }
    bool attachedHere() const { return attached_; }

private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// A new Java string from UTF-8 (through UTF-16); nullptr with the exception cleared on failure.
jstring newString(JNIEnv* env, std::string_view utf8);
// A Java string as UTF-8 (through UTF-16).
std::string toUtf8(JNIEnv* env, jstring text);
// Clears a pending exception and describes it ("java.lang.RuntimeException: boom"); empty when none.
std::string takeException(JNIEnv* env);

// The thread's context class loader at library load, kept as a global reference.
void captureClassLoader(JNIEnv* env);
jobject capturedClassLoader();

// FindClass, then the captured class loader; nullptr (exception cleared) when neither finds it.
jclass findClass(JNIEnv* env, const std::string& slashedPath);

}  // namespace engine::jni
