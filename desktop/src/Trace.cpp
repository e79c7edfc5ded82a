/*
 * Writes what happens in a run to a file, one JSON object per line. attach sets observers on the
 * application's parts, and each callback hands write an event name and a function that adds the
 * event's own fields. The callbacks hold a plain pointer to the trace, so the destructor takes
 * them off again before the file closes. The mutex guards only the output, because each call
 * builds its text in a writer of its own.
 */
#include "Trace.h"

#include <cmath>

#include "SceneDump.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Store.h"
#include "engine/ui/MessageBox.h"

namespace runner {
namespace {

// The switch has no default, so a compiler can warn when a level is added; the return after it
// covers a value outside the enum.
const char* levelName(engine::LogLevel level) {
    switch (level) {
        case engine::LogLevel::Debug: return "debug";
        case engine::LogLevel::Info: return "info";
        case engine::LogLevel::Warning: return "warning";
        case engine::LogLevel::Error: return "error";
    }
    return "info";
}

const char* sceneChangeName(engine::SceneChange change) {
    switch (change) {
        case engine::SceneChange::Run: return "scene.run";
        case engine::SceneChange::Push: return "scene.push";
        case engine::SceneChange::Pop: return "scene.pop";
        case engine::SceneChange::Replace: return "scene.replace";
    }
    return "scene.run";
}

// Writes a bare value, so the caller must have opened an array or written a key first. Void
// becomes null.
void hostValue(JsonWriter& json, const engine::HostValue& value) {
    switch (value.type()) {
        case engine::HostType::Void: json.null(); break;
        case engine::HostType::Bool: json.value(value.asBool()); break;
        case engine::HostType::Int: json.value(value.asInt()); break;
        case engine::HostType::Float: json.value(value.asFloat()); break;
        case engine::HostType::Double: json.value(value.asDouble()); break;
        case engine::HostType::String: json.value(value.asString()); break;
    }
}

// Adds fields to the object that write has already opened. The events for all sounds at once carry
// none.
void audioFields(JsonWriter& json, const engine::AudioEvent& e) {
    using engine::AudioEventKind;
    switch (e.kind) {
        case AudioEventKind::Play:
            json.field("file", e.file).field("loop", e.loop).field("volume", e.volume).field("id", e.id);
            break;
        case AudioEventKind::Stop:
        case AudioEventKind::Finish: json.field("id", e.id).field("file", e.file); break;
        case AudioEventKind::Volume: json.field("id", e.id).field("file", e.file).field("volume", e.volume); break;
        case AudioEventKind::Enabled: json.field("enabled", e.enabled); break;
        case AudioEventKind::Preload:
        case AudioEventKind::Uncache: json.field("file", e.file); break;
        case AudioEventKind::StopAll:
        case AudioEventKind::PauseAll:
        case AudioEventKind::ResumeAll: break;
    }
}

const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began: return "began";
        case engine::TouchPhase::Moved: return "moved";
        case engine::TouchPhase::Ended: return "ended";
        case engine::TouchPhase::Cancelled: return "cancelled";
    }
    return "began";
}

}  // namespace

std::unique_ptr<Trace> Trace::open(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return nullptr;
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    return std::unique_ptr<Trace>(new Trace(std::move(out)));
}

// The application and the director may already be gone, so each is looked up again here and
// skipped when null. The log sink and the message box observer do not belong to the application
// and are removed in either case. The file is still open during all this, as members are destroyed
// after the body.
Trace::~Trace() {
    if (logSink_) engine::removeLogSink(logSink_);
    engine::setMessageBoxObserver(nullptr);
    if (engine::Application* app = engine::Application::current()) {
        app->getAudio().setObserver(nullptr);
        app->getHost().setObserver(nullptr);
        app->getStore().setObserver(nullptr);
    }
    if (engine::Director* director = engine::Director::peekInstance()) director->setSceneChangeObserver(nullptr);
}

