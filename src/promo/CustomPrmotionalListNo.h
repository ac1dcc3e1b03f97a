#pragma once
// The two promotion lists. Each has its own catalogue downloader and house panel; the
// cross-promotion container keeps them at the list's number.

#include <cstdint>

enum class CustomPrmotionalListNo : int32_t { ListNo1 = 0, ListNo2 = 1 };
