/*
 * Gives each object its number and liveness token, and marks the token dead on destruction.
 */
#include "Engine/Runtime/Object.h"

namespace Engine {

namespace {
int g_nextInstanceId = 1;
}

Object::Object() : _instanceId(g_nextInstanceId++), _life(std::make_shared<detail::Liveness>()) {}

Object::~Object() { _life->alive = false; }

} // namespace Engine