// Time is 0 while no application exists. Rounding to six decimals turns 0.1234567 into 0.123457.
double Trace::now() const {
    engine::Application* app = engine::Application::current();
    double t = app ? app->getRunTime() : 0.0;
    return std::round(t * 1e6) / 1e6;
}

// fields runs before the lock is taken. The mutex is not recursive, so if fields logged something
// while it was held, the log sink would call write again on the same thread and deadlock. Since
// the time is also read before the lock, lines from different threads need not be in order of "t".
void Trace::write(const char* name, const std::function<void(JsonWriter&)>& fields) {
    JsonWriter json;
    json.beginObject().field("t", now()).field("event", name);
    if (fields) fields(json);
    json.endObject();
    std::lock_guard lock(mutex_);
    out_ << json.text() << '\n';
    // Flushing each line keeps the events up to a crash of the process in the file.
    out_.flush();
}

void Trace::event(const char* name) { write(name, nullptr); }

void Trace::recordLog() {
    // attach calls this too, so the test keeps a trace that was already recording the log from
    // writing each line twice.
    if (logSink_) return;
    logSink_ = engine::addLogSink([this](engine::LogLevel level, std::string_view tag, std::string_view text) {
        write("log", [&](JsonWriter& json) {
            json.field("level", levelName(level)).field("tag", tag).field("text", text);
        });
    });
}

void Trace::attach(engine::Application& app) {
    recordLog();
    app.getAudio().setObserver([this](const engine::AudioEvent& e) {
        std::string name = std::string("audio.") + engine::audioEventName(e.kind);
        // Capturing by reference works here and in the callbacks below because write calls the
        // function before it returns and does not keep it.
        write(name.c_str(), [&](JsonWriter& json) { audioFields(json, e); });
    });
    // With no scene, "scene" is null and "name" is left out.
    app.getDirector().setSceneChangeObserver([this](engine::SceneChange change, engine::Scene* scene) {
        write(sceneChangeName(change), [&](JsonWriter& json) {
            if (scene) {
                json.field("scene", nodeTypeName(scene)).field("name", scene->getName());
            } else {
                json.key("scene").null();
            }
        });
    });
    app.getHost().setObserver([this](const engine::HostCallRecord& call) {
        write("host.call", [&](JsonWriter& json) {
            json.field("method", call.method).field("signature", call.signature);
            json.key("arguments").beginArray();
            for (const engine::HostValue& argument : call.args) hostValue(json, argument);
            json.endArray();
            // An answer of type Void and no answer at all both give a null "answer"; this field
            // tells them apart.
            json.field("answered", call.answer.has_value());
            json.key("answer");
            if (call.answer) {
                hostValue(json, *call.answer);
            } else {
                json.null();
            }
        });
    });
    app.getStore().setObserver([this](const engine::StoreEvent& e) {
        if (e.kind == engine::StoreEvent::Kind::Set) {
            write("store.set", [&](JsonWriter& json) { json.field("key", e.key).field("value", e.value); });
        } else {
            write("store.flush", [&](JsonWriter& json) { json.field("ok", e.ok); });
        }
    });
    // This observer is global, not part of app, so a later call from another trace would replace
    // it.
    engine::setMessageBoxObserver([this](const std::string& title, const std::string& message) {
        write("alert", [&](JsonWriter& json) { json.field("title", title).field("message", message); });
    });
}

// attach sets no observer for touches, keys or shots. They reach the trace only when the caller
// reports them through this method and the two below.
void Trace::touch(engine::TouchPhase phase, engine::Vec2 location) {
    write("touch", [&](JsonWriter& json) {
        json.field("phase", phaseName(phase)).field("x", location.x).field("y", location.y);
    });
}

// A full key stroke takes two calls, one for each phase.
void Trace::key(engine::KeyCode key, bool pressed) {
    write("key", [&](JsonWriter& json) {
        json.field("key", engine::keyCodeName(key)).field("phase", pressed ? "pressed" : "released");
    });
}

void Trace::shot(const std::string& path, bool ok) {
    write("shot", [&](JsonWriter& json) { json.field("path", path).field("ok", ok); });
}

}  // namespace runner
