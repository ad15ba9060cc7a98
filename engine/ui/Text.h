#pragma once
// The three text back ends a screen may carry: a UI text, a bitmap-font text mesh and a
// signed-distance-field text. Each keeps its text exactly as set, markup included.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

template <class T>
class FieldSet;

// A font by name; the game keeps lists of them and picks one by index.
struct Font {
    std::string name;
    friend bool operator==(const Font&, const Font&) = default;
};

class TextBase : public Graphic {
public:
    ~TextBase() override;
    static void Describe(FieldSet<TextBase>& f);

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value) { text = value; }
    Font GetFont() const { return Font{font}; }
    void SetFont(const Font& value) { font = value.name; }
    // The text with markup tags ("<b>", "<color=#fff>", "</size>") taken out, as a player reads it.
    std::string PlainText() const;

    std::string text;
    std::string font;
};

// UI text.
class Text : public TextBase {
public:
    ~Text() override;
    static void Describe(FieldSet<Text>& f);

    int fontSize = 14;
    bool supportRichText = true;

    int FontSize() const { return fontSize; }
    void SetFontSize(int size) { fontSize = size; }
};

// Bitmap-font text mesh: a character size besides the font size.
class TextMesh : public TextBase {
public:
    ~TextMesh() override;
    static void Describe(FieldSet<TextMesh>& f);

    int fontSize = 0;
    float characterSize = 1.0f;
};

// Signed-distance-field text: a fractional font size.
class SdfText : public TextBase {
public:
    ~SdfText() override;
    static void Describe(FieldSet<SdfText>& f);

    float fontSize = 36.0f;
};

// Removes markup tags: anything from '<' to the next '>' that looks like a tag name.
std::string StripMarkup(const std::string& text);

}  // namespace engine
