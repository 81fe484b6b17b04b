// An array with its own lower and upper bound, as the system's text lists
// and message lines have them. Bounds 0 to 0 (one element) is the empty list.
// An index outside the bounds is the runtime error "Subscript out of range".
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace general {

template <typename T>
class BoundedArray {
public:
    BoundedArray() : items_(1) {}
    BoundedArray(int32_t lower, int32_t upper) { Redim(lower, upper); }

    int32_t LBound() const { return lower_; }
    int32_t UBound() const { return upper_; }

    // New bounds; every element starts empty.
    void Redim(int32_t lower, int32_t upper) {
        lower_ = lower;
        upper_ = upper < lower ? lower : upper;
        items_.assign(static_cast<size_t>(upper_ - lower_ + 1), T{});
    }
    // New bounds; elements inside both the old and the new bounds are kept.
    void RedimPreserve(int32_t lower, int32_t upper) {
        BoundedArray next(lower, upper);
        for (int32_t i = std::max(lower_, next.lower_); i <= std::min(upper_, next.upper_); ++i)
            next.items_[static_cast<size_t>(i - next.lower_)] = std::move(items_[static_cast<size_t>(i - lower_)]);
        *this = std::move(next);
    }

    T& operator()(int32_t i) { return items_[Slot(i)]; }
    const T& operator()(int32_t i) const { return items_[Slot(i)]; }

private:
    size_t Slot(int32_t i) const {
        if (i < lower_ || i > upper_)
            platform::FatalError("Subscript out of range", "GENERAL", "array index " + std::to_string(i));
        return static_cast<size_t>(i - lower_);
    }

    int32_t lower_ = 0, upper_ = 0;
    std::vector<T> items_;
};

using TextList = BoundedArray<std::string>;

}  // namespace general
