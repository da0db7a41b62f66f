/*
 * Copies the wallet's balance into a text when enabled and again whenever the wallet raises its
 * update event, until it is disabled. Each entry point runs inside a wrapper that logs exceptions
 * and rethrows them.
 */
#include "core/CoinsUpdater.h"

#include <exception>
#include <string>

#include "core/Data_Container.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"

namespace spokes {

namespace {
// Each step logs a failure at error level and passes it on, so it is neither silent nor hidden.
template <class F>
void LoggedStep(F&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    // A failure inside UpdateCoins during OnEnable is logged twice, since the wrappers nest.
    Log::Error("{}", e.what());
    throw;
  }
}
}  // namespace

void CoinsUpdater::UpdateCoins() {
  LoggedStep([&] {
    Data_Container* wallet = Data_Container::Instance();
    if (coinsText && wallet) coinsText->text = std::to_string(wallet->Coins());
  });
}

void CoinsUpdater::OnEnable() {
  LoggedStep([&] {
    UpdateCoins();
    // The event reports later writes, hence the first update above. The Ref is tested in case the
    // component is gone.
    if (Data_Container* wallet = Data_Container::Instance())
      wallet->onCoinsUpdate.Subscribe(this, [self = Ref<CoinsUpdater>(this)] {
        if (self) self->UpdateCoins();
      });
  });
}

void CoinsUpdater::OnDisable() {
  LoggedStep([&] {
    if (Data_Container* wallet = Data_Container::Instance())
      wallet->onCoinsUpdate.Unsubscribe(this);
  });
}

void CoinsUpdater::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("coinsText", coinsText);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::CoinsUpdater, [](spokes::TypeBuilder<spokes::CoinsUpdater>& t) {
  t.Method("UpdateCoins", &spokes::CoinsUpdater::UpdateCoins);
});
