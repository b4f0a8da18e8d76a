/*
 * Pins down a byte buffer that reads and writes through a single position. Values go in, the
 * position is moved back, and matching calls in the same order must take them out again. Failed
 * reads must leave the position where it was, so a caller can try a smaller read.
 */
#include "runtime/core/byte_array.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ByteArray, WritesAndReadsEveryWidthInBothEndians) {
  for (rt::Endian e : {rt::Endian::Big, rt::Endian::Little}) {
    rt::ByteArray b;
    b.setEndian(e);
    b.writeU8(0xAB);
    b.writeU16(0x1234);
    b.writeU32(0xDEADBEEF);
    b.writeI32(-5);
    b.writeF32(1.5f);
    b.writeF64(-0.1);
    b.writeUTF("h\xC3\xA9");
    // writeUTF puts a two-byte length before the three bytes of the text, which gives the final 2
    // + 3 and a total of 28.
    EXPECT_EQ(b.length(), 1u + 2 + 4 + 4 + 4 + 8 + 2 + 3);
    b.setPosition(0);
    EXPECT_EQ(b.readU8(), 0xAB);
    EXPECT_EQ(b.readU16(), 0x1234);
    EXPECT_EQ(b.readU32(), 0xDEADBEEFu);
    EXPECT_EQ(b.readI32(), -5);
    EXPECT_EQ(b.readF32(), 1.5f);
    EXPECT_EQ(b.readF64(), -0.1);
    EXPECT_EQ(b.readUTF(), "h\xC3\xA9");
    EXPECT_EQ(b.bytesAvailable(), 0u);
  }
}

TEST(ByteArray, ByteOrderOnTheWire) {
  rt::ByteArray big;
  big.writeU32(0x01020304);
  EXPECT_EQ(big.bytes(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
  rt::ByteArray little;
  little.setEndian(rt::Endian::Little);
  little.writeU16(0x0102);
  EXPECT_EQ(little.bytes(), (std::vector<std::uint8_t>{2, 1}));
}

TEST(ByteArray, ReadPastTheEndFailsAndKeepsThePosition) {
  rt::ByteArray b(std::vector<std::uint8_t>{1, 2, 3});
  b.setPosition(1);
  // From position 1 two bytes remain, too few for four; a partly advanced position would spoil the
  // readU16 below.
  EXPECT_THROW(b.readU32(), rt::EofError);
  EXPECT_EQ(b.position(), 1u);
  EXPECT_THROW(b.readUTFBytes(3), rt::EofError);
  EXPECT_EQ(b.position(), 1u);
  EXPECT_EQ(b.readU16(), 0x0203);
  EXPECT_THROW(b.readU8(), rt::EofError);
  b.setPosition(100);  // a position past the end reads nothing
  EXPECT_THROW(b.readU8(), rt::EofError);
  EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST(ByteArray, ReadUtfWithShortBodyRestoresThePosition) {
  rt::ByteArray b(std::vector<std::uint8_t>{0x00, 0x05, 'a', 'b'});
  EXPECT_THROW(b.readUTF(), rt::EofError);
  EXPECT_EQ(b.position(), 0u);
}

TEST(ByteArray, WriteInTheMiddleOverwritesAndGrows) {
  rt::ByteArray b;
  b.writeUTFBytes("abcd");
  b.setPosition(2);
  b.writeUTFBytes("XYZ");
  b.setPosition(0);
  EXPECT_EQ(b.readUTFBytes(b.length()), "abXYZ");
  // Reading left the position at 5; cutting the length to 2 pulls it back to the new end.
  b.setLength(2);
  EXPECT_EQ(b.position(), 2u);
  // 70000 is above 65535, the largest length a two-byte prefix can hold.
  EXPECT_THROW(b.writeUTF(std::string(70000, 'x')), std::length_error);
}

}  // namespace
