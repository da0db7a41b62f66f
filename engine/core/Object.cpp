/*
 * Gives each object a shared handle that outlives it while Refs remain.
 */
#include "engine/core/Object.h"

namespace spokes {

Object::Object() : handle_(std::make_shared<ObjectHandle>()) {
  handle_->object = this;
}

Object::~Object() {
  handle_->object = nullptr;
}

}  // namespace spokes
