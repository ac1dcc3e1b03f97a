#pragma once
// The values of the read-only assets (settings, vehicle list, wheel catalogue, outside links), registered
// under their resource paths of the running engine (once per engine).

namespace Content {
void RegisterAssets();
} // namespace Content
