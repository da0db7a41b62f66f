#pragma once
// The one place the coin store asks for rewarded videos. The ad placement policy plugs itself in
// here when it arrives; until then no video is ever available, and the store says so instead of
// paying anything.
#include <functional>

namespace spokes::RewardedVideos {

// Whether the policy would show a rewarded video now (switch on, interval passed, one loaded).
bool IsAvailable();
// Asks the policy to show one; false when it declined. The payout comes back through
// Data_Container::RewardedAdWatched with the id stored in currentRewardedAdId.
bool Show();

// Set by the ad placement policy (and tests); empty functions mean "no policy": nothing shows.
void SetPolicy(std::function<bool()> isAvailable, std::function<bool()> show);

}  // namespace spokes::RewardedVideos
