/*
 * Adds a fixed turn per frame, unscaled by frame time.
 */
#include "core/ui/RotatingUI.h"

PR_DESCRIBE(RotatingUI) {
    type.Property("rotationSpeed", &RotatingUI::rotationSpeed);
}

void RotatingUI::Update() {
    transform->Rotate(Vector3(0, 0, 1), rotationSpeed);
}
