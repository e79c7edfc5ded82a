/*
 * Answers host calls by running static methods of one Java class through JNI. answer picks the VM,
 * gets an environment for the current thread and looks up the class and method; callResolved then
 * converts the arguments, makes the call and converts the result. Failures along the way are
 * turned into an empty answer, with Java exceptions cleared so that later JNI calls can go on.
 * Built without JNI, the class only warns once and answers nothing.
 */
#include "engine/platform/jni/JniHost.h"

#include <atomic>

#include "engine/base/Log.h"

#ifdef ENGINE_HAS_JNI
#include <vector>

#include "engine/platform/TextEncoding.h"
#include "platform/jni/JniSupport.h"
#endif

namespace engine {
namespace {

// Set by JNI_OnLoad and read by answer, possibly on another thread, hence atomic.
std::atomic<JavaVM_*> gCapturedVm{nullptr};
// Makes the warning appear once per process: exchange returns the old value, so a single caller
// sees false even when threads race.
std::atomic<bool> gWarnedNoVm{false};

}  // namespace

JavaVM_* capturedJavaVM() { return gCapturedVm.load(); }
void setCapturedJavaVM(JavaVM_* vm) { gCapturedVm.store(vm); }

// A null `vm` is allowed, because answer then uses the captured one. The class path is written
// with slashes, as in "java/lang/Thread".
JniHost::JniHost(JavaVM_* vm, std::string classPath) : vm_(vm), classPath_(std::move(classPath)) {}

#ifndef ENGINE_HAS_JNI

std::optional<HostValue> JniHost::answer(const HostCall&) {
    if (!gWarnedNoVm.exchange(true)) {
        logTagged(LogLevel::Warning, "host", "built without JNI: the Java host answers nothing");
    }
    return std::nullopt;
}

#else

namespace jni {
namespace {

// A global reference, because a local one would die when JNI_OnLoad returns and could not be used
// on other threads.
std::atomic<jobject> gClassLoader{nullptr};

}  // namespace

// An already attached thread just borrows its environment. A detached one is attached and marked
// for detaching. On any other outcome env() stays null, so callers must test it.
ThreadEnv::ThreadEnv(JavaVM* vm) : vm_(vm) {
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    if (status != JNI_EDETACHED) {
        logTagged(LogLevel::Error, "host", "the Java VM refused JNI 1.6 (status %d)", static_cast<int>(status));
        return;
    }
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("engine-host-call"), nullptr};
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, while desktop JDK headers use void**.
    status = vm->AttachCurrentThread(&env_, &args);
#else
    status = vm->AttachCurrentThread(&env, &args);
    env_ = static_cast<JNIEnv*>(env);
#endif
    if (status != JNI_OK) {
        logTagged(LogLevel::Error, "host", "cannot attach this thread to the Java VM (status %d)", static_cast<int>(status));
        env_ = nullptr;
        return;
    }
    attached_ = true;
}

ThreadEnv::~ThreadEnv() {
    // A thread that was attached before must stay so: detaching it would break the Java frames or
    // the outer ThreadEnv that still rely on it.
    if (attached_) vm_->DetachCurrentThread();
}

// NewStringUTF expects modified UTF-8, which encodes NUL and characters above U+FFFF differently,
// so the text goes through UTF-16. U+1F600, four bytes in UTF-8, becomes the two units D83D DE00.
jstring newString(JNIEnv* env, std::string_view utf8) {
    std::u16string utf16 = utf8ToUtf16(utf8);
    std::vector<jchar> units(utf16.begin(), utf16.end());
    jstring text = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!text) takeException(env);
    return text;
}

std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    // The region call copies into our own buffer, so there is nothing to release afterwards.
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    if (env->ExceptionCheck()) {
        takeException(env);
        return {};
    }
    return utf16ToUtf8(std::u16string(units.begin(), units.end()));
}

