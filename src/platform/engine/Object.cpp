/*
 * Numbers objects from 1 and clears the shared token on destruction.
 */
#include "platform/engine/Object.h"

static int64_t nextInstanceId = 1;

Object::Object() : token(std::make_shared<LifeToken>()), instanceId(nextInstanceId++) {}

Object::~Object() {
    token->alive = false;
}
