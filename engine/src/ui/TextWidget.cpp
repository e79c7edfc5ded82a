/*
 * Makes centred text labels in a given font and size, defaulting to an empty label in Arial 12.
 */
#include "engine/ui/TextWidget.h"

namespace engine {

TextWidget* TextWidget::create() { return create("", "Arial", 12); }

TextWidget* TextWidget::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* widget = new TextWidget();
    // A widget joins the autorelease pool only after init succeeds; otherwise it is deleted and
    // the caller gets null.
    if (widget->init(text, fontName, fontSize)) {
        widget->autorelease();
        return widget;
    }
    delete widget;
    return nullptr;
}

bool TextWidget::init(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Label::init()) return false;
    setAlignment(TextHAlignment::Center);
    setTTFFont(fontName, fontSize);
    setString(text);
    return true;
}

}  // namespace engine
