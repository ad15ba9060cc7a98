#pragma once
// Pictures in memory: a texture with its size, pixel format and bytes, and a render target a camera can
// render into. Nothing is drawn headless: a render leaves the target's pixels as a renderer would read
// them back (cleared to the camera's background), and a read copies them into a texture. Main thread only.
#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

enum class TextureFormat : int { RGB24 = 0, RGBA32 = 1 };

class RenderTexture {
public:
    RenderTexture(int width, int height, int depthBits);

    const int width;
    const int height;
    const int depthBits;
    // RGB24, rows from the bottom.
    std::vector<uint8_t> pixels;
    // The frame of the last render into it; -1 before the first.
    int64_t renderedFrame = -1;

    // The target reads come from; null is the screen.
    static RenderTexture* active;
};

class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format, bool mipChain);

    const int width;
    const int height;
    const TextureFormat format;
    const bool mipChain;
    std::vector<uint8_t> pixels;
    // Apply was called after the last change: what a renderer would show.
    bool applied = false;

    int BytesPerPixel() const { return format == TextureFormat::RGB24 ? 3 : 4; }
    // Copies the rectangle (x, y, width, height) of the active render target to (destX, destY); the parts
    // outside either picture, or a read with no active target, copy nothing (logged).
    void ReadPixels(const glm::ivec4& rect, int destX, int destY);
    void Apply() { applied = true; }
};

}  // namespace engine
