// Little-endian field access for the record files, whatever the host order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace octets {

// Byte 0 takes the lowest eight bits, so 0x11223344 is stored as 44 33 22 11.
inline void putU32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v); p[1] = uint8_t(v >> 8); p[2] = uint8_t(v >> 16); p[3] = uint8_t(v >> 24);
}
inline uint32_t getU32(const uint8_t *p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
// Signed values go through their unsigned bit pattern: -1 is stored as FF FF FF FF and read back
// as -1.
inline void putI32(uint8_t *p, int32_t v) { putU32(p, uint32_t(v)); }
inline int32_t getI32(const uint8_t *p) { return int32_t(getU32(p)); }

// The low 32-bit half goes first, which keeps the whole 64-bit field little-endian.
inline void putU64(uint8_t *p, uint64_t v) {
    putU32(p, uint32_t(v)); putU32(p + 4, uint32_t(v >> 32));
}
inline uint64_t getU64(const uint8_t *p) { return uint64_t(getU32(p)) | uint64_t(getU32(p + 4)) << 32; }

// The floating value's bits are copied with memcpy and stored in the same little-endian order as
// an integer.
inline void putF64(uint8_t *p, double v) { uint64_t u; std::memcpy(&u, &v, 8); putU64(p, u); }
inline double getF64(const uint8_t *p) { uint64_t u = getU64(p); double v; std::memcpy(&v, &u, 8); return v; }
inline void putF32(uint8_t *p, float v) { uint32_t u; std::memcpy(&u, &v, 4); putU32(p, u); }
inline float getF32(const uint8_t *p) { uint32_t u = getU32(p); float v; std::memcpy(&v, &u, 4); return v; }

// Raw bytes are copied as they stand, with no reordering; the caller keeps n within both buffers.
inline void putBytes(uint8_t *p, const void *src, size_t n) { std::memcpy(p, src, n); }
inline void getBytes(const uint8_t *p, void *dst, size_t n) { std::memcpy(dst, p, n); }

}  // namespace octets
