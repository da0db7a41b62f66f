#pragma once

#include <span>
#include <string>

namespace spokes {

// How the device reaches the internet, as the game asks before downloads and rewarded videos.
enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,  // a mobile-data link only
  ReachableViaLocalAreaNetwork,    // wired or wireless LAN
};

const char* NetworkReachabilityName(NetworkReachability reachability);

// One network interface as the system lists it.
struct NetworkInterface {
  std::string name;
  bool up = false;
  bool running = false;  // carrier present: a cable plugged in, a wireless link associated
  bool loopback = false;
  bool hasAddress = false;  // an IPv4 or IPv6 address is assigned
};

// Any usable non-loopback interface counts; a LAN interface wins over a mobile-data one
// (wwan*, ppp*, rmnet*, ccmni*, wwp*). Says nothing about whether a server answers: no traffic
// is sent.
NetworkReachability ClassifyInterfaces(std::span<const NetworkInterface> interfaces);

// ClassifyInterfaces over the system's interfaces (getifaddrs).
NetworkReachability SystemReachability();

}  // namespace spokes
