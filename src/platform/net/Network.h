#pragma once
// Whether the network can be reached, and the switch that turns every request off (--offline).
// Both belong to the running engine; with no engine alive the network reads as not reachable.

#include <cstdint>
#include <optional>

enum class NetworkReachability : uint8_t {
    NotReachable,
    ReachableViaCarrierDataNetwork, // a phone's mobile data; a desktop never reports it
    ReachableViaLocalAreaNetwork,
};

namespace Network {
// Not reachable while offline; otherwise reachable when an interface other than loopback is up
// and has an address.
NetworkReachability Reachability();
bool IsReachable();
// Offline, every request fails at once with a connection error and nothing is sent.
void SetOffline(bool offline);
bool IsOffline();
// What Reachability reports while not offline, instead of looking at the interfaces (tests on
// machines with or without a network); none looks again.
void SetReachability(std::optional<NetworkReachability> reachability);
} // namespace Network
