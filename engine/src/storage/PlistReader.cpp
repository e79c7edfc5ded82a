/*
 * Turns an XML plist into a Value tree. pugixml first builds a DOM; the converter then walks it
 * recursively, with dicts and arrays calling back into convert for their contents. It is strict:
 * an unknown element, stray text or a malformed number rejects the whole document. The caller then
 * gets a default Value and the log gets one line with the reason.
 */
#include "engine/storage/PlistReader.h"

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/storage/Compression.h"
#include "storage/FileRead.h"
#include "storage/NumberText.h"

namespace engine {
namespace {

// Converts the DOM below <plist> into a Value. The first problem found is kept for the log line.
class PlistConverter {
public:
    // Chooses the conversion by element name. On failure it returns false with the reason in
    // problem_, and out may be left partly filled, so a caller must drop it.
    bool convert(const pugi::xml_node& node, Value& out, int depth) {
        // Each nested container adds a level, so this limit also bounds the recursion and its use
        // of the stack.
        if (depth > PlistReader::maxDepth) return fail(node, "nesting deeper than 256 levels");
        std::string_view name = node.name();
        if (name == "dict") return convertDict(node, out, depth);
        if (name == "array") return convertArray(node, out, depth);
        // Dates are not interpreted; their text is kept as a string.
        if (name == "string" || name == "date") {
            std::string text;
            if (!textOf(node, text)) return false;
            out = Value(std::move(text));
            return true;
        }
        if (name == "integer") {
            std::string text;
            if (!textOf(node, text)) return false;
            // The number parser demands that the whole text be the number, so surrounding space is
            // trimmed first: " 42 " gives 42, while "42px" is refused.
            auto parsed = parseIntegerText(trimText(text));
            if (!parsed) return fail(node, "bad integer");
            out = Value(*parsed);
            return true;
        }
        if (name == "real") {
            std::string text;
            if (!textOf(node, text)) return false;
            auto parsed = parseRealText(trimText(text));
            if (!parsed) return fail(node, "bad real");
            out = Value(*parsed);
            return true;
        }
        if (name == "true" || name == "false") {
            // Even a single space counts as content here, because the parse options keep white
            // space that is an element's only child.
            if (node.first_child()) return fail(node, "boolean with content");
            out = Value(name == "true");
            return true;
        }
        if (name == "data") {
            std::string text;
            if (!textOf(node, text)) return false;
            // No trimming is needed, as the decoder skips spaces and line breaks by itself.
            auto bytes = base64Decode(text);
            if (!bytes) return fail(node, "bad base64 data");
            out = Value(std::move(*bytes));
            return true;
        }
        return fail(node, "unknown element");
    }

    const std::string& problem() const { return problem_; }

private:
    // Takes the children in pairs: find a key, skip blank nodes to the next element, convert that
    // as the value, then go on after it. For the children key, integer, key, true this makes two
    // rounds. Text between the elements is an error unless it is blank.
    bool convertDict(const pugi::xml_node& node, Value& out, int depth) {
        out = Value::dict();
        pugi::xml_node child = node.first_child();
        while (child) {
            if (child.type() != pugi::node_element) {
                if (!isBlank(child)) return fail(child, "text inside dict");
                child = child.next_sibling();
                continue;
            }
            if (std::string_view(child.name()) != "key") return fail(child, "dict entry without a key");
            std::string key;
            if (!textOf(child, key)) return false;
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) {
                if (!isBlank(valueNode)) return fail(valueNode, "text inside dict");
                valueNode = valueNode.next_sibling();
            }
            if (!valueNode) return fail(child, "key without a value");
            // Two keys in a row mean that the first has no value. Without this test the message
            // would be "unknown element".
            if (std::string_view(valueNode.name()) == "key") return fail(valueNode, "key without a value");
            Value value;
            if (!convert(valueNode, value, depth + 1)) return false;
            out.set(std::move(key), std::move(value));
            // Continues behind the value, so the value element is not taken for the next key.
            child = valueNode.next_sibling();
        }
        return true;
    }

