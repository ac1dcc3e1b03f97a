#include "content/garage/MenuNavigation.h"

#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

PR_DESCRIBE(MenuNavigation) {
    type.Operation("Back", &MenuNavigation::Back);
}

void MenuNavigation::Back() {
    for (const BackRoute& route : backRoutes) {
        GameObject* menu = route.menu.Get();
        Selectable* back = route.back.Get();
        if (!menu || !menu->ActiveInHierarchy()) continue;
        // The first shown menu decides; one without a back button (a question that must be
        // answered) keeps the player where they are.
        if (back && back->IsInteractable()) UiSystem::Get().Click(back->gameObject);
        return;
    }
}

void MenuNavigation::OnEnable() {
    UiSystem& ui = UiSystem::Get();
    before = ui.navigationEnabled;
    ui.navigationEnabled = true;
    backPressed = ui.onBack.Connect([this] { Back(); });
}

void MenuNavigation::OnDisable() {
    backPressed.Disconnect();
    UiSystem::Get().navigationEnabled = before;
}
