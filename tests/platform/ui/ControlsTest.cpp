/*
 * Drives buttons, sliders and toggles with injected pointer and touch input and checks what they
 * report. Each test builds its controls on one canvas, injects input, steps a frame so that the
 * interface handles it, then reads callback counters and the controls' state. Operations bound by
 * name are checked through a described component whose fields record the calls. Positions are
 * pixels on a 1280 × 720 screen, so a control without an offset is centred on (640, 360).
 */
#include "UiFixture.h"

#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace {

// A menu handler with operations that scenes bind by name.
struct MenuHandler : Component {
    PR_COMPONENT(MenuHandler, Component)
public:
    int opened = 0;
    // Starts at -1 so that a call with index 0 can be told from no call at all.
    int bought = -1;
    bool music = false;
    int toggled = 0;
    void OpenShop() { ++opened; }
    void BuyCar(int index) { bought = index; }
    void SetMusic(bool on) { music = on; }
    void ToggleMusic() { ++toggled; }
};
// Bindings look up these strings, not the C++ names: ToggleMusic is reached as "toggleMusic", with
// a small t.
PR_DESCRIBE(MenuHandler) {
    type.Operation("OpenShop", &MenuHandler::OpenShop);
    type.Operation("BuyCar", &MenuHandler::BuyCar);
    type.Operation("SetMusic", &MenuHandler::SetMusic);
    type.Operation("toggleMusic", &MenuHandler::ToggleMusic);
}

struct ControlsFixture : UiFixture {
    // Set by a member initialiser, so it exists before the members of derived fixtures, which
    // parent their controls to it.
    GameObject* canvas = MakeCanvas();
    int clicks = 0;

    // A 200 × 80 button with an image and a label; its centre `offset` from the screen's.
    Button* MakeButton(const std::string& name, const Vector2& offset = Vector2(0.f),
                       GameObject* parent = nullptr) {
        GameObject* o = MakeElement(parent ? parent : canvas, name, {200, 80}, offset);
        o->AddComponent<Image>();
        Button* b = o->AddComponent<Button>();
        // The label is stretched over the whole button, so its text lies above the image where the
        // pointer lands. A hit on it has to lead to the button it belongs to, and a test that lets
        // the pointer through a button has to change both graphics.
        GameObject* label = GameObject::Create("Label", &o->transform);
        label->AddComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = name;
        return b;
    }
    Vector2 Center(Component* c) { return c->GetComponent<RectTransform>()->ScreenCenter(); }
};

TEST_F(ControlsFixture, ClickAtTheCentreFiresOnce) {
    Button* play = MakeButton("Play");
    play->onClick.Add([&] { ++clicks; });
    input.InjectPointer(Center(play), true);
    Frame();
    EXPECT_EQ(clicks, 0) << "a click needs the release";
    EXPECT_TRUE(play->IsPressed());
    input.InjectPointer(Center(play), false);
    Frame();
    EXPECT_EQ(clicks, 1);
    // Two more frames without input show that one release gives one click and isn't repeated while
    // the pointer rests.
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(play->IsPressed());
}

TEST_F(ControlsFixture, NoClickWhenNotInteractableInactiveOrReleasedElsewhere) {
    Button* play = MakeButton("Play");
    play->onClick.Add([&] { ++clicks; });
    // Taken once and reused by every case below. Each case restores what it switched off, so the
    // next one is decided by its own condition alone.
    Vector2 at = Center(play);

    play->interactable = false;
    ClickAt(at);
    EXPECT_EQ(clicks, 0) << "not interactable";
    play->interactable = true;

    play->gameObject->SetActive(false);
    ClickAt(at);
    EXPECT_EQ(clicks, 0) << "inactive";
    play->gameObject->SetActive(true);

    play->SetEnabled(false);
    ClickAt(at);
    EXPECT_EQ(clicks, 0) << "component disabled";
    play->SetEnabled(true);

    // Press and release both need the button under the pointer. It covers x 540..740 and y
    // 320..400, so (10, 10) is well outside. Neither half may leave a pending press that upsets
    // the plain click at the end.
    input.InjectPointer(at, true);
    Frame();
    input.InjectPointer({10, 10}, false);
    Frame();
    EXPECT_EQ(clicks, 0) << "released away from the button";
    input.InjectPointer({10, 10}, true);
    Frame();
    input.InjectPointer(at, false);
    Frame();
    EXPECT_EQ(clicks, 0) << "pressed away from the button";

    ClickAt(at);
    EXPECT_EQ(clicks, 1) << "and a plain click still works";
}