    bool convertArray(const pugi::xml_node& node, Value& out, int depth) {
        out = Value::array();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) {
                if (!isBlank(child)) return fail(child, "text inside array");
                continue;
            }
            Value value;
            // One bad element fails the whole array; nothing is skipped, which would shift the
            // later indexes.
            if (!convert(child, value, depth + 1)) return false;
            out.push(std::move(value));
        }
        return true;
    }

    // The concatenated text and CDATA children; an element inside is an error.
    bool textOf(const pugi::xml_node& node, std::string& out) {
        out.clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            // Plain text and CDATA are separate nodes in the DOM, so text "a", CDATA "b" and text
            // "c" have to be joined to give "abc".
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
                out += child.value();
            } else if (child.type() == pugi::node_element) {
                return fail(child, "element inside a text value");
            }
        }
        return true;
    }

    // Nodes that hold neither text nor CDATA count as blank. Callers handle elements before they
    // ask.
    static bool isBlank(const pugi::xml_node& node) {
        if (node.type() != pugi::node_pcdata && node.type() != pugi::node_cdata) return true;
        return trimText(node.value()).empty();
    }

    // Returns false so that callers can record the problem and give up in one statement. A text
    // node has no name, so "text" stands in for it in the message.
    bool fail(const pugi::xml_node& node, const char* what) {
        if (problem_.empty()) {
            problem_ = what;
            problem_ += " at <";
            problem_ += node.type() == pugi::node_element ? node.name() : "text";
            problem_ += "> (byte ";
            problem_ += std::to_string(node.offset_debug());
            problem_ += ")";
        }
        return false;
    }

    // Never cleared, so a converter serves one document.
    std::string problem_;
};

Value parse(std::string_view bytes, std::string_view sourceName) {
    pugi::xml_document document;
    // parse_ws_pcdata_single keeps a string that is only spaces. pugixml never expands external or
    // custom entities, so a hostile DOCTYPE cannot reach outside the text.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    pugi::xml_parse_result parsed = document.load_buffer(bytes.data(), bytes.size(), options);
    // The name is a view that need not end in NUL, so it is logged with an explicit length. That
    // length must be an int, and the cap keeps the log line short.
    auto source = static_cast<int>(std::min<std::size_t>(sourceName.size(), 400));
    if (!parsed) {
        logTagged(LogLevel::Warning, "plist", "%.*s: not a readable XML plist (%s at byte %td)", source,
                  sourceName.data(), parsed.description(), parsed.offset);
        return {};
    }
    pugi::xml_node root = document.document_element();
    if (!root || std::string_view(root.name()) != "plist") {
        logTagged(LogLevel::Warning, "plist", "%.*s: root element is <%s>, not <plist>", source, sourceName.data(),
                  root ? root.name() : "");
        return {};
    }
    // The first element child is the plist's value; nodes of other kinds in front of it are passed
    // over.
    pugi::xml_node top = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!top) {
        logTagged(LogLevel::Warning, "plist", "%.*s: empty plist", source, sourceName.data());
        return {};
    }
    PlistConverter converter;
    Value value;
    // The top value is level 1, so nesting of exactly maxDepth levels is still accepted.
    if (!converter.convert(top, value, 1)) {
        logTagged(LogLevel::Warning, "plist", "%.*s: %s", source, sourceName.data(), converter.problem().c_str());
        return {};
    }
    return value;
}

}  // namespace

Value PlistReader::readMemory(std::string_view bytes, std::string_view sourceName) {
    return parse(bytes, sourceName);
}

Value PlistReader::readFile(const std::string& path) {
    FileReadResult file = readFileLimited(path, maxFileBytes);
    if (!file.ok) {
        logTagged(LogLevel::Warning, "plist", "%s: cannot read (%s)", path.c_str(), file.error.c_str());
        return {};
    }
    // The read reports ok even when it stopped at the limit, so a cut-off document has to be
    // caught here, before parsing.
    if (file.tooLarge) {
        logTagged(LogLevel::Warning, "plist", "%s: larger than %zu bytes, refused", path.c_str(), maxFileBytes);
        return {};
    }
    return parse(file.data, path);
}

}  // namespace engine
