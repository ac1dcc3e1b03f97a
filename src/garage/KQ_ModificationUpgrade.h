#pragma once
// An upgrade button of the customisation panel, one per kind: the three stats are bought a
// level at a time up to 5, the three extras once. A click on a bought extra calls its upgrade
// again (for the siren: switches it on or off) and charges nothing.

#include "platform/engine/GameObject.h"

#include <cstdint>

class Image;
class KQ_ModHandler;
class KQ_ModApplier;
class Text;

enum class UpgradeClass { Speed, Handling, Brake, Siren, NOS, Turbo };

class KQ_ModificationUpgrade : public Component {
    PR_COMPONENT(KQ_ModificationUpgrade, Component)
public:
    UpgradeClass upgradeClass = UpgradeClass::Speed;
    Ref<KQ_ModApplier> applier; // the vehicle on display: set whenever it or this button wakes
    int32_t upgradePrice = 0;
    bool fullyUpgraded = false;
    Ref<Text> priceLabel;
    Ref<Image> priceImage; // the nearest image above priceLabel, found at creation

    void OnClick();
    void BuyUpgrade();

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    // The customisation panel above this button (or else the scene's), kept once found.
    KQ_ModHandler* Panel();
    Ref<KQ_ModHandler> panel;
    // The applier of the vehicle on display, or none.
    KQ_ModApplier* Target();
    bool IsExtra() const { return upgradeClass >= UpgradeClass::Siren; }
    bool FullyUpgraded(const KQ_ModApplier& on) const;
    void Refresh();
};
