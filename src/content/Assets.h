#pragma once
// The values of the read-only assets (settings, vehicle list), registered under their
// resource paths.

namespace Content {
void RegisterAssets();
} // namespace Content