std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return {};
    // Clearing comes first, because the calls below are not allowed while an exception is pending.
    // toString may throw in turn, and then a fixed text stands in for the description.
    env->ExceptionClear();
    LocalRef<jthrowable> exception(env, thrown);
    LocalRef<jclass> type(env, env->GetObjectClass(exception.get()));
    jmethodID toString = env->GetMethodID(type.get(), "toString", "()Ljava/lang/String;");
    if (!toString) {
        env->ExceptionClear();
        return "(an exception)";
    }
    LocalRef<jstring> text(env, static_cast<jstring>(env->CallObjectMethod(exception.get(), toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "(an exception)";
    }
    return toUtf8(env, text.get());
}

// Must run on a thread whose context loader knows the application's classes. Each early return
// leaves the previously captured loader in place.
void captureClassLoader(JNIEnv* env) {
    LocalRef<jclass> threadClass(env, env->FindClass("java/lang/Thread"));
    if (!threadClass) {
        takeException(env);
        return;
    }
    jmethodID current = env->GetStaticMethodID(threadClass.get(), "currentThread", "()Ljava/lang/Thread;");
    jmethodID getLoader = env->GetMethodID(threadClass.get(), "getContextClassLoader", "()Ljava/lang/ClassLoader;");
    if (!current || !getLoader) {
        takeException(env);
        return;
    }
    LocalRef<jobject> thread(env, env->CallStaticObjectMethod(threadClass.get(), current));
    if (env->ExceptionCheck() || !thread) {
        takeException(env);
        return;
    }
    LocalRef<jobject> loader(env, env->CallObjectMethod(thread.get(), getLoader));
    if (env->ExceptionCheck() || !loader) {
        takeException(env);
        return;
    }
    jobject global = env->NewGlobalRef(loader.get());
    // Swapping before deleting means a repeated capture does not leak the old global reference.
    if (jobject previous = gClassLoader.exchange(global)) env->DeleteGlobalRef(previous);
}

jobject capturedClassLoader() { return gClassLoader.load(); }

// On a thread attached from native code FindClass usually sees system classes only, so the
// captured loader is the second try. The result is a local reference that the caller must delete.
jclass findClass(JNIEnv* env, const std::string& slashedPath) {
    jclass found = env->FindClass(slashedPath.c_str());
    if (found) return found;
    env->ExceptionClear();
    jobject loader = capturedClassLoader();
    if (!loader) return nullptr;
    LocalRef<jclass> loaderClass(env, env->GetObjectClass(loader));
    jmethodID loadClass = env->GetMethodID(loaderClass.get(), "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!loadClass) {
        env->ExceptionClear();
        return nullptr;
    }
    std::string dotted = slashedPath;
    // loadClass wants the binary name, so "brovia/SettingsActivity" becomes
    // "brovia.SettingsActivity".
    for (char& c : dotted) c = c == '/' ? '.' : c;
    LocalRef<jstring> name(env, newString(env, dotted));
    if (!name) return nullptr;
    auto loaded = static_cast<jclass>(env->CallObjectMethod(loader, loadClass, name.get()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        if (loaded) env->DeleteLocalRef(loaded);
        return nullptr;
    }
    return loaded;
}

}  // namespace jni

namespace {

// jvalue carries no type tag, so the arguments must already agree with the signature that was used
// to find `method`.
std::optional<HostValue> callResolved(JNIEnv* env, jclass type, jmethodID method, const HostCall& call) {
    std::vector<jvalue> values(call.args.size());
    // Owns the Java strings until the call is over, as `values` holds bare handles. Releasing them
    // here also stops local references from piling up on long-running native threads.
    std::vector<jni::LocalRef<jstring>> strings;
    strings.reserve(call.args.size());
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const HostValue& arg = call.args[i];
        switch (arg.type()) {
            case HostType::Bool: values[i].z = arg.asBool() ? JNI_TRUE : JNI_FALSE; break;
            case HostType::Int: values[i].i = arg.asInt(); break;
            case HostType::Float: values[i].f = arg.asFloat(); break;
            case HostType::Double: values[i].d = arg.asDouble(); break;
            case HostType::String: {
                strings.emplace_back(env, jni::newString(env, arg.asString()));
                if (!strings.back()) {
                    logTagged(LogLevel::Warning, "host", "%.*s: cannot make a Java string argument",
                              static_cast<int>(call.method.size()), call.method.data());
                    return std::nullopt;
                }
                values[i].l = strings.back().get();
                break;
            }
            case HostType::Void: return std::nullopt;  // never a parameter
        }
    }

    std::optional<HostValue> result;
    const jvalue* argv = values.empty() ? nullptr : values.data();
    switch (call.parsed.result) {
        case HostType::Void:
            env->CallStaticVoidMethodA(type, method, argv);
            // Stores a void value, which lets callers tell a completed call from the empty
            // optional of a failed one.
            result.emplace();
            break;
        case HostType::Bool: result = HostValue(env->CallStaticBooleanMethodA(type, method, argv) == JNI_TRUE); break;
        case HostType::Int: result = HostValue(static_cast<int>(env->CallStaticIntMethodA(type, method, argv))); break;
        case HostType::Float: result = HostValue(static_cast<float>(env->CallStaticFloatMethodA(type, method, argv))); break;
        case HostType::Double:
            result = HostValue(static_cast<double>(env->CallStaticDoubleMethodA(type, method, argv)));
            break;
        case HostType::String: {
            jni::LocalRef<jstring> text(env, static_cast<jstring>(env->CallStaticObjectMethodA(type, method, argv)));
            // A throwing call also returns null, so the exception is tested first and left to the
            // common check below.
            if (env->ExceptionCheck()) break;
            if (!text) {
                logTagged(LogLevel::Info, "host", "%.*s answered null", static_cast<int>(call.method.size()),
                          call.method.data());
                return std::nullopt;
            }
            result = HostValue(jni::toUtf8(env, text.get()));
            break;
        }
    }
    // After an exception the returned value means nothing, so `result` is dropped.
    if (env->ExceptionCheck()) {
        std::string what = jni::takeException(env);
        logTagged(LogLevel::Warning, "host", "%.*s threw %s", static_cast<int>(call.method.size()), call.method.data(),
                  what.c_str());
        return std::nullopt;
    }
    return result;
}

}  // namespace

