/*
 * Passes this component's enabling and disabling on to garageObj, when one is set.
 */
#include "core/ui/VehicleSelection.h"

PR_DESCRIBE(VehicleSelection) {}

void VehicleSelection::OnEnable() {
    if (GameObject* o = garageObj.Get()) o->SetActive(true);
}

void VehicleSelection::OnDisable() {
    if (GameObject* o = garageObj.Get()) o->SetActive(false);
}
