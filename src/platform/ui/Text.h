#pragma once
// A text in DejaVu Sans (regular or bold): colour with alpha, size in canvas units, alignment
// in its rectangle, word wrapping and an optional best fit that picks the largest size
// between bestFitMinSize and bestFitMaxSize at which the text fits.

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/TextLayout.h"

#include <string>

class Font;

class Text : public Graphic {
    PR_COMPONENT(Text, Graphic)
public:
    enum class FontStyle { Normal, Bold };

    Text();

    std::string text;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break lines at the rectangle's width
    float lineSpacing = 1;
    bool bestFit = false;
    int bestFitMinSize = 10;
    int bestFitMaxSize = 40;

    void SetText(const std::string& value) { text = value; }
    const std::string& GetText() const { return text; }

    // The size of the text on one line per line break, in canvas units.
    float PreferredWidth();
    // The height of the text wrapped at the current width, in canvas units.
    float PreferredHeight();
    // The font size the last drawing used (differs from fontSize under best fit).
    int ShownFontSize() const { return shownFontSize; }
    // The font this text draws with.
    Font& GetFont() const;

    void Populate(OverlayList& list, const UiPlacement& placement) override;

private:
    TextLayout::Settings SettingsFor(const UiPlacement& placement, int size) const;
    int FitSize(const UiPlacement& placement);

    TextLayout layout;
    struct BuiltFor {
        bool valid = false;
        std::string text;
        const Font* font = nullptr;
        const Texture* atlas = nullptr;
        uint64_t atlasVersion = 0;
        TextLayout::Settings settings;
    } builtFor;
    int shownFontSize = 0;
    // Best fit is searched again only when what it depends on changes.
    std::string fitText;
    Vector2 fitRect{-1.f};
    float fitScale = 0;
    int fitMin = 0, fitMax = 0, fitSize = 0;
};
