/*
 * Reads a picture's size straight from the bytes of its PNG header, without decoding the image,
 * and gives it to the element's rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// NaN is caught first because clamping would pass it on.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

std::optional<glm::ivec2> Image::PngSize(const std::vector<uint8_t>& png) {
    // The 24 bytes needed are 8 of signature, 4 of length, 4 of type and 4 each for width and
    // height.
    static const uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the first chunk: length, "IHDR", width and height as big-endian 32-bit numbers.
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return std::nullopt;
    // Built in 64 bits so a high top byte cannot turn the number negative; bytes 0, 0, 1, 0 give
    // 256.
    auto number = [&](size_t at) {
        return static_cast<int64_t>(png[at]) << 24 | static_cast<int64_t>(png[at + 1]) << 16 |
               static_cast<int64_t>(png[at + 2]) << 8 | static_cast<int64_t>(png[at + 3]);
    };
    const int64_t w = number(16), h = number(20);
    if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
    return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

bool Image::SetNativeSize(const std::vector<uint8_t>& png) {
    RectTransform* rect = RectTransform::Of(GetGameObject());
    const auto size = PngSize(png);
    if (!rect || !size) return false;
    rect->sizeDelta = glm::vec2(*size);
    return true;
}

}  // namespace engine
