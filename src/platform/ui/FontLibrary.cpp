/*
 * Loads the regular and bold fonts on first request and picks the fallback when one is missing.
 * Each file is tried once until SetDirectory clears the flags. That call also destroys the loaded
 * fonts, so references from an earlier Get to them must not be kept; the built-in font survives
 * it.
 */
#include "platform/ui/FontLibrary.h"

#include "platform/log/Log.h"
#include "platform/ui/BuiltinRasterizer.h"
#include "platform/ui/FreeTypeRasterizer.h"

FontLibrary::FontLibrary(std::string dir) : directory(std::move(dir)) {}

void FontLibrary::SetDirectory(std::string dir) {
    directory = std::move(dir);
    regular.reset();
    bold.reset();
    regularTried = boldTried = false;
    reported = false;
}

std::unique_ptr<Font> FontLibrary::Load(const char* file, const char* meanwhile) {
    std::string path = directory + "/" + file;
    std::string error;
    auto rasterizer = FreeTypeRasterizer::Load(path, error);
    if (!rasterizer) {
        // The flag is shared by both files, so when both fail only the first is logged.
        if (!reported)
            Log::Error("font: ", error, "; install (or reinstall) the Debian package fonts-dejavu-core (",
                       meanwhile, " meanwhile)");
        reported = true;
        return nullptr;
    }
    return std::make_unique<Font>(std::move(rasterizer), file, false);
}

Font& FontLibrary::Builtin() {
    if (!builtin) builtin = std::make_unique<Font>(std::make_unique<BuiltinRasterizer>(), "built-in", true);
    return *builtin;
}

Font& FontLibrary::Get(Style style) {
    // Regular is tried even for a bold request, because the bold error text and fallback depend on
    // it.
    if (!regularTried) {
        regularTried = true;
        regular = Load(RegularFile, "texts use a built-in font");
    }
    if (style == Style::Bold) {
        if (!boldTried) {
            boldTried = true;
            bold = Load(BoldFile, regular ? "bold texts use the regular font" : "texts use a built-in font");
        }
        if (bold) return *bold;
    }
    return regular ? *regular : Builtin();
}
