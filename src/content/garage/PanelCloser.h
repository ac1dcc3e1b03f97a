#pragma once
// The close button of a panel that its menu has no operation to close (the shop): hides the
// panel and plays the click.

#include "platform/engine/GameObject.h"

class PanelCloser : public Component {
    PR_COMPONENT(PanelCloser, Component)
public:
    Ref<GameObject> panel;

    void Close();
};
