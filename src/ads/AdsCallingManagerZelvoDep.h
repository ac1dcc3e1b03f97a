#pragma once
// Kept for scenes that carry it: it shows no ad. WaitToAdLoad pings the content host for
// connectivity and ignores the answer.

#include "platform/engine/GameObject.h"

class AdsCallingManagerZelvoDep : public Component {
    PR_COMPONENT(AdsCallingManagerZelvoDep, Component)
public:
    Ref<GameObject> AdloadP; // not used

    void WaitToAdLoad();
    void InternetResponce(bool resp);

private:
    Routine Ping();
};
