#pragma once
// Headless rendering: keeps the screen size (Screen::SetResolution simply sets it), draws
// nothing and has no picture. The renderer still culls, sorts and counts every draw.

#include "platform/render/RenderBackend.h"

class NullBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    bool IsWindowed() const override { return false; }
    void DrawFrame(const RenderFrame& frame) override { ++framesDrawn; }
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override { return false; }
    long FramesDrawn() const { return framesDrawn; }

private:
    long framesDrawn = 0;
};
