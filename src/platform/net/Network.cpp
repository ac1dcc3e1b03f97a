/*
 * Decides reachability from the offline switch, then a forced answer, then the machine's network
 * interfaces. The first two sit in a state obtained from the running engine, and the setters do
 * nothing when they get none. Interfaces are listed afresh on each call that gets that far.
 */
#include "platform/net/Network.h"

#include "platform/engine/RunContext.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace {
struct NetworkState {
    bool offline = false;
    std::optional<NetworkReachability> forced;
};

bool InterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An entry may have no address at all, so this test must come before the family is read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        int family = i->ifa_addr->sa_family;
        // An interface is listed once per address; entries of other families, such as link-layer
        // ones, do not count.
        up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) &&
             (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return up;
}
} // namespace

namespace Network {
NetworkReachability Reachability() {
    NetworkState* state = RunState<NetworkState>();
    // Offline is tested before the forced answer, so it wins when both are set.
    if (!state || state->offline) return NetworkReachability::NotReachable;
    if (state->forced) return *state->forced;
    return InterfaceUp() ? NetworkReachability::ReachableViaLocalAreaNetwork
                         : NetworkReachability::NotReachable;
}

bool IsReachable() {
    return Reachability() != NetworkReachability::NotReachable;
}

void SetOffline(bool offline) {
    if (NetworkState* s = RunStateToChange<NetworkState>("Network::SetOffline")) s->offline = offline;
}

bool IsOffline() {
    return RunStateOrDefaults<NetworkState>().offline;
}

void SetReachability(std::optional<NetworkReachability> reachability) {
    if (NetworkState* s = RunStateToChange<NetworkState>("Network::SetReachability"))
        s->forced = reachability;
}
} // namespace Network
