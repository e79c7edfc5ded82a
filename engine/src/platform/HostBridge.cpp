/*
 * Carries typed calls from the engine to a host, described by JNI-style signatures such as "(I)V".
 * callStatic parses the signature, checks the arguments against it, asks the virtual answer step
 * and checks the type that comes back. typed adds an earlier check that the signature returns what
 * its caller expects. Failures are logged and give an empty result, and the observer hears of
 * failed calls as well as answered ones.
 */
#include "engine/platform/HostBridge.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "storage/NumberText.h"

namespace engine {
namespace {

// Reads one field type at text[i]; advances i. nullopt for an unsupported or malformed type.
std::optional<HostType> parseType(std::string_view text, std::size_t& i, bool allowVoid) {
    if (i >= text.size()) return std::nullopt;
    switch (text[i]) {
        case 'Z': ++i; return HostType::Bool;
        case 'I': ++i; return HostType::Int;
        case 'F': ++i; return HostType::Float;
        case 'D': ++i; return HostType::Double;
        case 'V':
            // Void is accepted as a result only, never as a parameter.
            if (!allowVoid) return std::nullopt;
            ++i;
            return HostType::Void;
        case 'L': {
            // The one class type supported. substr stops at the end of the text, so a cut-off name
            // compares unequal instead of being read past its end.
            constexpr std::string_view stringType = "Ljava/lang/String;";
            if (text.substr(i, stringType.size()) != stringType) return std::nullopt;
            i += stringType.size();
            return HostType::String;
        }
        default: return std::nullopt;
    }
}

std::string describeArgs(const HostArgs& args) {
    std::string out;
    for (const auto& arg : args) {
        if (!out.empty()) out += ", ";
        out += hostTypeName(arg.type());
    }
    return out;
}

}  // namespace

const char* hostTypeName(HostType type) {
    switch (type) {
        case HostType::Void: return "void";
        case HostType::Bool: return "bool";
        case HostType::Int: return "int";
        case HostType::Float: return "float";
        case HostType::Double: return "double";
        case HostType::String: return "string";
    }
    // Reached only by a value outside the enumerators above.
    return "?";
}

// The static empty string lets a reference be returned for a value of another type without
// dangling or throwing.
const std::string& HostValue::asString() const {
    static const std::string empty;
    const std::string* s = std::get_if<std::string>(&value_);
    return s ? *s : empty;
}

std::string HostValue::text() const {
    switch (type()) {
        case HostType::Void: return {};
        case HostType::Bool: return asBool() ? "true" : "false";
        case HostType::Int: return std::to_string(asInt());
        case HostType::Float: return formatFloatText(asFloat());
        case HostType::Double: return formatRealText(asDouble());
        case HostType::String: return asString();
    }
    return {};
}

// For "(ILjava/lang/String;)V", i starts at 1, moves to 2 after the int and to 20 after the
// 18-character string type. It then steps over the bracket, and V at 21 becomes the result, ending
// exactly at the text's size of 22.
std::optional<HostSignature> parseHostSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    HostSignature signature;
    std::size_t i = 1;
    while (i < text.size() && text[i] != ')') {
        auto type = parseType(text, i, false);
        if (!type) return std::nullopt;
        signature.parameters.push_back(*type);
    }
    // The loop also ends when the text runs out, so "(I" without its closing bracket is refused
    // here.
    if (i >= text.size()) return std::nullopt;
    ++i;  // ')'
    auto result = parseType(text, i, true);
    // Anything after the result type makes the signature invalid, as in "()VI".
    if (!result || i != text.size()) return std::nullopt;
    signature.result = *result;
    return signature;
}

std::optional<HostValue> HostBridge::callStatic(std::string_view method, std::string_view signature,
                                                const HostArgs& args) {
    std::optional<HostValue> result;
    auto parsed = parseHostSignature(signature);
    // The argument count is compared before the types, because this form of std::equal trusts the
    // second range to be as long as the first. Types must match exactly: an int is not converted
    // for a float parameter.
    if (!parsed) {
        logTagged(LogLevel::Warning, "host", "%.*s: unsupported signature \"%.*s\"", static_cast<int>(method.size()),
                  method.data(), static_cast<int>(signature.size()), signature.data());
    } else if (parsed->parameters.size() != args.size() ||
               !std::equal(args.begin(), args.end(), parsed->parameters.begin(),
                           [](const HostValue& arg, HostType type) { return arg.type() == type; })) {
        logTagged(LogLevel::Warning, "host", "%.*s%.*s: arguments (%s) do not match the signature",
                  static_cast<int>(method.size()), method.data(), static_cast<int>(signature.size()), signature.data(),
                  describeArgs(args).c_str());
    } else {
        result = answer(HostCall{method, signature, *parsed, args});
        // An empty answer passes through unchanged. One of the wrong type is dropped, so a caller
        // that gets a value can rely on the declared type.
        if (result && result->type() != parsed->result) {
            logTagged(LogLevel::Warning, "host", "%.*s%.*s: the host answered a %s, dropped",
                      static_cast<int>(method.size()), method.data(), static_cast<int>(signature.size()),
                      signature.data(), hostTypeName(result->type()));
            result.reset();
        }
    }
    notify(method, signature, args, result);
    return result;
}

std::optional<HostValue> HostBridge::typed(HostType expected, std::string_view method, std::string_view signature,
                                           const HostArgs& args) {
    auto parsed = parseHostSignature(signature);
    // A mismatch here never reaches the host, though the observer is still told. A signature that
    // doesn't parse falls through to callStatic, which logs it, so there is only one warning.
    if (parsed && parsed->result != expected) {
        logTagged(LogLevel::Warning, "host", "%.*s%.*s: asked for a %s result, the signature returns %s",
                  static_cast<int>(method.size()), method.data(), static_cast<int>(signature.size()), signature.data(),
                  hostTypeName(expected), hostTypeName(parsed->result));
        std::optional<HostValue> none;
        notify(method, signature, args, none);
        return none;
    }
    return callStatic(method, signature, args);
}

void HostBridge::setObserver(HostObserver observer) {
    std::lock_guard lock(observerMutex_);
    observer_ = std::move(observer);
}

void HostBridge::notify(std::string_view method, std::string_view signature, const HostArgs& args,
                        const std::optional<HostValue>& answer) {
    // The observer is copied under the lock and called outside it, so it may call setObserver
    // itself without deadlocking. A call already under way can therefore still reach an observer
    // that was just replaced.
    HostObserver observer;
    {
        std::lock_guard lock(observerMutex_);
        observer = observer_;
    }
    if (observer) observer(HostCallRecord{method, signature, args, answer});
}

}  // namespace engine
