// The results screen's label animations: both accept both messages, run in real time and end
// exactly where the layout and the text put them.

#include "platform/ui/UiFixture.h"

#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/racing/LabelSlide.h"
#include "platform/racing/NumberCounter.h"
#include "platform/ui/Text.h"

namespace {

size_t Decimals(const std::string& number) {
    size_t point = number.find('.');
    return point == std::string::npos ? 0 : number.size() - point - 1;
}

struct ResultsLabels : UiFixture {
    GameObject* canvas = MakeCanvas();

    Text* Number(const std::string& shown) {
        GameObject* o = MakeElement(canvas, "Number", {200, 40});
        Text* t = o->AddComponent<Text>();
        t->SetText(shown);
        o->AddComponent<NumberCounter>()->duration = 0.5f;
        return t;
    }
};

TEST_F(ResultsLabels, ANumberCountsUpFromZeroWithItsOwnDecimalsAndEndsOnItsText) {
    struct Case {
        const char* shown;
        const char* start; // right after GetNumber; none: not a number, left alone
    };
    const Case cases[] = {
        {"345", "0"}, {"3.46", "0.00"}, {"40.0", "0.0"}, {"RIDE OVER", nullptr}, {"12 km", nullptr}};
    for (const Case& c : cases) {
        Text* t = Number(c.shown);
        canvas->BroadcastMessage("GetNumber");
        EXPECT_EQ(t->GetText(), c.start ? c.start : c.shown);
        Time::SetTimeScale(0); // a paused game does not hold the count
        for (int i = 0; i < 15; ++i)
            Frame();
        if (c.start) {
            // Halfway: between the two, with as many decimals as the number it counts to.
            std::string half = t->GetText();
            double value = std::stod(half), target = std::stod(c.shown);
            EXPECT_GT(value, 0.3 * target) << half;
            EXPECT_LT(value, 0.7 * target) << half;
            EXPECT_EQ(Decimals(half), Decimals(c.shown)) << half;
        } else {
            EXPECT_EQ(t->GetText(), c.shown);
        }
        for (int i = 0; i < 20; ++i)
            Frame();
        EXPECT_EQ(t->GetText(), c.shown);
        EXPECT_FALSE(t->GetComponent<NumberCounter>()->Counting());
        canvas->BroadcastMessage("Animate"); // accepted, changes nothing
        EXPECT_EQ(t->GetText(), c.shown);
        engine.DestroyImmediate(t->gameObject);
        Time::SetTimeScale(1);
    }
}

TEST_F(ResultsLabels, ALabelSlidesInFromAsideAfterItsDelayAndLandsInItsPlace) {
    GameObject* o = MakeElement(canvas, "Line", {300, 40}, {10, 50});
    auto* rect = o->GetComponent<RectTransform>();
    auto* slide = o->AddComponent<LabelSlide>();
    slide->from = {-600, 0};
    slide->delay = 0.1f;
    slide->duration = 0.3f;
    Log::Capture log;
    canvas->BroadcastMessage("GetNumber");
    EXPECT_EQ(rect->anchoredPosition, Vector2(10, 50)) << "the number message leaves a label alone";
    Time::SetTimeScale(0);
    canvas->BroadcastMessage("Animate");
    EXPECT_EQ(rect->anchoredPosition, Vector2(-590, 50));
    for (int i = 0; i < 5; ++i)
        Frame(); // within the delay
    EXPECT_EQ(rect->anchoredPosition, Vector2(-590, 50));
    float last = rect->anchoredPosition.x;
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_GE(rect->anchoredPosition.x, last);
        last = rect->anchoredPosition.x;
    }
    EXPECT_EQ(rect->anchoredPosition, Vector2(10, 50));
    EXPECT_FALSE(slide->Sliding());
    EXPECT_EQ(log.ErrorText(), "") << "both messages found their receiver";
    Time::SetTimeScale(1);
}

} // namespace
