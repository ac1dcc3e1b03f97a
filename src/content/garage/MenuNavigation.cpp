#include "content/garage/MenuNavigation.h"

#include "platform/ui/UiSystem.h"

PR_DESCRIBE(MenuNavigation) {}

void MenuNavigation::OnEnable() {
    UiSystem& ui = UiSystem::Get();
    before = ui.navigationEnabled;
    ui.navigationEnabled = true;
}

void MenuNavigation::OnDisable() {
    UiSystem::Get().navigationEnabled = before;
}
