/*
 * Lays a text out at its size in screen pixels and emits one rectangle per glyph. Populate chooses
 * the font size, through FitSize under best fit, and rebuilds the layout only when something
 * recorded in builtFor has changed. FitSize keeps a separate record for its search. Colour is in
 * neither record: it is applied at each drawing, so a fade or tint costs no new layout.
 */
#include "platform/ui/Text.h"

#include "platform/engine/Engine.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

PR_DESCRIBE(Text) {
    type.Operation("SetText", &Text::SetText);
    type.Property("text", &Text::text);
    type.Property("fontSize", &Text::fontSize);
}

Text::Text() {
    color = {0.196f, 0.196f, 0.196f, 1.f};
}

Font& Text::GetFont() const {
    // One library is shared by all such texts and built on first use; being static, it outlives
    // the call, so the returned reference stays valid.
    static FontLibrary detached; // for a text outside any engine
    UiSystem* ui = gameObject ? gameObject->GetEngine().FindSystem<UiSystem>() : nullptr;
    FontLibrary& fonts = ui ? ui->Fonts() : detached;
    return fonts.Get(fontStyle == FontStyle::Bold ? FontLibrary::Style::Bold : FontLibrary::Style::Normal);
}

TextLayout::Settings Text::SettingsFor(const UiPlacement& placement, int size) const {
    TextLayout::Settings s;
    // A zero or negative scale counts as 1, because its inverse is needed below.
    float scale = placement.scale > 0 ? placement.scale : 1.f;
    // Size 14 at scale 1.5 gives 21 pixels, and unitsPerPixel 1 / 1.5 turns those back into 14
    // canvas units.
    s.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    s.unitsPerPixel = 1.f / scale;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.alignment = alignment;
    s.rectMin = placement.min;
    s.rectMax = placement.max;
    return s;
}

float Text::PreferredWidth() {
    UiPlacement p;
    if (!gameObject || !UiPlacement::Find(*gameObject, p)) p = UiPlacement{};
    TextLayout::Settings s = SettingsFor(p, fontSize);
    // With wrapping on, the rectangle's current width would limit the answer.
    s.wrap = false;
    return layout.Measure(text, GetFont(), s).x;
}

float Text::PreferredHeight() {
    UiPlacement p;
    if (!gameObject || !UiPlacement::Find(*gameObject, p)) p = UiPlacement{};
    return layout.Measure(text, GetFont(), SettingsFor(p, bestFit ? FitSize(p) : fontSize)).y;
}

int Text::FitSize(const UiPlacement& placement) {
    // The limits may come in either order, and the lower one is at least 1. If the upper one is
    // below that, the loop does not run and lo is the result.
    int lo = std::max(1, std::min(bestFitMinSize, bestFitMaxSize)),
        hi = std::max(bestFitMinSize, bestFitMaxSize);
    Vector2 rect = placement.Size();
    if (fitText == text && fitRect == rect && fitScale == placement.scale && fitMin == lo && fitMax == hi)
        return fitSize;
    Font& font = GetFont();
    int chosen = lo;
    // Searching downwards makes the first size that fits the largest one. If none fits, the
    // smallest is used and the text overflows. The 0.01 margin absorbs float rounding.
    for (int size = hi; size >= lo; --size) {
        Vector2 need = layout.Measure(text, font, SettingsFor(placement, size));
        if (need.y <= rect.y + 0.01f && need.x <= rect.x + 0.01f) {
            chosen = size;
            break;
        }
    }
    fitText = text;
    fitRect = rect;
    fitScale = placement.scale;
    fitMin = lo;
    fitMax = hi;
    fitSize = chosen;
    return chosen;
}

void Text::Populate(OverlayList& list, const UiPlacement& placement) {
    // Set before the empty check, so that ShownFontSize is up to date for an empty text too.
    shownFontSize = bestFit ? FitSize(placement) : fontSize;
    if (text.empty()) return;
    // Most texts change rarely: lay out again only when the text, its placement or its glyph
    // atlas changed.
    TextLayout::Settings settings = SettingsFor(placement, shownFontSize);
    Font& font = GetFont();
    const auto& atlas = font.AtlasFor(settings.pixelSize).GetTexture();
    bool same = builtFor.valid && builtFor.text == text && builtFor.font == &font &&
                builtFor.atlas == atlas.get() && builtFor.atlasVersion == atlas->Version() &&
                builtFor.settings == settings;
    if (!same) {
        layout.Build(text, font, settings);
        // The version is read again after Build, since recording the earlier one would force a
        // needless rebuild at the next drawing.
        const auto& after = font.AtlasFor(settings.pixelSize).GetTexture(); // building may add glyphs
        builtFor = {true, text, &font, after.get(), after->Version(), settings};
    }
    Vector4 rgba = DrawColor(color);
    for (const PlacedGlyph& g : layout.Glyphs())
        EmitRect(list, placement, layout.GetTexture(), g.lo, g.hi, g.uvTopLeft, g.uvBottomRight, rgba);
}