TEST_F(ControlsFixture, TopmostRaycastTargetWins) {
    Button* under = MakeButton("Under");
    Button* over = MakeButton("Over", {50, 0}); // a later sibling, drawn on top
    int underClicks = 0, overClicks = 0;
    under->onClick.Add([&] { ++underClicks; });
    over->onClick.Add([&] { ++overClicks; });
    // Under covers x 540..740 and Over, shifted by 50, covers 590..790, so x 700 lies in both.
    Vector2 shared = Center(under) + Vector2(60, 0); // inside both

    EXPECT_EQ(ui.SelectableAt(shared), over);
    ClickAt(shared);
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);

    over->GetComponent<Image>()->raycastTarget = false;
    // The label has to be switched off too: it covers the same area, and a hit on it still leads
    // to Over.
    over->gameObject->GetComponentInChildren<Text>()->raycastTarget = false;
    EXPECT_EQ(ui.SelectableAt(shared), under)
        << "a graphic that is no raycast target lets the pointer through";

    GameObject* popup = MakeCanvas("Popup", 10); // a higher canvas blocks with a plain image
    // The shade fills the screen but belongs to no selectable. The search stops at it, so
    // RaycastGraphic finds something while SelectableAt finds nothing, and the click doesn't fall
    // through to Under.
    MakeElement(popup, "Shade", {1280, 720})->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    ClickAt(shared);
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(ui.SelectableAt(shared), nullptr);
    EXPECT_NE(ui.RaycastGraphic(shared), nullptr);
}

TEST_F(ControlsFixture, TintFollowsTheState) {
    Button* play = MakeButton("Play");
    Image* image = play->GetComponent<Image>();
    Frame();
    EXPECT_EQ(image->tint, play->colors.normal);
    input.InjectPointer(Center(play), true);
    Frame();
    EXPECT_EQ(image->tint, play->colors.pressed);
    input.InjectPointer(Center(play), false);
    Frame();
    EXPECT_EQ(image->tint, play->colors.highlighted) << "the mouse still hovers it";
    play->interactable = false;
    Frame();
    EXPECT_EQ(image->tint, play->colors.disabled);
    EXPECT_EQ(image->color, Vector4(1.f)) << "the game's own colour is left alone";
}

TEST_F(ControlsFixture, ClicksBindToNamedOperations) {
    MenuHandler* menu = GameObject::Create("Menu")->AddComponent<MenuHandler>();
    Button* shop = MakeButton("Shop");
    Button* buy = MakeButton("Buy", {0, 200});
    shop->BindOperation(menu, "OpenShop");
    // This form names the component by type on the given object and keeps the argument with the
    // binding, so BuyCar gets 3 although a click carries no value.
    buy->BindOperation(menu->gameObject, "MenuHandler", "BuyCar", {Value(3)});
    ClickAt(Center(shop));
    ClickAt(Center(buy));
    EXPECT_EQ(menu->opened, 1);
    EXPECT_EQ(menu->bought, 3);

    // Opened before the faulty binding, because BindOperation itself logs the error, without
    // waiting for a click.
    Log::Capture capture;
    Button* bad = MakeButton("Bad", {0, -200});
    bad->BindOperation(menu, "NoSuchOperation");
    EXPECT_EQ(capture.Count(Log::Channel::Error, "NoSuchOperation"), 1) << "reported when bound";
    // Immediate, so the target is already gone at the next click, while Shop still holds its
    // binding to it.
    engine.DestroyImmediate(menu->gameObject);
    ClickAt(Center(shop));
    EXPECT_EQ(capture.Count(Log::Channel::Error, "is gone"), 1)
        << "a destroyed target is reported, not called";
}

