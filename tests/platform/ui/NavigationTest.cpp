/*
 * Moves the focus among a menu's buttons with keys and a gamepad and checks which one is focused,
 * what gets pressed and who receives the back action. A move picks a neighbour by distance and
 * direction, so the expectations depend on the layout below. Tests compare names: Focus gives that
 * of the focused object, and pressed collects one for each click. The last tests make a canvas
 * modal, which confines pointer, focus and back to it until it is released, hidden or destroyed.
 */
#include "UiFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

#include <map>

namespace {

// A menu of buttons (layout units from the screen centre, y up):
//   Garage(-300, 100)   Play(0, 100)        Shop(300, 100)
//                       Coins(30, -10)
//                       Options(0, -100)
struct NavigationFixture : UiFixture {
    GameObject* canvas = MakeCanvas();
    std::map<std::string, Button*> buttons;
    std::vector<std::string> pressed;

    NavigationFixture() {
        for (auto& [name, at] : std::vector<std::pair<std::string, Vector2>>{{"Garage", {-300, 100}},
                                                                             {"Play", {0, 100}},
                                                                             {"Shop", {300, 100}},
                                                                             {"Options", {0, -100}},
                                                                             {"Coins", {30, -10}}}) {
            GameObject* o = MakeElement(canvas, name, {120, 50}, at);
            o->AddComponent<Image>();
            Button* b = o->AddComponent<Button>();
            // n copies the name: the vector the loop runs over is a temporary that is gone after
            // the loop, and the handler runs much later.
            b->onClick.Add([this, n = name] { pressed.push_back(n); });
            buttons[name] = b;
        }
    }
    // Gives "none" when nothing is focused, so tests can compare strings without a null check.
    std::string Focus() {
        Selectable* f = ui.Focused();
        return f ? f->gameObject->GetName() : "none";
    }
    void Tap(Key key) {
        input.TapKey(key);
        Frame();
        Frame();
    }
};

TEST_F(NavigationFixture, ArrowsMoveToTheNearestButtonAndEnterPressesIt) {
    EXPECT_EQ(Focus(), "none");
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "Garage") << "the first move focuses the first button in reading order";
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "Play");
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "Shop");
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "Shop") << "nothing further right";
    // Back to Play. From there Coins is 110 down and 30 aside, Options 200 straight down; the
    // small sidestep costs less than the extra distance.
    Tap(Key::Left);
    Tap(Key::Down);
    EXPECT_EQ(Focus(), "Coins") << "nearer than Options, though a little to the side";
    Tap(Key::Down);
    EXPECT_EQ(Focus(), "Options");
    EXPECT_TRUE(pressed.empty());
    Tap(Key::Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Options"}));
    // Keyboard focus shows with the same tint as a hovering pointer.
    EXPECT_EQ(buttons["Options"]->GetComponent<Image>()->tint, buttons["Options"]->colors.highlighted);
}

