#pragma once
// CRC-32 (the zip/IEEE polynomial) of a byte range: the checksum that bundle manifests carry.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);

}  // namespace engine
