#pragma once
// CRC-32 (the zip/IEEE polynomial) of a byte range: the checksum that bundle manifests carry.
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

uint32_t Crc32(std::span<const uint8_t> data, uint32_t crc = 0);
// The same of `n` bytes at `from` while moving them down to `to` (at or before `from`; the ranges may
// overlap): one pass over them instead of a checksum and a move.
uint32_t Crc32Moving(uint8_t* to, const uint8_t* from, size_t n, uint32_t crc = 0);

}  // namespace engine
