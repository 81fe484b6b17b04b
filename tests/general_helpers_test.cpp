// Word, byte and bit helpers, far memory readers, formatting and text
// utilities on their edge cases.
#include <gtest/gtest.h>

#include "general/helpers.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"

namespace {

using namespace general;

// Most tests here hold a table of cases and loop over it, passing each case to a helper and adding
// its label or input to the failure message. Many helpers work on signed 16-bit integers, so W
// turns a bit pattern such as 8000h into the int16_t with the same bits, -32768, and results are
// cast back to uint16_t where the pattern is what counts. The far memory and NextToken tests run
// on a machine fixture, because they depend on state that outlives a single call.
int16_t W(uint16_t pattern) { return static_cast<int16_t>(pattern); }

// Both numbers are 32 bits wide so that one table type serves the word and the long helpers; the
// loops for word helpers narrow the input themselves.
struct ByteCase {
    const char* what;
    int32_t input;
    int32_t expected;
};

TEST(GeneralHelpers, ByteAndWordConversions) {
    // The byte comes back as 0 to 255, without sign extension: -1 is FFFFh, and its low byte is
    // 255.
    const ByteCase lo[] = {{"LoByte 1234h", 0x1234, 0x34}, {"LoByte -1", -1, 255}, {"LoByte 8000h", W(0x8000), 0}};
    for (const auto& c : lo) EXPECT_EQ(LoByte(static_cast<int16_t>(c.input)), c.expected) << c.what;
    // The high byte is unsigned too, so 8000h gives 128 and not -128.
    const ByteCase hi[] = {{"HiByte 1234h", 0x1234, 0x12}, {"HiByte -1", -1, 255},
                           {"HiByte 8000h", W(0x8000), 0x80}, {"HiByte 00FFh", 0xFF, 0}};
    for (const auto& c : hi) EXPECT_EQ(HiByte(static_cast<int16_t>(c.input)), c.expected) << c.what;
    // Unlike the byte helpers, the word helpers return a signed result: 65535 is 0000FFFFh, whose
    // low word FFFFh reads as -1.
    const ByteCase loWord[] = {{"LoWord 65535", 65535, -1}, {"LoWord 12345678h", 0x12345678, 0x5678},
                               {"LoWord -1", -1, -1}, {"LoWord 10000h", 0x10000, 0}};
    for (const auto& c : loWord) EXPECT_EQ(LoWord(c.input), c.expected) << c.what;
    const ByteCase hiWord[] = {{"HiWord 10000h", 0x10000, 1}, {"HiWord 12345678h", 0x12345678, 0x1234},
                               {"HiWord -1", -1, -1}, {"HiWord 80000000h", INT32_MIN, W(0x8000)}};
    for (const auto& c : hiWord) EXPECT_EQ(HiWord(c.input), c.expected) << c.what;
    // WordToLong reads the word as unsigned: the upper 16 bits become zero, so -1 (FFFFh) gives
    // 65535.
    const ByteCase toLong[] = {{"WordToLong -1", -1, 65535}, {"WordToLong 8000h", W(0x8000), 32768},
                               {"WordToLong 7FFFh", 0x7FFF, 32767}, {"WordToLong 0", 0, 0}};
    for (const auto& c : toLong) EXPECT_EQ(WordToLong(static_cast<int16_t>(c.input)), c.expected) << c.what;
}

TEST(GeneralHelpers, SetWordAndSetLong) {
    // Only the low 8 bits of each part count: 1FFh supplies FFh and FF80h supplies 80h, which
    // together make FF80h.
    struct Case { int16_t hi, lo; uint16_t pattern; } words[] = {
        {0x12, 0x34, 0x1234}, {0x80, 0, 0x8000}, {0x1FF, W(0xFF80), 0xFF80}, {-1, -1, 0xFFFF}};
    for (const auto& c : words) {
        // The start value is not zero, so bits left over from the old word would show up in a
        // result such as 8000h.
        int16_t w = 7;
        SetWord(w, c.hi, c.lo);
        EXPECT_EQ(static_cast<uint16_t>(w), c.pattern) << c.hi << " " << c.lo;
    }
    // 80h in the high byte sets bit 15, the sign bit, so the word must turn negative instead of
    // overflowing.
    int16_t negative = 0;
    SetWord(negative, 0x80, 0);
    EXPECT_LT(negative, 0);

    // The low word is taken as unsigned. With a high word of 0 and a low word of -1 the result is
    // 0000FFFFh, or 65535; a sign-extended low word would spoil the upper half.
    struct LongCase { int16_t hi, lo; int32_t value; } longs[] = {
        {0x1234, 0x5678, 0x12345678}, {0, -1, 65535}, {-1, -1, -1}, {W(0x8000), 0, INT32_MIN}};
    for (const auto& c : longs) {
        int32_t v = 99;
        SetLong(v, c.hi, c.lo);
        EXPECT_EQ(v, c.value) << c.hi << " " << c.lo;
    }
}

TEST(GeneralHelpers, Shifts) {
    // The helpers change their first argument in place. A count of zero or less leaves it alone,
    // and a count of 16 pushes every bit out. Right shifts fill with zeros: FFFFh >> 4 is 0FFFh,
    // where an arithmetic shift of the int16_t -1 would stay FFFFh.
    struct Case { const char* what; bool left; uint16_t v; int16_t count; uint16_t expected; } cases[] = {
        {"1 << 15", true, 1, 15, 0x8000},
        {"1 << 16", true, 1, 16, 0},
        {"8001h << 1 drops bit 15", true, 0x8001, 1, 0x0002},
        {"<< 0 unchanged", true, 0x1234, 0, 0x1234},
        {"<< -3 unchanged", true, 0x1234, -3, 0x1234},
        {"8000h >> 15 is 1", false, 0x8000, 15, 1},
        {"FFFFh >> 4 zero fill", false, 0xFFFF, 4, 0x0FFF},
        {">> 16", false, 0xFFFF, 16, 0},
        {">> 0 unchanged", false, 0x8000, 0, 0x8000},
        {">> -1 unchanged", false, 0x8000, -1, 0x8000},
    };
    for (const auto& c : cases) {
        int16_t v = W(c.v);
        if (c.left) ShiftLeft(v, c.count); else ShiftRight(v, c.count);
        EXPECT_EQ(static_cast<uint16_t>(v), c.expected) << c.what;
    }
}

TEST(GeneralHelpers, GetBits) {
    // Both bounds are inclusive and the field is moved down to bit 0: 02A0h >> 4 is 2Ah, and its
    // low four bits are 0Ah. Bits beyond 15 read as 0.
    struct Case { uint16_t value; int16_t first, last; uint16_t expected; } cases[] = {
        {0x8000, 15, 15, 1}, {0x02A0, 4, 7, 0x0A}, {0x02A0, 7, 4, 0x0A},
        {0xF00F, 0, 15, 0xF00F}, {0xF00F, 12, 15, 0xF}, {0x0040, 6, 6, 1}, {0x0040, 5, 5, 0},
        {0xFFFF, 16, 20, 0},
    };
    for (const auto& c : cases) {
        // GetBits may swap its bounds, so it works on copies; the checks below still need the pair
        // as the table gives it.
        int16_t first = c.first, last = c.last;
        EXPECT_EQ(static_cast<uint16_t>(GetBits(W(c.value), first, last)), c.expected)
            << std::hex << c.value << " bits " << c.first << ".." << c.last;
        // The exchange of a reversed pair reaches the caller's variables.
        EXPECT_LE(first, last);
        // The order alone would not show that both values survived: the pair 7, 4 must come back
        // with 4 first.
        EXPECT_EQ(first, std::min(c.first, c.last));
    }
}

class GeneralFarMemory : public testing_support::MachineTest {};

TEST_F(GeneralFarMemory, ReadersSeeTheLiveImageAndWrapOffsets) {
    // The lowest offset holds the lowest byte, so AB CD EF 89 reads as the word CDABh and the long
    // 89EFCDABh.
    platform::PokeByte(0x1234, 0x0010, 0xAB);
    platform::PokeByte(0x1234, 0x0011, 0xCD);
    platform::PokeByte(0x1234, 0x0012, 0xEF);
    platform::PokeByte(0x1234, 0x0013, 0x89);
    EXPECT_EQ(ReadFarByte(0x1234, 0x10), 0xAB);
    EXPECT_EQ(static_cast<uint16_t>(ReadFarWord(0x1234, 0x10)), 0xCDAB);
    EXPECT_EQ(static_cast<uint32_t>(ReadFarLong(0x1234, 0x10)), 0x89EFCDABu);
    // Only the low 16 bits of the offset count.
    EXPECT_EQ(static_cast<uint16_t>(ReadFarWord(0x1234, 0x10010)), 0xCDAB);

    // Each byte's offset wraps at 65536 within the segment, not into the next one.
    platform::PokeByte(0x2000, 0xFFFE, 0x11);
    platform::PokeByte(0x2000, 0xFFFF, 0x22);
    platform::PokeByte(0x2000, 0x0000, 0x33);
    platform::PokeByte(0x2000, 0x0001, 0x44);
    platform::PokeByte(0x3000, 0x0000, 0x99);   // linear 30000h, right after 2000:FFFF
    // The low byte 22h comes from offset FFFFh and the high byte 33h from offset 0. Running on
    // into the next segment would give 9922h.
    EXPECT_EQ(static_cast<uint16_t>(ReadFarWord(0x2000, 0xFFFF)), 0x3322);
    EXPECT_EQ(static_cast<uint32_t>(ReadFarLong(0x2000, 0xFFFE)), 0x44332211u);
    // A segment above 7FFFh is a negative integer and still addresses high memory.
    EXPECT_EQ(ReadFarByte(W(0xB800), 0), ' ');
    // Text screen memory stores a character byte followed by its attribute byte, so offset 1 is
    // the colour of the first cell: 07h, light grey on black.
    EXPECT_EQ(ReadFarByte(W(0xB800), 1), 0x07);
}

TEST(GeneralHelpers, FormatThousands) {
    // Leading blanks are dropped, and a minus sign does not count as a digit: "-123" has four
    // characters but must not become "-,123".
    struct Case { const char* in; const char* out; } cases[] = {
        {" 16383", "16,383"}, {"1234567", "1,234,567"}, {"123", "123"}, {"", ""}, {" 0", "0"},
        {"123456", "123,456"}, {"   1000", "1,000"}, {"12", "12"}, {"-123", "-123"}, {"-1234567", "-1,234,567"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatThousands(c.in), c.out) << '"' << c.in << '"';
}

TEST(GeneralHelpers, HexAndBinary) {
    // Both texts have a fixed width with leading zeros and drop the higher bits: 1ABCDh gives "CD"
    // and "ABCD".
    struct Hex { int32_t v; const char* byte; const char* word; } hex[] = {
        {0x0A, "0A", "000A"}, {0xFF, "FF", "00FF"}, {0x8000, "00", "8000"}, {-1, "FF", "FFFF"}, {0x1ABCD, "CD", "ABCD"},
    };
    for (const auto& c : hex) {
        EXPECT_EQ(HexByte(static_cast<int16_t>(c.v)), c.byte) << c.v;
        EXPECT_EQ(HexWord(c.v), c.word) << c.v;
    }
    struct Bin { uint16_t v; const char* text; } bin[] = {
        {0, "0000000000000000"}, {1, "0000000000000001"}, {0x8000, "1000000000000000"},
        {0xFFFF, "1111111111111111"}, {0xA5C3, "1010010111000011"},
    };
    for (const auto& c : bin) {
        EXPECT_EQ(BinaryText(W(c.v)), c.text);
        EXPECT_EQ(static_cast<uint16_t>(BinaryValue(c.text)), c.v) << c.text;
    }
    // A character other than 1 holds its place as a zero, so "1x1" is 101b, or 5. Of more than 16
    // digits only the last 16 remain: a 1 followed by sixteen zeros gives 0.
    struct Value { const char* text; int16_t v; } values[] = {
        {"", 0}, {"1", 1}, {"10", 2}, {"1x1", 5}, {"1111111111111111", -1}, {"11111111111111111", -1},
        {"10000000000000000", 0},
    };
    for (const auto& c : values) EXPECT_EQ(BinaryValue(c.text), c.v) << c.text;
}

TEST(GeneralHelpers, AppendToArrayGrowsFromIndexOne) {
    TextList list;   // bounds 0 to 0: the empty list
    // The bounds and not the contents mark a list as empty, so this text does not survive the
    // first append, which moves the lower bound to 1.
    list(0) = "discarded";
    AppendToArray(list, "first");
    EXPECT_EQ(list.LBound(), 1);
    EXPECT_EQ(list.UBound(), 1);
    EXPECT_EQ(list(1), "first");
    AppendToArray(list, "second");
    AppendToArray(list, "third");
    AppendToArray(list, "fourth");
    EXPECT_EQ(list.LBound(), 1);
    EXPECT_EQ(list.UBound(), 4);
    const char* expected[] = {"first", "second", "third", "fourth"};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(list(i), expected[i - 1]) << i;

    // A list with other bounds keeps its lower bound and its elements.
    TextList other(3, 4);
    other(3) = "c";
    other(4) = "d";
    AppendToArray(other, "e");
    EXPECT_EQ(other.LBound(), 3);
    EXPECT_EQ(other.UBound(), 5);
    EXPECT_EQ(other(3), "c");
    EXPECT_EQ(other(4), "d");
    EXPECT_EQ(other(5), "e");
}

TEST(GeneralHelpers, FindLast) {
    // Positions count from 1, and 0 means not found. Matches may overlap: in "aaa" the last "aa"
    // starts at 2.
    struct Case { const char* text; const char* part; int16_t at; } cases[] = {
        {"C:\\DOS\\X.TXT", "\\", 7}, {"abcabc", "bc", 5}, {"abc", "x", 0}, {"", "x", 0},
        {"abc", "abcd", 0}, {"aaa", "aa", 2}, {"abc", "abc", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(FindLast(c.text, c.part), c.at) << c.text << " / " << c.part;
}

// NextToken keeps its text and position between calls, and the first check below relies on nothing
// being remembered.
class GeneralNextToken : public testing_support::MachineTest {};

TEST_F(GeneralNextToken, WalksTheRememberedText) {
    EXPECT_EQ(NextToken("", " ,"), "");   // nothing remembered yet
    // A text that is not empty starts a new walk; an empty one continues the old. Runs of
    // delimiters are skipped, so ",," yields no empty token.
    EXPECT_EQ(NextToken("  a,,bc ", " ,"), "a");
    EXPECT_EQ(NextToken("", " ,"), "bc");
    EXPECT_EQ(NextToken("", " ,"), "");
    EXPECT_EQ(NextToken("", " ,"), "");
    // A new text starts over; the delimiters may change between calls.
    EXPECT_EQ(NextToken("x-y z", "-"), "x");
    // The position stays on the delimiter that ended the last token. Once "-" is no longer a
    // delimiter, it becomes part of the next token.
    EXPECT_EQ(NextToken("", " "), "-y");
    EXPECT_EQ(NextToken("", " "), "z");
    EXPECT_EQ(NextToken("", " "), "");
    // Without delimiters the whole rest is one token.
    EXPECT_EQ(NextToken("a b", ""), "a b");
}

TEST_F(GeneralNextToken, ATextOfTheLongestLengthIsUsedUpCleanly) {
    // The position after the last token of a 32767-character text lies
    // beyond 16 bits; the following calls must still see the text as used up.
    const std::string longest(32766, 'x');
    EXPECT_EQ(NextToken(longest + "y", ","), longest + "y");
    EXPECT_EQ(NextToken("", ","), "");
    EXPECT_EQ(NextToken("", ","), "");
    // This text is also 32767 characters long, but the token starts at position 2 after the
    // skipped blank.
    EXPECT_EQ(NextToken(" " + longest, " "), longest);
    EXPECT_EQ(NextToken("", " "), "");
}

TEST(GeneralHelpers, TabsAndSpaces) {
    // A tab fills up to the next multiple of the width, at least one blank: after "abcd" with
    // width 4 it takes four. Width 0 has no tab stops and leaves the text unchanged.
    struct Case { const char* in; int16_t width; const char* out; } tabs[] = {
        {"a\tb", 8, "a       b"}, {"\tx", 4, "    x"}, {"abcd\te", 4, "abcd    e"},
        {"ab\t\tc", 4, "ab      c"}, {"no tabs", 8, "no tabs"}, {"a\tb", 0, "a\tb"},
    };
    for (const auto& c : tabs) {
        std::string text = c.in;
        TabsToSpaces(text, c.width);
        EXPECT_EQ(text, c.out) << c.in << " width " << c.width;
    }
    // Blanks become a tab only where they reach a tab stop. In "ab  cd" with width 8 they end at
    // column 4, so they stay.
    struct Back { const char* in; int16_t width; const char* out; } back[] = {
        {"a       b", 8, "a\tb"},
        {"abc b", 4, "abc b"},          // a single blank directly before a tab stop stays
        {"        x", 4, "\t\tx"},
        {"a\tb", 4, "a\tb"},            // tabs are expanded first, then rebuilt
        {"x   ", 4, "x\t"},
        {"x  ", 4, "x"},                // held-back blanks at the end are dropped
        {"ab  cd", 8, "ab  cd"},
    };
    for (const auto& c : back) {
        std::string text = c.in;
        SpacesToTabs(text, c.width);
        EXPECT_EQ(text, c.out) << '"' << c.in << "\" width " << c.width;
    }
}

TEST(GeneralHelpers, NumberText) {
    // A blank takes the place of the sign when the number is not negative.
    EXPECT_EQ(NumberText(int64_t{16383}), " 16383");
    EXPECT_EQ(NumberText(int64_t{0}), " 0");
    EXPECT_EQ(NumberText(int64_t{-5}), "-5");
    EXPECT_EQ(NumberText(2.0), " 2");
    // The zero before the decimal point is left out, with either sign.
    EXPECT_EQ(NumberText(0.5), " .5");
    EXPECT_EQ(NumberText(-0.25), "-.25");
}

}  // namespace
