/*
 * Holds two replaceable callbacks and forwards to them; while a callback is empty, the answer is
 * false.
 */
#include "menus/store/RewardedVideos.h"

#include <utility>

namespace spokes::RewardedVideos {
namespace {
struct Policy {
  std::function<bool()> isAvailable;
  std::function<bool()> show;
};
// Created on first use, so SetPolicy can be called even during static initialisation.
Policy& P() {
  static Policy policy;
  return policy;
}
}  // namespace

bool IsAvailable() {
  return P().isAvailable && P().isAvailable();
}

bool Show() {
  return P().show && P().show();
}

void SetPolicy(std::function<bool()> isAvailable, std::function<bool()> show) {
  P().isAvailable = std::move(isAvailable);
  P().show = std::move(show);
}

}  // namespace spokes::RewardedVideos
