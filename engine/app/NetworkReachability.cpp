/*
 * Boils the system's interface list down to one answer: no link, mobile data or LAN.
 * SystemReachability merges the entries into one record per name, and ClassifyInterfaces decides
 * from those plain records alone.
 */
#include "engine/app/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>
#include <string_view>
#include <vector>

namespace spokes {
namespace {

bool IsCarrierInterface(std::string_view name) {
  // Matching by prefix covers numbered names such as "rmnet0". A name that matches none is taken
  // as LAN.
  for (std::string_view prefix : {"wwan", "wwp", "ppp", "rmnet", "ccmni"}) {
    if (name.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable:
      return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork:
      return "ReachableViaLocalAreaNetwork";
  }
  return "unknown";
}

NetworkReachability ClassifyInterfaces(std::span<const NetworkInterface> interfaces) {
  NetworkReachability best = NetworkReachability::NotReachable;
  for (const NetworkInterface& candidate : interfaces) {
    if (!candidate.up || !candidate.running || candidate.loopback || !candidate.hasAddress)
      continue;
    // The first usable LAN interface settles the answer, while a carrier is only remembered
    // because a LAN may follow: "ppp0" and "eth0" give LAN in either order.
    if (!IsCarrierInterface(candidate.name))
      return NetworkReachability::ReachableViaLocalAreaNetwork;
    best = NetworkReachability::ReachableViaCarrierDataNetwork;
  }
  return best;
}

NetworkReachability SystemReachability() {
  ifaddrs* list = nullptr;
  // A failed query is reported the same way as having no network.
  if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
  // getifaddrs lists an interface once per address (and once for its link layer).
  std::map<std::string, NetworkInterface> byName;
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    NetworkInterface& found = byName[entry->ifa_name];
    found.name = entry->ifa_name;
    found.up = (entry->ifa_flags & IFF_UP) != 0;
    found.running = (entry->ifa_flags & IFF_RUNNING) != 0;
    found.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    // ifa_addr may be null. hasAddress is set but not cleared here, so a later link-layer entry
    // cannot undo an address already found.
    if (entry->ifa_addr != nullptr &&
        (entry->ifa_addr->sa_family == AF_INET || entry->ifa_addr->sa_family == AF_INET6)) {
      found.hasAddress = true;
    }
  }
  // The names were copied into std::string, so the records outlive the list.
  freeifaddrs(list);
  std::vector<NetworkInterface> interfaces;
  for (auto& [name, found] : byName) interfaces.push_back(found);
  return ClassifyInterfaces(interfaces);
}

}  // namespace spokes
