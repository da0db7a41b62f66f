#pragma once
// The star-rating dialog: the player taps a star (the stars up to it light), then rates or says
// not now. Rating shows a thanks window for 2 s; four or five stars then open the game's page in
// the store, fewer just close the dialog.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace spokes {

class RateUsPannelHandler : public Behaviour {
  SPOKES_COMPONENT(RateUsPannelHandler)
 public:
  static constexpr float kThanksSeconds = 2;  // game time the thanks window stays up
  static constexpr int kStoreStars = 4;       // ratings from here on go to the store

  std::vector<Ref<GameObject>> stars;
  Ref<GameObject> rateUsButton, notNowButton, thanksToRateUsWindow;

  void OnEnable() override;
  void Fields(FieldVisitor& v) override;

  void StarClicked(int starNo);
  void RateUsButtonClicked();
  void NotNowButtonClicked();
  void AfterRateUsContinued();
  void AfterRateUsNotContinued();

  int givenStarsNow() const { return givenStars; }  // the rating chosen so far
  // The game's own page in the store.
  static std::string StoreLink();

 private:
  void Close();
  int givenStars = 0;
};

}  // namespace spokes
