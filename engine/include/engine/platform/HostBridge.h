#pragma once
// Questions to the host application (on a phone: static methods of its Java activity), asked by
// method name and JNI signature:
//
//     std::optional<float> scale = host.callStaticFloat("profileDeviceJNI", "()F");
//     std::optional<std::string> text =
//         host.callStaticString("getLocalizedTextJNI", "(Ljava/lang/String;)Ljava/lang/String;", key);
//     bool answered = host.callStaticVoid("navigateToURLJNI", "(Ljava/lang/String;)V", url);
//
// Every call answers std::optional: empty means "no answer" (the host lacks the method, the call
// failed, or the host answered a null string); the caller applies its own fallback. callStaticVoid
// answers true when the host had the method. Supported types in signatures: Z (bool), I (int),
// F (float), D (double), Ljava/lang/String; (string), and V as a result. Arguments must match the
// signature's parameters; a mismatch, an unsupported signature, or a typed call whose kind differs
// from the signature's result is refused with a log line and answers nothing.
//
// Implementations: NullHost (no methods), TableHost (answers from a table; for tests),
// DesktopHost (the desktop stand-in), JniHost (a real Java VM).

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class HostType { Void, Bool, Int, Float, Double, String };

const char* hostTypeName(HostType type);

// One argument or answer. Default-constructed, it is the "answer" of a void method.
class HostValue {
public:
    HostValue() = default;
    HostValue(bool v) : value_(v) {}
    HostValue(int v) : value_(v) {}
    HostValue(float v) : value_(v) {}
    HostValue(double v) : value_(v) {}
    HostValue(std::string v) : value_(std::move(v)) {}
    HostValue(std::string_view v) : value_(std::string(v)) {}
    HostValue(const char* v) : value_(std::string(v ? v : "")) {}

    HostType type() const { return static_cast<HostType>(value_.index()); }
    bool asBool() const { return type() == HostType::Bool && std::get<bool>(value_); }
    int asInt() const { return type() == HostType::Int ? std::get<int>(value_) : 0; }
    float asFloat() const { return type() == HostType::Float ? std::get<float>(value_) : 0.0f; }
    double asDouble() const { return type() == HostType::Double ? std::get<double>(value_) : 0.0; }
    const std::string& asString() const;
    // For traces and logs: "true", "42", "0.5", the string itself; empty for void.
    std::string text() const;

    bool operator==(const HostValue& other) const = default;

private:
    std::variant<std::monostate, bool, int, float, double, std::string> value_;
};

using HostArgs = std::vector<HostValue>;

// The answer of a void method that ran.
inline std::optional<HostValue> voidAnswer() { return std::optional<HostValue>(std::in_place); }

struct HostSignature {
    std::vector<HostType> parameters;
    HostType result = HostType::Void;
};

// Parses "(Ljava/lang/String;I)Z" and the like; nullopt for anything malformed or unsupported.
std::optional<HostSignature> parseHostSignature(std::string_view jniSignature);

// What an implementation is asked; the arguments already match the signature.
struct HostCall {
    std::string_view method;
    std::string_view signature;
    const HostSignature& parsed;
    const HostArgs& args;
};

// What the observer is told after every call, answered or not.
struct HostCallRecord {
    std::string_view method;
    std::string_view signature;
    const HostArgs& args;
    const std::optional<HostValue>& answer;
};

using HostObserver = std::function<void(const HostCallRecord& record)>;

class HostBridge {
public:
    HostBridge() = default;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;
    virtual ~HostBridge() = default;

    // The untyped call: validates, asks the implementation, checks the answer's type, tells the observer.
    std::optional<HostValue> callStatic(std::string_view method, std::string_view signature, const HostArgs& args = {});

    template <typename... Args>
    bool callStaticVoid(std::string_view method, std::string_view signature, Args&&... args) {
        return typed(HostType::Void, method, signature, HostArgs{HostValue(std::forward<Args>(args))...}).has_value();
    }
    template <typename... Args>
    std::optional<bool> callStaticBool(std::string_view method, std::string_view signature, Args&&... args) {
        auto v = typed(HostType::Bool, method, signature, HostArgs{HostValue(std::forward<Args>(args))...});
        return v ? std::optional<bool>(v->asBool()) : std::nullopt;
    }
    template <typename... Args>
    std::optional<int> callStaticInt(std::string_view method, std::string_view signature, Args&&... args) {
        auto v = typed(HostType::Int, method, signature, HostArgs{HostValue(std::forward<Args>(args))...});
        return v ? std::optional<int>(v->asInt()) : std::nullopt;
    }
    template <typename... Args>
    std::optional<float> callStaticFloat(std::string_view method, std::string_view signature, Args&&... args) {
        auto v = typed(HostType::Float, method, signature, HostArgs{HostValue(std::forward<Args>(args))...});
        return v ? std::optional<float>(v->asFloat()) : std::nullopt;
    }
    template <typename... Args>
    std::optional<double> callStaticDouble(std::string_view method, std::string_view signature, Args&&... args) {
        auto v = typed(HostType::Double, method, signature, HostArgs{HostValue(std::forward<Args>(args))...});
        return v ? std::optional<double>(v->asDouble()) : std::nullopt;
    }
    template <typename... Args>
    std::optional<std::string> callStaticString(std::string_view method, std::string_view signature, Args&&... args) {
        auto v = typed(HostType::String, method, signature, HostArgs{HostValue(std::forward<Args>(args))...});
        return v ? std::optional<std::string>(v->asString()) : std::nullopt;
    }

    // Called after every call on the calling thread (for the trace's "host.call").
    void setObserver(HostObserver observer);

protected:
    // Answers the call, or nullopt when the host cannot. May be called on any thread the caller uses.
    virtual std::optional<HostValue> answer(const HostCall& call) = 0;

private:
    std::optional<HostValue> typed(HostType expected, std::string_view method, std::string_view signature,
                                   const HostArgs& args);
    void notify(std::string_view method, std::string_view signature, const HostArgs& args,
                const std::optional<HostValue>& answer);

    std::mutex observerMutex_;
    HostObserver observer_;
};

}  // namespace engine
