/*
 * Finds a button in Awake and adds a listener that opens the watch-video store's inner panel.
 */
#include "menus/store/WatchVideoStoreButtonClick.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/log/Log.h"
#include "menus/store/WatchVideoStore.h"

namespace spokes {

void WatchVideoStoreButtonClick::Awake() {
  if (!_button) _button = GetComponent<Button>();
  if (!_button) {
    Log::Error("WatchVideoStoreButtonClick on '{}': no button to listen to", gameObject()->name);
    return;
  }
  // The store is looked up at each click, so it may be created later than this button; with no
  // store the click does nothing.
  _button->AddListener([] {
    if (WatchVideoStore* store = WatchVideoStore::Instance()) store->OpenWatchVideoStore();
  });
}

void WatchVideoStoreButtonClick::Fields(FieldVisitor& v) {
  Behaviour::Fields(v);
  v.Field("_button", _button);
}

}  // namespace spokes

SPOKES_REGISTER_COMPONENT(spokes::WatchVideoStoreButtonClick);
