/*
 * Every LateUpdate looks up the name at the garage's carIndex and writes it to the caption only
 * when it differs; an out-of-range index blanks it.
 */
#include "content/garage/CarouselCaption.h"

#include "garage/KQ_MainMenuHandler.h"
#include "platform/ui/Text.h"

PR_DESCRIBE(CarouselCaption) {}

void CarouselCaption::LateUpdate() {
    KQ_MainMenuHandler* g = garage.Get();
    Text* text = caption.Get();
    if (!g || !text) return;
    const int32_t i = g->carIndex;
    const std::string& shown =
        i >= 0 && i < static_cast<int32_t>(names.size()) ? names[static_cast<size_t>(i)] : std::string();
    if (text->GetText() != shown) text->SetText(shown);
}