TEST_F(ControlsFixture, AutomationClicksByObjectPath) {
    Button* play = MakeButton("Play");
    play->onClick.Add([&] { ++clicks; });
    EXPECT_TRUE(ui.Click("Canvas/Play"));
    EXPECT_TRUE(ui.Click("Canvas/Play/Label")) << "a label clicks its button";
    EXPECT_EQ(clicks, 2);

    // Opened after the clicks that succeed. It counts four refusals with one error line each: not
    // interactable, inactive, unknown path and null object.
    Log::Capture capture;
    play->interactable = false;
    EXPECT_FALSE(ui.Click("Canvas/Play"));
    play->interactable = true;
    play->gameObject->SetActive(false);
    EXPECT_FALSE(ui.Click("Canvas/Play"));
    EXPECT_FALSE(ui.Click("Canvas/Missing"));
    EXPECT_FALSE(ui.Click(static_cast<GameObject*>(nullptr)));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(capture.Lines(Log::Channel::Error).size(), 4u);
}

TEST_F(ControlsFixture, FingersHoldButtonsAtOnce) {
    Button* gas = MakeButton("Gas", {400, -200});
    Button* left = MakeButton("Left", {-400, -200});
    // Each finger has its own press, told apart by its id. Ending touch 12 must release Left
    // alone; a single press shared by all fingers would let go of Gas as well.
    input.InjectTouch(11, Center(gas), TouchPhase::Began);
    input.InjectTouch(12, Center(left), TouchPhase::Began);
    Frame();
    EXPECT_TRUE(gas->IsPressed());
    EXPECT_TRUE(left->IsPressed());
    input.InjectTouch(12, Center(left), TouchPhase::Ended);
    Frame();
    EXPECT_FALSE(left->IsPressed());
    EXPECT_TRUE(gas->IsPressed()) << "the other finger still holds it";
}

TEST_F(ControlsFixture, AButtonThatSurvivesASceneChangeIsLetGo) {
    Button* gas = MakeButton("Gas");
    int releases = 0;
    gas->onPointerUp.Add([&] { ++releases; });
    // The canvas outlives the scene and touch 3 never gets an Ended, so the release has to come
    // from the scene change itself. It is complete when LoadSceneNow returns, hence no Frame
    // before the checks.
    engine.DontDestroyOnLoad(canvas);
    engine.RegisterScene("Garage", [] {});
    input.InjectTouch(3, Center(gas), TouchPhase::Began);
    Frame();
    ASSERT_TRUE(gas->IsPressed());
    engine.LoadSceneNow("Garage");
    EXPECT_FALSE(gas->IsPressed());
    EXPECT_EQ(releases, 1) << "what listens to the button hears it let go";
}

// A slider 400 units wide (pixels 440..840 at 1280 × 720) with a fill and a handle.
struct SliderFixture : ControlsFixture {
    GameObject* fill = nullptr;
    int changes = 0;
    float last = -1;
    // Must stay declared after fill, changes and last. Members are initialised in order of
    // declaration and Make stores into fill; declared earlier, the stored pointer would be
    // overwritten with nullptr.
    Slider* slider = Make();

    Slider* Make() {
        GameObject* o = MakeElement(canvas, "Volume", {400, 40});
        o->AddComponent<Image>();
        Slider* s = o->AddComponent<Slider>();
        GameObject* area = GameObject::Create("Fill Area", &o->transform);
        area->AddComponent<RectTransform>()->Stretch();
        fill = GameObject::Create("Fill", &area->transform);
        fill->AddComponent<RectTransform>()->Stretch();
        fill->AddComponent<Image>();
        s->fillRect = fill->GetComponent<RectTransform>();
        s->onValueChanged.Add([this](float v) {
            ++changes;
            last = v;
        });
        return s;
    }
    // Fractions above 1 lie to the right of the slider: 1.5 gives x 1040, 200 pixels past its end.
    Vector2 AtFraction(float t) { return {440 + 400 * t, 360}; }
};

