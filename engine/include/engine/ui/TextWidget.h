#pragma once
// A UI text element: a label with a font, a size and a text, the text usually set later.
//
//     TextWidget* title = TextWidget::create("", "fonts/Helvetica-Bold.ttf", 65);
//     title->setText(firstLineOfTitleFile);
//
// It is a Label (anchor (0.5, 0.5), centred lines, sized to its text); the font name is a font
// file of the assets when it ends in ".ttf"/".otf" and a system family otherwise, with the
// fallbacks FontResolver describes.

#include <string>

#include "engine/render/Label.h"

namespace engine {

class TextWidget : public Label {
public:
    static TextWidget* create();
    static TextWidget* create(const std::string& text, const std::string& fontName, float fontSize);
    using Label::init;
    bool init(const std::string& text, const std::string& fontName, float fontSize);

    void setText(const std::string& text) { setString(text); }
    const std::string& getText() const { return getString(); }
    void setFontName(const std::string& fontName) { setTTFFont(fontName, getFontSize()); }

protected:
    TextWidget() = default;
};

}  // namespace engine