std::optional<HostValue> JniHost::answer(const HostCall& call) {
    // The captured VM is looked up on each call, so a host built before the library was loaded can
    // still start to answer later.
    JavaVM* vm = vm_ ? vm_ : capturedJavaVM();
    if (!vm) {
        if (!gWarnedNoVm.exchange(true)) {
            logTagged(LogLevel::Warning, "host", "no Java VM: the Java host answers nothing");
        }
        return std::nullopt;
    }
    std::string method(call.method);
    std::string signature(call.signature);
    // c_str() would end at an embedded NUL and look up a different, shorter name: "ab\0cd" would
    // find "ab".
    if (method.find('\0') != std::string::npos || method.empty()) return std::nullopt;

    // Declared before the local references, so it is destroyed after them and they are deleted
    // while the thread is still attached.
    jni::ThreadEnv thread(vm);
    JNIEnv* env = thread.env();
    if (!env) return std::nullopt;
    // A call arriving with an exception already pending must not run Java code.
    if (env->ExceptionCheck()) {
        std::string what = jni::takeException(env);
        logTagged(LogLevel::Warning, "host", "cleared a pending Java exception before %s: %s", method.c_str(), what.c_str());
    }
    jni::LocalRef<jclass> type(env, jni::findClass(env, classPath_));
    if (!type) {
        logTagged(LogLevel::Warning, "host", "no host class %s: %s has no answer", classPath_.c_str(), method.c_str());
        return std::nullopt;
    }
    jmethodID id = env->GetStaticMethodID(type.get(), method.c_str(), signature.c_str());
    // The lookup raises NoSuchMethodError when it finds nothing, hence the clearing. The signature
    // counts too: the right name with other types is also missing.
    if (!id) {
        env->ExceptionClear();
        logTagged(LogLevel::Info, "host", "the host has no %s%s", method.c_str(), signature.c_str());
        return std::nullopt;
    }
    return callResolved(env, type.get(), id, call);
}

#endif

}  // namespace engine
