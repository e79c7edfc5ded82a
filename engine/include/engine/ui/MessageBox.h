#pragma once
// A native message box: a title, a message and an OK button.
//
//     showMessageBox("No internet", "Connect to the internet and try again.");
//
// What shows it is a presenter behind a small interface: in a window the SDL presenter opens
// SDL's simple message box over the window (modal: the call returns when it is closed); headless,
// and until a presenter is set, the log presenter writes one log line (tag "alert"). An observer
// is told of every message box shown (the run trace records them as "alert"; tests read them).
// Main thread only.

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual void show(const std::string& title, const std::string& message) = 0;
};

// One log line: "<title>: <message>" under the tag "alert".
class LogMessageBox : public MessageBoxPresenter {
public:
    void show(const std::string& title, const std::string& message) override;
};

// SDL_ShowSimpleMessageBox over a window (null: no parent window). When SDL cannot show it: one
// log line with the title and message instead.
class SdlMessageBox : public MessageBoxPresenter {
public:
    explicit SdlMessageBox(SDL_Window* window = nullptr) : window_(window) {}
    void show(const std::string& title, const std::string& message) override;

private:
    SDL_Window* window_;
};

using MessageBoxObserver = std::function<void(const std::string& title, const std::string& message)>;

// Tells the observer, then shows the message box through the presenter.
void showMessageBox(const std::string& title, const std::string& message);
// Null goes back to the log presenter.
void setMessageBoxPresenter(std::unique_ptr<MessageBoxPresenter> presenter);
void setMessageBoxObserver(MessageBoxObserver observer);

}  // namespace engine
