#pragma once
// The vector and rotation types of the game, without the helpers of Math.h: headers that only
// hold or pass these values include this one, so that a change to the helpers rebuilds only
// their users. x right, y up, z forward (along the road).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
