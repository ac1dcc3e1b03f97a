/*
 * Builds the promotion interface in code and wires its buttons to components by operation name.
 * EnsureServices comes first: it makes one root that outlives scene changes, hangs on it a
 * downloader and a house component for each of two lists plus the advanced panel, and hands them
 * to the container. SimplePanelButton later looks its downloader up in that container, while
 * SmallPanel and InRidePanel build under the caller's own objects. Downloaders, house components
 * and small panels keep the component on one object and have a separate card, which starts hidden.
 */
#include "content/garage/PromoPanels.h"

#include "content/garage/GarageUi.h"
#include "content/garage/PanelCloser.h"
#include "core/ContentSettings.h"
#include "core/LinkSettings.h"
#include "platform/engine/GameObject.h"
#include "platform/log/Check.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "promo/ChartboostManager.h"
#include "promo/CustomCrossPromotionalReferenceContainer.h"
#include "promo/CustomNativeAdAutoLoader.h"
#include "promo/CustomNativeAdvanceAdAutoLoader.h"
#include "promo/JsonParsing.h"
#include "promo/ShouldGamePlayNativeBeShown.h"
#include "promo/ShowNativeChartboost.h"

#include <string>

namespace PromoPanels {

using namespace UiParts;

namespace {

const Vector4 IconBack{0.12f, 0.15f, 0.24f, 1};
const Vector4 Install{0.2f, 0.62f, 0.3f, 1};

// An image for a game's icon, hidden until the panel shows it.
Image* IconImage(Transform* parent, const std::string& name, const Vector2& anchor, float side,
                 const Vector2& position) {
    Image* image = Panel(parent, name, anchor, {side, side}, position, White);
    // A picture that is not square keeps its proportions inside the `side` by `side` box.
    image->preserveAspect = true;
    image->gameObject->SetActive(false);
    return image;
}

// A catalogue downloader for list `n` (1 or 2) on `root`, with its own simple panel: the icon
// of one game at a time, INSTALL for its store page, RELOAD to fetch the icons again and CLOSE.
// The panel opens from a button of the garage's credits (SimplePanelButton).
JsonParsing* Downloader(GameObject* root, int n) {
    const ContentSettings& content = ContentSettings::Instance();
    // `n` counts from 1 while the settings array and the list enum count from 0, so list 1 reads
    // entry 0. An `n` of 0 would wrap to a huge index.
    const ContentSettings::PromoList& paths = content.promoLists[static_cast<size_t>(n - 1)];
    // With its centre 500 right of the middle and a width of 260, the panel spans 370 to 630,
    // inside the 640 that half of a 1280-wide layout offers.
    GameObject* o =
        Element(&root->transform, "JsonParsing" + std::to_string(n), {0.5f, 0.5f}, {260, 330}, {500, 0});
    auto* d = o->AddComponent<JsonParsing>();
    d->customPrmotionalListNo = static_cast<CustomPrmotionalListNo>(n - 1);
    d->ServerUrlForLinks = content.Address(paths.linksDocument);
    d->ServerUrlForNameAndDescription = content.Address(paths.namesDocument);
    const auto& offline = LinkSettings::Instance().promoOfflineLinks[static_cast<size_t>(n - 1)];
    // Link slots are numbered from 1 and the offline links from 0: slot 1 takes offline[0].
    for (int slot = 1; slot <= JsonParsing::Slots; ++slot)
        d->Link(slot) = offline[static_cast<size_t>(slot - 1)];
    Image* panel = Panel(&o->transform, "Icons", {0.5f, 0.5f}, {260, 330}, {0, 0}, Card);
    Transform* t = &panel->gameObject->transform;
    // The component gets the inner card, not its own object, so the card can be hidden while the
    // downloader's object stays active.
    d->IconObject = panel->gameObject;
    Label(t, "Title", "OUR GAMES", {0.5f, 1}, {240, 36}, {0, -24}, 20, TextAnchor::MiddleCenter, Gold, true);
    // The icons lie at the same spot, one over another, so they must not be shown together.
    for (int i = 0; i < JsonParsing::Slots; ++i) {
        if (!paths.icons[static_cast<size_t>(i)].empty())
            d->GameImagesURLs.push_back(content.Address(paths.icons[static_cast<size_t>(i)]));
        d->GameImageArray.push_back(IconImage(t, "Icon" + std::to_string(i + 1), {0.5f, 0.5f}, 150, {0, 30}));
    }
    TextButton(t, "InstallButton", "INSTALL", {0.5f, 0}, {200, 40}, {0, 80}, Install, 18)
        ->BindOperation(d, "ShowGame");
    // RELOAD and CLOSE are 95 wide and centred at -52 and 52, so together they reach from -99.5 to
    // 99.5 with a gap of 9, in line with the 200-wide INSTALL above.
    TextButton(t, "ReloadButton", "RELOAD", {0.5f, 0}, {95, 36}, {-52, 32}, ButtonGrey, 15)
        ->BindOperation(d, "DownloadImagesHandler");
    TextButton(t, "CloseButton", "CLOSE", {0.5f, 0}, {95, 36}, {52, 32}, ButtonGrey, 15)
        ->BindOperation(d, "HideIcons");
    panel->gameObject->SetActive(false);
    return d;
}

// The house panel of list `n`: its component on `root` (it downloads from the start), its
// picture card under `parent` (the advanced panel), hidden until shown.
ChartboostManager* HousePanel(GameObject* root, Transform* parent, int n,
                              CustomCrossPromotionalReferenceContainer* container) {
    const ContentSettings& content = ContentSettings::Instance();
    const ContentSettings::PromoList& paths = content.promoLists[static_cast<size_t>(n - 1)];
    // The component's object hangs on the root, apart from its card, so it stays active while the
    // advanced panel is hidden.
    GameObject* o = GameObject::Create("ChartboostManager" + std::to_string(n), &root->transform);
    auto* house = o->AddComponent<ChartboostManager>();
    house->customPrmotionalListNo = static_cast<CustomPrmotionalListNo>(n - 1);
    house->customCrossPromotionalReferenceContainer = container;
    house->serverlink = content.Address(paths.panelDocument);
    house->ChartboostImageLink = content.Address(paths.firstPicture);
    house->ChartboostSecondImageLink = content.Address(paths.secondPicture);

    // The card spans -355 to -155 vertically. The advanced card, 430 high and centred at 90, ends
    // at -125, which leaves 30 between them and 5 above the lower edge of a 720-high layout.
    // Moving or resizing either card needs this sum redone.
    Image* bg = Panel(parent, "HousePanel" + std::to_string(n), {0.5f, 0.5f}, {360, 200}, {0, -255}, Card);
    Transform* t = &bg->gameObject->transform;
    GameObject* picture = Element(t, "Picture", {0.5f, 0.5f}, {320, 160}, {0, -6});
    house->ChartboostImage = picture->AddComponent<RawImage>();
    picture->AddComponent<Button>()->BindOperation(house, "GoToPlayStore");
    Label(t, "Tag", "AD", {0, 1}, {40, 20}, {28, -14}, 14, TextAnchor::MiddleCenter, Gold, true);
    TextButton(t, "CloseButton", "X", {1, 1}, {30, 30}, {-18, -18}, ButtonGrey, 16)
        ->BindOperation(house, "CloseChartBoost");
    house->ChartboostBg = bg->gameObject;
    bg->gameObject->SetActive(false);
    return house;
}

// The advanced panel: a modal card with a column per game (icon, name, description); the house
// panel's starter and cards sit under it.
CustomNativeAdvanceAdAutoLoader* AdvancedPanel(Transform* canvas) {
    GameObject* root = Element(canvas, "CustomNativeAdvancePanel", {0.5f, 0.5f}, {1280, 720}, {0, 0});
    root->GetComponent<RectTransform>()->Stretch();
    auto* panel = root->AddComponent<CustomNativeAdvanceAdAutoLoader>();
    // The visible part: hidden while there is no network (showIcons leaves it so).
    GameObject* shown = Element(&root->transform, "Panel", {0.5f, 0.5f}, {1280, 720}, {0, 0});
    shown->GetComponent<RectTransform>()->Stretch();
    shown->SetActive(false);
    // There are two levels of hiding: the loader gets this inner object, while EnsureServices and
    // the CLOSE button switch the outer one. The panel is visible only when both are active.
    panel->IconObject = shown;
    Backdrop(&shown->transform, "Backdrop", Dim);
    Image* card = Panel(&shown->transform, "Card", {0.5f, 0.5f}, {1000, 430}, {0, 90}, Card);
    Transform* c = &card->gameObject->transform;
    Label(c, "Title", "MORE GAMES FROM THE MAKERS OF PEDAL RUSH", {0.5f, 1}, {900, 44}, {0, -32}, 26,
          TextAnchor::MiddleCenter, Gold, true);
    GameObject* icons = Element(c, "Games", {0.5f, 0.5f}, {1000, 300}, {0, 10});
    for (int i = 0; i < 5; ++i) {
        // Column centres run -400, -200, 0, 200, 400. Slots 180 wide leave gaps of 20, and the
        // outer edges at -490 and 490 stay inside the 1000-wide card.
        const float x = -400.f + 200.f * static_cast<float>(i);
        Panel(&icons->transform, "Slot" + std::to_string(i + 1), {0.5f, 0.5f}, {180, 290}, {x, 0}, IconBack)
            ->raycastTarget = false;
        Image* icon =
            IconImage(&icons->transform, "Icon" + std::to_string(i + 1), {0.5f, 0.5f}, 128, {x, 70});
        // The button passes the zero-based column, so a click on Icon3 calls ShowGameWithId with
        // 2.
        icon->gameObject->AddComponent<Button>()->BindOperation(panel, "ShowGameWithId", {i});
        // Icon, name and description are appended in the same pass, so one index means the same
        // column in all three arrays.
        panel->GameImageArray.push_back(icon);
        panel->GameNamesArray.push_back(Label(&icons->transform, "Name" + std::to_string(i + 1), "",
                                              {0.5f, 0.5f}, {170, 30}, {x, -12}, 18, TextAnchor::MiddleCenter,
                                              White, true));
        Text* about =
            Label(&icons->transform, "Description" + std::to_string(i + 1), "", {0.5f, 0.5f}, {160, 100},
                  {x, -80}, 15, TextAnchor::UpperCenter, Vector4(0.8f, 0.85f, 0.95f, 1));
        about->wrap = true;
        panel->GameDescriptionArray.push_back(about);
    }
    // The house panel of the list opens with the advanced panel.
    GameObject::Create("HousePanelStarter", &root->transform)->AddComponent<ShowNativeChartboost>();
    return panel;
}

} // namespace

void EnsureServices() {
    // Later calls end here, so a scene can call this without making a second set of services.
    if (CustomCrossPromotionalReferenceContainer::Instance()) return;
    GameObject* root = GameObject::Create("CrossPromotion");
    // Over the ride's results and pause screens.
    root->AddComponent<Canvas>()->sortingOrder = 40;
    auto* container = root->AddComponent<CustomCrossPromotionalReferenceContainer>();
    container->dontDestroyOnLoad = true;
    // The order matters: SimplePanelButton uses the list's enum value as an index into
    // jsonParsersArray, so list 1 must land at index 0.
    for (int n = 1; n <= 2; ++n)
        container->jsonParsersArray.push_back(Downloader(root, n));
    CustomNativeAdvanceAdAutoLoader* advanced = AdvancedPanel(&root->transform);
    container->customNativeAdvanceAdAutoLoader = advanced;
    // The house cards go under the outer object, beside `Panel` and not inside it. Hiding the
    // outer object hides them too, while hiding `Panel` alone does not.
    Transform* under = &advanced->gameObject->transform;
    std::vector<ChartboostManager*> houses;
    for (int n = 1; n <= 2; ++n) {
        houses.push_back(HousePanel(root, under, n, container));
        container->chartboostManagersArray.push_back(houses.back());
    }
    // The path relies on the object names given in AdvancedPanel; renaming `Panel` or `Card` there
    // breaks this lookup.
    Button* close = TextButton(under->Find("Panel/Card"), "CloseButton", "CLOSE", {0.5f, 0}, {200, 50},
                               {0, 36}, ButtonGrey, 20);
    // The closer targets the outer object, which takes the card, the backdrop and the house cards
    // off the screen together.
    auto* closer = close->gameObject->AddComponent<PanelCloser>();
    closer->panel = advanced->gameObject;
    close->BindOperation(closer, "Close");
    // The same click also closes the house panel of either list. Without this, a card left active
    // would reappear when the outer object is next shown.
    for (ChartboostManager* house : houses)
        close->BindOperation(house, "CloseChartBoost");
    // Hidden last, once the card, the house panels and the close button are in place.
    advanced->gameObject->SetActive(false);
}

CustomNativeAdAutoLoader* SmallPanel(Transform* parent, CustomPrmotionalListNo list, float anchorX,
                                     float anchorY, float x, float y) {
    // This holder is fully transparent and takes no clicks, so the area lets input through while
    // its children are hidden. It carries the component and stays active when the card is not.
    Image* back =
        Panel(parent, "CustomNativePanel", {anchorX, anchorY}, {220, 260}, {x, y}, Vector4(0, 0, 0, 0));
    back->raycastTarget = false;
    GameObject* o = back->gameObject;
    auto* panel = o->AddComponent<CustomNativeAdAutoLoader>();
    panel->customPrmotionalListNo = list;
    // The card, the caption and the cross are siblings that start hidden, and the component gets a
    // reference to each, so it can switch them separately.
    Image* frame = Panel(&o->transform, "Icons", {0.5f, 0.5f}, {220, 260}, {0, 0}, Card);
    Transform* t = &frame->gameObject->transform;
    panel->IconObject = frame->gameObject;
    for (int i = 0; i < 5; ++i) {
        Image* icon = IconImage(t, "Icon" + std::to_string(i + 1), {0.5f, 0.5f}, 140, {0, 10});
        // Unlike the icons of the advanced panel, these pass no index.
        icon->gameObject->AddComponent<Button>()->BindOperation(panel, "CustomNativeIconClicked");
        panel->GameImageArray.push_back(icon);
    }
    TextButton(t, "InstallButton", "INSTALL", {0.5f, 0}, {150, 40}, {0, 30}, Install, 18)
        ->BindOperation(panel, "ShowGame");
    frame->gameObject->SetActive(false);
    Text* label = Label(&o->transform, "Label", "MORE GAMES", {0.5f, 1}, {200, 30}, {0, -20}, 18,
                        TextAnchor::MiddleCenter, Gold, true);
    label->gameObject->SetActive(false);
    panel->label = label->gameObject;
    // The cross is centred 4 in from the top right corner, so with its 30 units it overhangs the
    // card by 11 on both sides.
    Button* cross = TextButton(&o->transform, "CrossButton", "X", {1, 1}, {30, 30}, {-4, -4}, ButtonGrey, 16);
    cross->BindOperation(panel, "HideIcons");
    cross->gameObject->SetActive(false);
    panel->crossButton = cross->gameObject;
    return panel;
}

JsonParsing* SimplePanelButton(Transform* parent, CustomPrmotionalListNo list, float anchorX, float anchorY,
                               float x, float y) {
    // EnsureServices must have run before this, since the downloaders are found through the
    // container it makes.
    CustomCrossPromotionalReferenceContainer* container =
        CustomCrossPromotionalReferenceContainer::Instance();
    const size_t n = static_cast<size_t>(list);
    // A missing container and a list beyond the array both give null. With the two downloaders of
    // EnsureServices, 0 and 1 are accepted and 2 is refused.
    JsonParsing* downloader =
        container && n < container->jsonParsersArray.size() ? container->jsonParsersArray[n].Get() : nullptr;
    // Without a downloader no button is made, so callers must expect null. The message adds 1 to
    // give the list number as counted from 1.
    PR_REQUIRE_OR(downloader, return nullptr, "promotion: no catalogue downloader for list ", n + 1,
                  " to open");
    TextButton(parent, "OurGamesButton", "OUR GAMES", {anchorX, anchorY}, {150, 40}, {x, y},
               GarageUi::ButtonOrange, 16)
        ->BindOperation(downloader, "showIcons");
    return downloader;
}

void InRidePanel(GameObject* screen, CustomPrmotionalListNo list, float anchorX, float anchorY, float x,
                 float y) {
    CustomNativeAdAutoLoader* panel = SmallPanel(&screen->transform, list, anchorX, anchorY, x, y);
    // The panel starts inactive and the switch gets an object of its own beside it, under the same
    // screen. Placed on the panel, the switch would be inactive along with it.
    panel->gameObject->SetActive(false);
    GameObject::Create("GamePlayNativeSwitch", &screen->transform)
        ->AddComponent<ShouldGamePlayNativeBeShown>()
        ->customGamePlayNativePanel = panel->gameObject;
}

} // namespace PromoPanels
