// Word, byte and bit helpers, far memory readers, number and text formatting,
// the growing text list and small text utilities.
#pragma once

#include <cstdint>
#include <string>

#include "general/bounded_array.h"

namespace general {

int16_t LoByte(int16_t n);
int16_t HiByte(int16_t n);
int16_t LoWord(int32_t v);
int16_t HiWord(int32_t v);
int32_t WordToLong(int16_t n);
void SetWord(int16_t& w, int16_t hi, int16_t lo);
void SetLong(int32_t& v, int16_t hiWord, int16_t loWord);
void ShiftLeft(int16_t& v, int16_t count);
void ShiftRight(int16_t& v, int16_t count);
int16_t GetBits(int16_t value, int16_t& firstBit, int16_t& lastBit);

int16_t ReadFarByte(int16_t segment, int16_t offset);
int16_t ReadFarWord(int16_t segment, int32_t offset);
int32_t ReadFarLong(int16_t segment, int32_t offset);

std::string FormatThousands(const std::string& digits);
std::string HexByte(int16_t n);
std::string HexWord(int32_t v);
std::string BinaryText(int16_t n);
int16_t BinaryValue(const std::string& text);

void AppendToArray(TextList& list, const std::string& item);
int16_t FindLast(const std::string& text, const std::string& part);
std::string NextToken(const std::string& text, const std::string& delimiters);
void TabsToSpaces(std::string& text, int16_t tabWidth);
void SpacesToTabs(std::string& text, int16_t tabWidth);

// The decimal text of a number as the language prints it: a leading blank
// when it is not negative, "-" when it is.
std::string NumberText(int64_t n);
std::string NumberText(double n);

}  // namespace general
