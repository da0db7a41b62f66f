/*
 * Each time the dialog is enabled it starts with no rating and both buttons hidden. StarClicked
 * stores the rating and brings the buttons up, and RateUsButtonClicked uses that rating to choose
 * which delayed method follows the thanks window. Every way out goes through Close, which switches
 * off the dialog's own object.
 */
#include "menus/RateUsPannelHandler.h"

#include "engine/app/Application.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "menus/MenuSound.h"

namespace spokes {

namespace {
void SetShown(const Ref<GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}
}  // namespace

std::string RateUsPannelHandler::StoreLink() {
  return "market://details?id=" + Application::identifier();
}

void RateUsPannelHandler::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("stars", stars);
  v.Field("rateUsButton", rateUsButton);
  v.Field("notNowButton", notNowButton);
  v.Field("thanksToRateUsWindow", thanksToRateUsWindow);
}

void RateUsPannelHandler::OnEnable() {
  SetShown(rateUsButton, false);
  SetShown(notNowButton, false);
  // Without this a rating from an earlier opening would still be held.
  givenStars = 0;
  for (const Ref<GameObject>& star : stars) SetShown(star, false);
}

void RateUsPannelHandler::StarClicked(int starNo) {
  givenStars = starNo;
  // Stars count from 1 and indexes from 0, so starNo 3 lights indexes 0, 1 and 2. A later tap on a
  // lower star puts the higher ones out again.
  for (size_t j = 0; j < stars.size(); ++j) SetShown(stars[j], static_cast<int>(j) < starNo);
  SetShown(rateUsButton, true);
  SetShown(notNowButton, true);
}

void RateUsPannelHandler::RateUsButtonClicked() {
  SetShown(thanksToRateUsWindow, true);
  PlayButtonClick();
  // The choice is made now, not when the delay ends: 4 leads to the store, 3 only to closing.
  if (givenStars >= kStoreStars)
    Invoke([this] { AfterRateUsContinued(); }, kThanksSeconds, "AfterRateUsContinued");
  else
    Invoke([this] { AfterRateUsNotContinued(); }, kThanksSeconds, "AfterRateUsNotContinued");
}

void RateUsPannelHandler::Close() {
  // The thanks window is hidden by itself too, so it is not still on when the dialog is next
  // shown.
  SetShown(thanksToRateUsWindow, false);
  if (gameObject()) gameObject()->SetActive(false);
}

void RateUsPannelHandler::AfterRateUsContinued() {
  Close();
  Application::OpenURL(StoreLink());
}

void RateUsPannelHandler::AfterRateUsNotContinued() {
  Close();
}

void RateUsPannelHandler::NotNowButtonClicked() {
  PlayButtonClick();
  Close();
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::RateUsPannelHandler,
                          [](spokes::TypeBuilder<spokes::RateUsPannelHandler>& t) {
                            using R = spokes::RateUsPannelHandler;
                            t.Method("StarClicked", &R::StarClicked);
                            t.Method("RateUsButtonClicked", &R::RateUsButtonClicked);
                            t.Method("NotNowButtonClicked", &R::NotNowButtonClicked);
                            t.Method("AfterRateUsContinued", &R::AfterRateUsContinued);
                            t.Method("AfterRateUsNotContinued", &R::AfterRateUsNotContinued);
                          });
