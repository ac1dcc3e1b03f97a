#pragma once
// The interface's typefaces: DejaVu Sans and DejaVu Sans Bold from the fonts-dejavu-core
// package, read on first use. A font file that cannot be read, or is damaged, is reported once
// and the texts fall back (bold to regular, regular to the built-in stroke font), so text always shows.

#include "platform/ui/Font.h"

#include <memory>
#include <string>

class FontLibrary {
public:
    enum class Style { Normal, Bold };

    static constexpr const char* DefaultDirectory = "/usr/share/fonts/truetype/dejavu";
    static constexpr const char* RegularFile = "DejaVuSans.ttf";
    static constexpr const char* BoldFile = "DejaVuSans-Bold.ttf";

    explicit FontLibrary(std::string directory = DefaultDirectory);
    // Where the font files are; fonts already read are dropped.
    void SetDirectory(std::string directory);
    const std::string& Directory() const { return directory; }

    Font& Get(Style style);

private:
    // `meanwhile` says in the error line what texts show instead.
    std::unique_ptr<Font> Load(const char* file, const char* meanwhile);
    Font& Builtin();

    std::string directory;
    std::unique_ptr<Font> regular, bold, builtin;
    bool regularTried = false, boldTried = false;
    bool reported = false;
};
