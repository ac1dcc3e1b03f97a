/*
 * Close fails its check when no panel is linked; otherwise it hides the panel and then plays the
 * click.
 */
#include "content/garage/PanelCloser.h"

#include "core/SoundManager.h"
#include "platform/log/Check.h"

PR_DESCRIBE(PanelCloser) {
    type.Operation("Close", &PanelCloser::Close);
}

void PanelCloser::Close() {
    GameObject* p = panel.Get();
    PR_REQUIRE(p, "PanelCloser on '", gameObject->GetName(), "' has no panel to close");
    p->SetActive(false);
    SoundManager::PlayClick();
}
