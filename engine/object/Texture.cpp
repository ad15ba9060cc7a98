/*
 * Allocates zeroed pixel buffers for textures and render targets, and copies pixels from the
 * active target into a texture, clipped to both pictures.
 */
#include "engine/object/Texture.h"

#include <algorithm>

#include "engine/log/Log.h"
#include "engine/time/FrameHooks.h"

namespace engine {

RenderTexture* RenderTexture::active = nullptr;
namespace {
[[maybe_unused]] const int kResetHook = FrameHooks::AddReset([] { RenderTexture::active = nullptr; });
}

// A negative size becomes 0. The buffer is sized from the clamped members, which are declared, and
// so set, before it.
RenderTexture::RenderTexture(int w, int h, int depth)
    : width(std::max(0, w)), height(std::max(0, h)), depthBits(depth), pixels(static_cast<size_t>(width) * height * 3, 0) {}

Texture2D::Texture2D(int w, int h, TextureFormat f, bool mips)
    : width(std::max(0, w)), height(std::max(0, h)), format(f), mipChain(mips),
      pixels(static_cast<size_t>(width) * height * (f == TextureFormat::RGB24 ? 3 : 4), 0) {}

void Texture2D::ReadPixels(const glm::ivec4& rect, int destX, int destY) {
    const RenderTexture* source = RenderTexture::active;
    if (!source) {
        Log::Warn("Texture2D: no active render target to read; the picture keeps its pixels");
        return;
    }
    // Cleared even when clipping then leaves nothing to copy.
    applied = false;
    const int bpp = BytesPerPixel();
    for (int y = 0; y < rect.w; ++y)
        for (int x = 0; x < rect.z; ++x) {
            const int sx = rect.x + x, sy = rect.y + y, dx = destX + x, dy = destY + y;
            if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
            if (dx < 0 || dy < 0 || dx >= width || dy >= height) continue;
            // Rows carry no padding: in a target 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) *
            // 3 = 27.
            const size_t from = (static_cast<size_t>(sy) * source->width + sx) * 3;
            const size_t to = (static_cast<size_t>(dy) * width + dx) * bpp;
            for (int c = 0; c < 3; ++c) pixels[to + c] = source->pixels[from + c];
            // The source has no alpha, so the copied pixels become opaque.
            if (bpp == 4) pixels[to + 3] = 255;
        }
}

}  // namespace engine
