// Word, byte and bit helpers, far memory readers, formatting and small text
// utilities. Words are 16-bit patterns held in signed integers; nothing here
// changes a pattern or overflows.
#include "general/helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "general/state.h"
#include "platform/platform.h"

namespace general {
namespace {

// Working on the unsigned pattern makes right shifts fill with zeros and keeps a negative word
// from spreading its sign into wider values.
uint16_t Pattern(int16_t n) { return static_cast<uint16_t>(n); }
int16_t FromPattern(uint32_t bits) { return static_cast<int16_t>(static_cast<uint16_t>(bits & 0xFFFF)); }

}  // namespace

// ---------------------------------------------------------------- bytes and words

int16_t LoByte(int16_t n) { return static_cast<int16_t>(Pattern(n) & 0xFF); }
// Through the pattern, -1 gives 255; a shift of the signed value would give -1.
int16_t HiByte(int16_t n) { return static_cast<int16_t>(Pattern(n) >> 8); }
// The result is signed again: for 12348000h the low word is -32768 and the high word 4660.
int16_t LoWord(int32_t v) { return FromPattern(static_cast<uint32_t>(v)); }
int16_t HiWord(int32_t v) { return FromPattern(static_cast<uint32_t>(v) >> 16); }
// The word is read as unsigned, so -1 becomes 65535.
int32_t WordToLong(int16_t n) { return static_cast<int32_t>(Pattern(n)); }

void SetWord(int16_t& w, int16_t hi, int16_t lo) {
    // Only the low byte of each argument counts: 12h and 34h make 1234h.
    w = FromPattern(((Pattern(hi) & 0xFFu) << 8) | (Pattern(lo) & 0xFFu));
}

void SetLong(int32_t& v, int16_t hiWord, int16_t loWord) {
    // Without Pattern, a negative low word would overwrite the high word with ones. High 1 and low
    // -1 give 1FFFFh.
    v = static_cast<int32_t>((static_cast<uint32_t>(Pattern(hiWord)) << 16) | Pattern(loWord));
}

void ShiftLeft(int16_t& v, int16_t count) {
    // More than 15 places leave no bit of a word; a count of zero or less leaves the value alone.
    if (count > 15) v = 0;
    else if (count > 0) v = FromPattern(static_cast<uint32_t>(Pattern(v)) << count);
}

void ShiftRight(int16_t& v, int16_t count) {
    // Zeros enter from the left, so -32768 shifted by 15 is 1, not -1.
    if (count > 15) v = 0;
    else if (count > 0) v = FromPattern(static_cast<uint32_t>(Pattern(v)) >> count);
}

int16_t GetBits(int16_t value, int16_t& firstBit, int16_t& lastBit) {
    // The bits may come in either order. Both are references, so the caller's variables are
    // swapped too.
    if (firstBit > lastBit) std::swap(firstBit, lastBit);
    int16_t shifted = value;
    ShiftRight(shifted, firstBit);
    // A field of 32 bits or more keeps every bit of the sign-extended copy.
    const int width = static_cast<int>(lastBit) - static_cast<int>(firstBit) + 1;
    // For value B4h and bits 2 to 5, the shift gives 45, the width 4 and the mask 15, so the
    // result is 13.
    const int64_t mask = width >= 32 ? -1 : (int64_t{1} << width) - 1;
    return LoWord(static_cast<int32_t>(static_cast<int64_t>(shifted) & mask));
}

// ---------------------------------------------------------------- far memory

int16_t ReadFarByte(int16_t segment, int16_t offset) {
    return platform::PeekByte(Pattern(segment), Pattern(offset));
}

int16_t ReadFarWord(int16_t segment, int32_t offset) {
    // Offsets wrap at 64 KB: a word at FFFFh takes its high byte from offset 0 of the same
    // segment.
    const auto at = static_cast<uint16_t>(offset);
    uint32_t lo = platform::PeekByte(Pattern(segment), at);
    uint32_t hi = platform::PeekByte(Pattern(segment), static_cast<uint16_t>(at + 1));
    return FromPattern(lo | (hi << 8));
}

int32_t ReadFarLong(int16_t segment, int32_t offset) {
    const auto at = static_cast<uint16_t>(offset);
    uint32_t v = 0;
    // The lowest address holds the lowest byte, so reading runs from the top down: bytes 78h 56h
    // 34h 12h become 12345678h.
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | platform::PeekByte(Pattern(segment), static_cast<uint16_t>(at + k));
    return static_cast<int32_t>(v);
}

// ---------------------------------------------------------------- formatting

std::string FormatThousands(const std::string& digits) {
    // This drops the leading blank that NumberText puts before a number; a text of blanks alone
    // gives an empty result.
    size_t start = digits.find_first_not_of(' ');
    std::string text = start == std::string::npos ? "" : digits.substr(start);
    // A sign is no digit: "-123" must not become "-,123".
    const size_t first = !text.empty() && text[0] == '-' ? 1 : 0;
    std::string result;
    size_t k = 0;
    for (size_t i = text.size(); i-- > 0;) {
        result.insert(result.begin(), text[i]);
        ++k;
        // Groups are counted from the right, and the index test prevents a comma before the first
        // digit: "-123456" becomes "-123,456".
        if (k % 3 == 0 && i > first) result.insert(result.begin(), ',');
    }
    return result;
}

std::string HexByte(int16_t n) {
    char text[3];
    // LoByte limits the value to two digits, which with the closing zero fill the buffer exactly;
    // -1 gives "FF".
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(LoByte(n)));
    return text;
}