TEST_F(NavigationFixture, SkipsWhatCannotBePressedAndDropsAHiddenFocus) {
    buttons["Play"]->interactable = false;
    buttons["Coins"]->gameObject->SetActive(false);
    ui.SetFocus(buttons["Garage"]);
    // Play lies in between but can't be pressed, so the move passes over it to Shop, 600 units
    // from Garage.
    Tap(Key::Right);
    EXPECT_EQ(Focus(), "Shop");
    buttons["Shop"]->gameObject->SetActive(false);
    Frame();
    EXPECT_EQ(Focus(), "none");
    Tap(Key::Return);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(NavigationFixture, GamepadMovesPressesAndGoesBack) {
    int backs = 0;
    ui.onBack.Add([&] { ++backs; });
    ui.SetFocus(buttons["Play"]);
    input.InjectGamepadConnected(true);
    input.InjectGamepadAxis(GamepadAxis::LeftX, 0.9f);
    Frame();
    Frame();
    EXPECT_EQ(Focus(), "Shop") << "a push of the stick moves once, however long it is held";
    // The stick is let go so that the D-pad alone asks for a move in this frame.
    input.InjectGamepadAxis(GamepadAxis::LeftX, 0.f);
    // From Shop, Options is 300 aside for 200 down, a ratio of 1.5, and Coins 270 aside for 110
    // down, about 2.5. Direction outweighs distance here, so the nearer one loses.
    input.InjectGamepadButton(GamepadButton::DPadDown, true);
    Frame();
    EXPECT_EQ(Focus(), "Options") << "Coins lies too far to the side of straight down";
    input.InjectGamepadButton(GamepadButton::DPadDown, false);
    input.InjectGamepadButton(GamepadButton::A, true);
    Frame();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Options"}));
    // B and Escape raise the same event, one count each.
    input.InjectGamepadButton(GamepadButton::B, true);
    Frame();
    Tap(Key::Escape);
    EXPECT_EQ(backs, 2);
}

TEST_F(NavigationFixture, SwitchedOffNavigationStillGoesBack) {
    int backs = 0;
    ui.onBack.Add([&] { ++backs; });
    ui.navigationEnabled = false;
    // Nothing is focused yet, so with navigation on this tap would focus Garage and Return would
    // press it.
    Tap(Key::Right);
    Tap(Key::Return);
    Tap(Key::Escape);
    EXPECT_EQ(Focus(), "none");
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(backs, 1);
}

TEST_F(NavigationFixture, PointingEndsKeyboardFocus) {
    ui.SetFocus(buttons["Play"]);
    // No button is at (10, 10): the pointer press ends the focus even though it hits none.
    ClickAt({10, 10});
    EXPECT_EQ(Focus(), "none");
}

TEST_F(NavigationFixture, FocusedSliderTakesLeftAndRight) {
    // Placed below Options, so that Up has somewhere to go.
    GameObject* o = MakeElement(canvas, "Volume", {300, 30}, {0, -250});
    o->AddComponent<Image>();
    Slider* s = o->AddComponent<Slider>();
    s->SetValue(0.5f);
    ui.SetFocus(s);
    // One tap adds 0.1 and is used up by the slider, so the focus doesn't move.
    Tap(Key::Right);
    EXPECT_NEAR(s->Value(), 0.6f, 1e-5f);
    EXPECT_EQ(Focus(), "Volume");
    Tap(Key::Up);
    EXPECT_EQ(Focus(), "Options") << "up and down still leave a horizontal slider";
}

TEST_F(NavigationFixture, AModalCanvasHoldsPointerFocusAndBack) {
    // A dialog over the menu, with one button of its own over Play.
    GameObject* dialog = MakeCanvas("Dialog", 10);
    // Ok is 250 below the centre, clear of Play and Shop, and the dialog has no shade. Clicks on
    // the menu are refused because of the modal state, not because a graphic is in the way.
    GameObject* ok = MakeElement(dialog, "Ok", {120, 50}, {0, -250});
    ok->AddComponent<Image>();
    ok->AddComponent<Button>()->onClick.Add([this] { pressed.push_back("Ok"); });
    int backs = 0, modalBacks = 0;
    EventConnection back = ui.onBack.Connect([&] { ++backs; });
    EventConnection modalBack = ui.onModalBack.Connect([&](Canvas*) { ++modalBacks; });
    // Gives the menu a focus to lose. SetModal must drop it at once, without a frame in between.
    Tap(Key::Right);
    ASSERT_EQ(Focus(), "Garage");
    ui.SetModal(dialog->GetComponent<Canvas>());
    EXPECT_EQ(Focus(), "none") << "the focus outside the dialog is dropped";

    // The first tap focuses Ok; the others look for a neighbour in the remaining directions and
    // must not find the menu's buttons.
    for (Key k : {Key::Right, Key::Up, Key::Left, Key::Down})
        Tap(k);
    EXPECT_EQ(Focus(), "Ok") << "the focus stays inside the dialog";
    ClickAt(buttons["Play"]->GetComponent<RectTransform>()->ScreenCenter());
    EXPECT_FALSE(ui.Click(buttons["Shop"]->gameObject));
    Tap(Key::Escape);
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(modalBacks, 1);

    dialog->SetActive(false); // an inactive modal canvas holds nothing
    // SetModal isn't undone: hiding the dialog is enough for clicks and Escape to reach the menu
    // again.
    ClickAt(buttons["Play"]->GetComponent<RectTransform>()->ScreenCenter());
    Tap(Key::Escape);
    EXPECT_EQ(pressed, std::vector<std::string>{"Play"});
    EXPECT_EQ(backs, 1);
}

TEST_F(NavigationFixture, ModalCanvasesStackAndBackGoesToTheNewestOnly) {
    // An ad over the rewards calendar: Escape is the ad's; once the ad lets go, the calendar
    // holds the player again and Escape is its own.
    GameObject* calendar = MakeCanvas("Calendar", 10);
    GameObject* close = MakeElement(calendar, "Close", {120, 50}, {0, -250});
    close->AddComponent<Image>();
    close->AddComponent<Button>();
    GameObject* ad = MakeCanvas("Ad", 20);
    GameObject* x = MakeElement(ad, "X", {60, 60}, {300, 200});
    x->AddComponent<Image>();
    x->AddComponent<Button>();
    std::vector<std::string> backs;
    // The event passes the canvas that holds the player at that moment, so the recorded names show
    // who was told and in what order.
    EventConnection modalBack =
        ui.onModalBack.Connect([&](Canvas* holder) { backs.push_back(holder->gameObject->GetName()); });

    // The order of these two calls makes the stack: the ad, set later, is on top and the calendar
    // waits beneath it.
    ui.SetModal(calendar->GetComponent<Canvas>());
    ui.SetModal(ad->GetComponent<Canvas>());
    Tap(Key::Down);
    EXPECT_EQ(Focus(), "X");
    Tap(Key::Escape);
    // Releasing the top one uncovers the calendar, with no second SetModal for it.
    ui.ReleaseModal(ad->GetComponent<Canvas>());
    EXPECT_EQ(ui.Modal(), calendar->GetComponent<Canvas>());
    Tap(Key::Down);
    EXPECT_EQ(Focus(), "Close");
    Tap(Key::Escape);
    EXPECT_EQ(backs, (std::vector<std::string>{"Ad", "Calendar"}));

    // A modal canvas that goes away lets go by itself.
    ui.SetModal(ad->GetComponent<Canvas>());
    // The ad is never released by hand; the check comes after a Frame, in which the destruction is
    // carried out.
    engine.Destroy(ad);
    Frame();
    EXPECT_EQ(ui.Modal(), calendar->GetComponent<Canvas>());
    // Null lifts the hold of the calendar, the one still left.
    ui.SetModal(nullptr);
    EXPECT_EQ(ui.Modal(), nullptr);
}

} // namespace
