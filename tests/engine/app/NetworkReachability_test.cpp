/*
 * Feeds hand-made interface lists to ClassifyInterfaces and compares the one reachability value
 * that comes out. No real network is queried, so the results are the same on every machine. Each
 * row of the table becomes its own named test.
 */
#include "engine/app/NetworkReachability.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace spokes {
namespace {

// The flags are positional: going by the cases below they mean up, link present, loopback and has
// an address. Reordering the fields of NetworkInterface would change what each row says without a
// compile error.
NetworkInterface Usable(const char* name) {
  return {name, true, true, false, true};
}

// The name doubles as the test name suffix, so it must be unique and a valid identifier part.
struct ReachabilityCase {
  const char* name;
  std::vector<NetworkInterface> interfaces;
  NetworkReachability expected;
};

// Must share a namespace with ReachabilityCase for GoogleTest to find it.
void PrintTo(const ReachabilityCase& c, std::ostream* out) {
  *out << c.name;
}

class ClassifyInterfacesCase : public ::testing::TestWithParam<ReachabilityCase> {};

TEST_P(ClassifyInterfacesCase, Reports) {
  const ReachabilityCase& c = GetParam();
  EXPECT_EQ(ClassifyInterfaces(c.interfaces), c.expected)
      << NetworkReachabilityName(ClassifyInterfaces(c.interfaces));
}

// An interface counts when it is up, has a link and an address, and is not loopback. The name then
// decides the kind: wwan0, rmnet_data0 and ppp0 are carrier data, the others here local. In the
// last row ppp0 comes first and still loses to wlan0, so list order does not decide.
INSTANTIATE_TEST_SUITE_P(
    Interfaces, ClassifyInterfacesCase,
    ::testing::Values(ReachabilityCase{"None", {}, NetworkReachability::NotReachable},
                      ReachabilityCase{"LoopbackOnly",
                                       {{"lo", true, true, true, true}},
                                       NetworkReachability::NotReachable},
                      ReachabilityCase{"Ethernet",
                                       {{"lo", true, true, true, true}, Usable("eth0")},
                                       NetworkReachability::ReachableViaLocalAreaNetwork},
                      ReachabilityCase{"Wireless",
                                       {Usable("wlp2s0")},
                                       NetworkReachability::ReachableViaLocalAreaNetwork},
                      ReachabilityCase{"InterfaceDown",
                                       {{"eth0", false, false, false, true}},
                                       NetworkReachability::NotReachable},
                      ReachabilityCase{"CableUnplugged",
                                       {{"eth0", true, false, false, true}},
                                       NetworkReachability::NotReachable},
                      ReachabilityCase{"NoAddressYet",
                                       {{"wlan0", true, true, false, false}},
                                       NetworkReachability::NotReachable},
                      ReachabilityCase{"MobileDataOnly",
                                       {Usable("wwan0")},
                                       NetworkReachability::ReachableViaCarrierDataNetwork},
                      ReachabilityCase{"AndroidMobileData",
                                       {Usable("rmnet_data0")},
                                       NetworkReachability::ReachableViaCarrierDataNetwork},
                      ReachabilityCase{"LanBeatsMobileData",
                                       {Usable("ppp0"), Usable("wlan0")},
                                       NetworkReachability::ReachableViaLocalAreaNetwork}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace spokes
