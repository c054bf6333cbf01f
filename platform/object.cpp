/*
 * Ties an object's lifetime to a record its Refs share.
 */
#include "platform/object.h"

namespace platform {

Object::Object() : life_(std::make_shared<Life>(Life{this})) {}

Object::~Object() {
  life_->object = nullptr;
}

}  // namespace platform