TEST_F(SliderFixture, PressAndDragSetTheValue) {
    input.InjectPointer(AtFraction(0.25f), true);
    Frame();
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4f);
    EXPECT_EQ(changes, 1);
    // The value is shown by the fill's right anchor: at 0.25 the fill spans a quarter of its
    // parent's width.
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->anchorMax.x, 0.25f, 1e-4f);
    input.InjectPointerMove(AtFraction(0.75f));
    Frame();
    EXPECT_NEAR(last, 0.75f, 1e-4f);
    input.InjectPointerMove(AtFraction(1.5f));
    Frame();
    EXPECT_EQ(slider->Value(), 1.f) << "dragging past the end stops at the maximum";
    // The value is already at its maximum, so this move changes nothing. The three changes are
    // 0.25, 0.75 and 1.
    input.InjectPointerMove(AtFraction(2.f));
    Frame();
    EXPECT_EQ(changes, 3) << "no change, no event";
    input.InjectPointer(AtFraction(2.f), false);
    Frame();
    input.InjectPointerMove(AtFraction(0.1f));
    Frame();
    EXPECT_EQ(slider->Value(), 1.f) << "moving without a press does nothing";
}

TEST_F(SliderFixture, RangeWholeNumbersAndSilentSets) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    // 0.33 of the range 0..10 is 3.3, which becomes 3. The press makes the one change; the release
    // at the same place adds none, so the count is still 1 after the silent set.
    ClickAt(AtFraction(0.33f));
    EXPECT_EQ(slider->Value(), 3.f);
    slider->SetValueWithoutNotify(7);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(slider->Value(), 7.f);
    slider->SetValue(99);
    EXPECT_EQ(slider->Value(), 10.f);
    // Comparisons with NaN are false, so it needs care beyond the clamp that turns 99 into 10.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(slider->Value(), 0.f) << "not a number reads as the minimum";

    MenuHandler* menu = GameObject::Create("Menu")->AddComponent<MenuHandler>();
    slider->BindOperation(menu, "BuyCar"); // takes the value, converted to an int
    slider->SetValue(4);
    EXPECT_EQ(menu->bought, 4);
}

TEST_F(ControlsFixture, TogglesFlipNotifyAndShareAGroup) {
    auto makeToggle = [&](const std::string& name, const Vector2& offset) {
        GameObject* o = MakeElement(canvas, name, {60, 60}, offset);
        o->AddComponent<Image>();
        Toggle* t = o->AddComponent<Toggle>();
        // The check mark lies over the toggle's centre, right where the clicks below land. They
        // must still reach the toggle, also while the mark is faded out.
        GameObject* check = MakeElement(o, "Checkmark", {40, 40});
        t->graphic = check->AddComponent<Image>();
        return t;
    };
    Toggle* music = makeToggle("Music", {0, 0});
    MenuHandler* menu = GameObject::Create("Menu")->AddComponent<MenuHandler>();
    music->BindOperation(menu, "SetMusic");
    music->BindOperation(menu, "toggleMusic"); // takes no argument: called without the state
    std::vector<bool> seen;
    music->onValueChanged.Add([&](bool on) { seen.push_back(on); });

    ClickAt(Center(music));
    EXPECT_TRUE(music->IsOn());
    EXPECT_TRUE(menu->music);
    EXPECT_EQ(music->graphic->fade, 1.f);
    ClickAt(Center(music));
    EXPECT_FALSE(music->IsOn());
    EXPECT_EQ(music->graphic->fade, 0.f) << "the check mark hides while off";
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(menu->toggled, 2);

    Toggle* a = makeToggle("A", {-200, 200});
    Toggle* b = makeToggle("B", {200, 200});
    ToggleGroup* group = canvas->AddComponent<ToggleGroup>();
    a->SetGroup(group);
    b->SetGroup(group);
    // A is switched on first so that the click on B has something to turn off.
    a->SetIsOn(true);
    ClickAt(Center(b));
    EXPECT_TRUE(b->IsOn());
    EXPECT_FALSE(a->IsOn()) << "one on at a time";
    ClickAt(Center(b));
    EXPECT_TRUE(b->IsOn()) << "the group keeps one on";
    group->allowSwitchOff = true;
    ClickAt(Center(b));
    EXPECT_FALSE(group->AnyTogglesOn());
}

} // namespace
