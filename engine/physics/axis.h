#pragma once

namespace engine {

// One of the three axes of a frame.
enum class Axis { X, Y, Z };

}  // namespace engine
