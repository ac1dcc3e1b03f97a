#pragma once
// What the renderer asks of a backend: the window and GL one, or the headless one.

#include "platform/render/RenderFrame.h"

#include <cstdint>
#include <vector>

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsWindowed() const = 0;
    // Start of a frame: window events, size changes, resolution requests.
    virtual void BeginFrame() {}
    virtual void DrawFrame(const RenderFrame& frame) = 0;
    // Reads back the finished frame (top row first, RGBA); false when there is no picture.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;
    // Shows the finished frame.
    virtual void Present() {}
    virtual bool CloseRequested() const { return false; }
    virtual void* NativeWindow() const { return nullptr; }
};
