#pragma once
// ByteArray: a growable byte buffer with a read/write position and an endian
// setting (big-endian by default, as the serialisation formats use).
// A read past the end throws EofError and leaves the position where it was.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class EofError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Endian { Big, Little };

class ByteArray {
 public:
  ByteArray() = default;
  explicit ByteArray(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
  ByteArray(const std::uint8_t* p, std::size_t n) : data_(p, p + n) {}

  std::size_t length() const { return data_.size(); }
  // Growing fills with zeros; shrinking moves the position back if needed.
  void setLength(std::size_t n);
  std::size_t position() const { return pos_; }
  void setPosition(std::size_t p) { pos_ = p; }
  std::size_t bytesAvailable() const { return pos_ < data_.size() ? data_.size() - pos_ : 0; }
  Endian endian() const { return endian_; }
  void setEndian(Endian e) { endian_ = e; }
  void clear() {
    data_.clear();
    pos_ = 0;
  }

  const std::uint8_t* data() const { return data_.data(); }
  std::uint8_t* data() { return data_.data(); }
  const std::vector<std::uint8_t>& bytes() const { return data_; }
  std::span<const std::uint8_t> span() const { return data_; }

  std::uint8_t readU8();
  std::int8_t readI8() { return static_cast<std::int8_t>(readU8()); }
  bool readBool() { return readU8() != 0; }
  std::uint16_t readU16();
  std::int16_t readI16() { return static_cast<std::int16_t>(readU16()); }
  std::uint32_t readU32();
  std::int32_t readI32() { return static_cast<std::int32_t>(readU32()); }
  float readF32();
  double readF64();
  // n bytes of UTF-8 text, as they are (no validation beyond the length).
  std::string readUTFBytes(std::size_t n);
  // A u16 length, then that many bytes of UTF-8.
  std::string readUTF();
  void readBytes(std::uint8_t* out, std::size_t n);

  void writeU8(std::uint8_t v);
  void writeI8(std::int8_t v) { writeU8(static_cast<std::uint8_t>(v)); }
  void writeBool(bool v) { writeU8(v ? 1 : 0); }
  void writeU16(std::uint16_t v);
  void writeI16(std::int16_t v) { writeU16(static_cast<std::uint16_t>(v)); }
  void writeU32(std::uint32_t v);
  void writeI32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
  void writeF32(float v);
  void writeF64(double v);
  void writeUTFBytes(std::string_view s);
  // A u16 length, then the bytes; throws std::length_error past 65535 bytes.
  void writeUTF(std::string_view s);
  void writeBytes(const std::uint8_t* p, std::size_t n);
  void writeBytes(std::span<const std::uint8_t> s) { writeBytes(s.data(), s.size()); }

 private:
  void need(std::size_t n) const;
  std::uint64_t readUInt(int n);
  void writeUInt(std::uint64_t v, int n);

  std::vector<std::uint8_t> data_;
  std::size_t pos_ = 0;
  Endian endian_ = Endian::Big;
};

}  // namespace rt
