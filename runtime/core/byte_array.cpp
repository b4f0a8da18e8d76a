/*
 * Reads and writes work at one shared position. Multi-byte numbers pass through readUInt and
 * writeUInt, the two places where the endian setting matters, and floats travel as their bit
 * patterns. Reads call need before they touch the data or move the position; writes end in
 * writeBytes, which grows the buffer.
 */
#include "runtime/core/byte_array.h"

#include <bit>
#include <cstring>

namespace rt {

void ByteArray::setLength(std::size_t n) {
  data_.resize(n, 0);
  if (pos_ > n) pos_ = n;
}

void ByteArray::need(std::size_t n) const {
  // setPosition accepts offsets beyond the end, so the first test must come before the unsigned
  // subtraction, which would otherwise wrap. Comparing n with the remainder also avoids overflow
  // in pos_ + n. With 10 bytes and position 8, n = 3 exceeds the 2 left and throws.
  if (pos_ > data_.size() || n > data_.size() - pos_) {
    throw EofError("read of " + std::to_string(n) + " bytes at offset " + std::to_string(pos_) +
                   " passes the end (" + std::to_string(data_.size()) + " bytes)");
  }
}

std::uint64_t ByteArray::readUInt(int n) {
  need(static_cast<std::size_t>(n));
  std::uint64_t v = 0;
  if (endian_ == Endian::Big) {
    // The bytes 12 34 (hex) give 0x1234 here; the little-endian loop starts from the last byte and
    // gives 0x3412.
    for (int i = 0; i < n; ++i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  } else {
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | data_[pos_ + static_cast<std::size_t>(i)];
  }
  pos_ += static_cast<std::size_t>(n);
  return v;
}

void ByteArray::writeUInt(std::uint64_t v, int n) {
  // Room for the widest value, so n must not exceed 8.
  std::uint8_t buf[8];
  for (int i = 0; i < n; ++i) {
    // For 0x1234 and n = 2 the shifts are 8 then 0 in big-endian order, writing 12 34, and 0 then
    // 8 in little-endian order, writing 34 12.
    const int shift = endian_ == Endian::Big ? 8 * (n - 1 - i) : 8 * i;
    buf[i] = static_cast<std::uint8_t>(v >> shift);
  }
  writeBytes(buf, static_cast<std::size_t>(n));
}

std::uint8_t ByteArray::readU8() { return static_cast<std::uint8_t>(readUInt(1)); }
std::uint16_t ByteArray::readU16() { return static_cast<std::uint16_t>(readUInt(2)); }
std::uint32_t ByteArray::readU32() { return static_cast<std::uint32_t>(readUInt(4)); }
float ByteArray::readF32() { return std::bit_cast<float>(static_cast<std::uint32_t>(readUInt(4))); }
double ByteArray::readF64() { return std::bit_cast<double>(readUInt(8)); }

std::string ByteArray::readUTFBytes(std::size_t n) {
  need(n);
  std::string s(reinterpret_cast<const char*>(data_.data() + pos_), n);
  pos_ += n;
  return s;
}

std::string ByteArray::readUTF() {
  // The length is consumed before the text is checked. If the text is cut short, going back to
  // start makes the whole call leave the position unchanged.
  const std::size_t start = pos_;
  const std::uint16_t n = readU16();
  try {
    return readUTFBytes(n);
  } catch (const EofError&) {
    pos_ = start;
    throw;
  }
}

void ByteArray::readBytes(std::uint8_t* out, std::size_t n) {
  need(n);
  // With n = 0 either pointer may be null, which memcpy does not permit even for zero bytes.
  if (n) std::memcpy(out, data_.data() + pos_, n);
  pos_ += n;
}

void ByteArray::writeU8(std::uint8_t v) { writeBytes(&v, 1); }
void ByteArray::writeU16(std::uint16_t v) { writeUInt(v, 2); }
void ByteArray::writeU32(std::uint32_t v) { writeUInt(v, 4); }
void ByteArray::writeF32(float v) { writeUInt(std::bit_cast<std::uint32_t>(v), 4); }
void ByteArray::writeF64(double v) { writeUInt(std::bit_cast<std::uint64_t>(v), 8); }

void ByteArray::writeUTFBytes(std::string_view s) {
  writeBytes(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

void ByteArray::writeUTF(std::string_view s) {
  // Checked before the length goes out, so a text that is too long writes nothing.
  if (s.size() > 0xFFFF) throw std::length_error("writeUTF: text longer than 65535 bytes");
  writeU16(static_cast<std::uint16_t>(s.size()));
  writeUTFBytes(s);
}

void ByteArray::writeBytes(const std::uint8_t* p, std::size_t n) {
  if (n == 0) return;
  // Existing bytes are overwritten and only the excess extends the buffer. A position past the end
  // leaves a gap of zeros: length 4, position 6 and 2 bytes written give length 8, with bytes 4
  // and 5 zero.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, p, n);
  pos_ += n;
}

}  // namespace rt
