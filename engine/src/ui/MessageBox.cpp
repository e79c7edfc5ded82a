/*
 * Passes a title and message to an optional observer and then to a replaceable presenter, or to
 * the log when no presenter is set. The setters and showMessageBox share one static state object.
 */
#include "engine/ui/MessageBox.h"

#include <SDL.h>

#include "engine/base/Log.h"

namespace engine {
namespace {

struct MessageBoxState {
    std::unique_ptr<MessageBoxPresenter> presenter;
    MessageBoxObserver observer;
};

MessageBoxState& state() {
    // Built on first use, so a setter called during another source file's static initialisation
    // still finds it ready.
    static MessageBoxState instance;
    return instance;
}

}  // namespace

void LogMessageBox::show(const std::string& title, const std::string& message) {
    logTagged(LogLevel::Info, "alert", "%s: %s", title.c_str(), message.c_str());
}

void SdlMessageBox::show(const std::string& title, const std::string& message) {
    // SDL reports failure with a non-zero result; the text is then logged so that it is not lost.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), message.c_str(), window_) != 0) {
        logTagged(LogLevel::Warning, "alert", "no message box (%s); %s: %s", SDL_GetError(), title.c_str(),
                  message.c_str());
    }
}

void showMessageBox(const std::string& title, const std::string& message) {
    MessageBoxState& box = state();
    if (box.observer) box.observer(title, message);
    if (box.presenter) {
        box.presenter->show(title, message);
    } else {
        LogMessageBox().show(title, message);
    }
}

void setMessageBoxPresenter(std::unique_ptr<MessageBoxPresenter> presenter) {
    state().presenter = std::move(presenter);
}

void setMessageBoxObserver(MessageBoxObserver observer) { state().observer = std::move(observer); }

}  // namespace engine