std::string HexWord(int32_t v) {
    char text[5];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(Pattern(LoWord(v))));
    return text;
}

std::string BinaryText(int16_t n) {
    // As an unsigned value in a long, a negative word can be compared with the powers: -32768
    // gives a 1 and fifteen zeros.
    int32_t rest = WordToLong(n);
    std::string text;
    for (int32_t power = 1 << 15; power >= 1; power >>= 1) {
        if (rest >= power) {
            text += '1';
            rest -= power;
        } else {
            text += '0';
        }
    }
    return text;
}

int16_t BinaryValue(const std::string& text) {
    // Only the low 16 bits of the sum are returned, so positions beyond the
    // sixteenth from the right cannot change the result.
    uint32_t sum = 0;
    const size_t length = text.size();
    for (size_t i = length; i >= 1; --i) {
        size_t power = length - i;
        // Any character but '1' counts as 0. "101" gives 5, and sixteen ones give -1.
        if (text[i - 1] == '1' && power < 16) sum += 1u << power;
    }
    return FromPattern(sum);
}

namespace {
// The blank that the language puts before a number that is not negative.
std::string SignBlank(bool negative, const std::string& digits) {
    // The digits of a negative number already begin with "-", which takes the place of the blank.
    std::string text = negative ? "" : " ";
    text += digits;
    return text;
}
}  // namespace

std::string NumberText(int64_t n) { return SignBlank(n < 0, std::to_string(n)); }

std::string NumberText(double n) {
    // Whole numbers go through the integer form, so they show neither a fraction nor an exponent:
    // 3.0 gives " 3". The limit keeps the conversion within range.
    if (std::nearbyint(n) == n && std::fabs(n) < 1e15) return NumberText(static_cast<int64_t>(n));
    char text[32];
    // Seven significant digits: one third comes out as " .3333333" once the zero and the sign
    // place are handled.
    std::snprintf(text, sizeof text, "%.7G", n);
    std::string s = text;
    // The language writes fractions without the leading zero: .5, -.25
    if (s.rfind("0.", 0) == 0) s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0) s.erase(1, 1);
    return SignBlank(n < 0, s);
}

// ---------------------------------------------------------------- lists and texts

void AppendToArray(TextList& list, const std::string& item) {
    const int32_t lb = list.LBound(), ub = list.UBound();
    // Bounds 0 to 0 mean an empty list, so the first item sets them to 1 to 1 and replaces the
    // unused element.
    if (lb == 0 && ub == 0) {
        list.Redim(1, 1);
        list(1) = item;
        return;
    }
    list.RedimPreserve(lb, ub + 1);
    list(ub + 1) = item;
}

int16_t FindLast(const std::string& text, const std::string& part) {
    // The search runs from the right and counts from 1: "abc" in "abcabc" gives 4. An empty text
    // gives 0.
    for (size_t i = text.size(); i >= 1; --i)
        if (text.compare(i - 1, part.size(), part) == 0 && i - 1 + part.size() <= text.size())
            return static_cast<int16_t>(i);
    return 0;
}

std::string NextToken(const std::string& text, const std::string& delimiters) {
    // The scan lives in the module state, so there is one at a time: a text that is not empty
    // starts a new one and drops the old, an empty text goes on with it.
    auto& t = General().token;
    if (!text.empty()) {
        t.text = text;
        t.length = static_cast<int32_t>(std::min<size_t>(text.size(), 32767));
        t.position = 1;
    } else if (t.text.empty()) {
        return "";
    }
    int32_t count = 0;
    while (t.position + count <= t.length) {
        char c = t.text[static_cast<size_t>(t.position + count - 1)];
        // Delimiters before a token are skipped, the first one after it ends it. So " ab,c" with
        // blank and comma gives "ab", then "c", and repeated delimiters yield no empty tokens.
        if (delimiters.find(c) != std::string::npos) {
            if (count > 0) break;
            ++t.position;
        } else {
            ++count;
        }
    }
    // At the end of the text the position is one past the last character and the count 0, so the
    // token is empty.
    std::string token = t.text.substr(static_cast<size_t>(t.position - 1), static_cast<size_t>(count));
    t.position += count;
    return token;
}

void TabsToSpaces(std::string& text, int16_t tabWidth) {
    // There are no tab stops without a positive width; the text stays.
    if (tabWidth < 1) return;
    std::string out;
    for (char c : text) {
        // The column comes from the output, because earlier tabs have already widened it. With
        // width 8, a tab after "ab" adds 6 blanks, and one on a stop adds 8.
        if (c == '\t') out.append(static_cast<size_t>(tabWidth - static_cast<int>(out.size() % tabWidth)), ' ');
        else out += c;
    }
    text = std::move(out);
}

void SpacesToTabs(std::string& text, int16_t tabWidth) {
    if (tabWidth < 1) return;
    // Tabs are expanded first, so that the index in the text equals the column.
    TabsToSpaces(text, tabWidth);
    std::string out;
    size_t held = 0;
    for (size_t i = 1; i <= text.size(); ++i) {
        char c = text[i - 1];
        if (c == ' ') {
            if (i % static_cast<size_t>(tabWidth) == 0 && held >= 1) {
                out += '\t';
                held = 0;
            } else {
                ++held;
            }
        } else {
            // Blanks still held go back before the next character: with width 4, "a b" stays as it
            // is.
            out.append(held, ' ');
            held = 0;
            out += c;
        }
    }
    text = std::move(out);
}

}  // namespace general
