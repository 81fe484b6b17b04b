// Far addresses of texts: the program's data segment as the BIOS sees it.
//
// A text's characters live in host memory, not in the 1 MiB image, so the
// data segment is a table: each registered text gets a range of offsets,
// and the BIOS services turn segment:offset and a length back into the
// text's bytes through ResolveFar. A range that is not wholly inside one
// registered text resolves to nothing, so a transfer can never reach beyond
// the characters a caller handed over.
#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>

#include "platform/machine.h"

namespace platform {

namespace {
constexpr uint16_t cDataSegment = 0x3000;
constexpr uint32_t cFirstOffset = 0x0010;     // offset 0 is never handed out
constexpr uint32_t cSegmentEnd = 0x10000;
constexpr uint32_t cGuard = 16;               // unused bytes after each text
}  // namespace

struct FarMemoryState {
    struct Entry {
        std::string* text;
        uint32_t offset;
        uint32_t room;    // characters the range holds
        uint32_t span;    // room plus guard, rounded to 16
    };
    std::map<uint32_t, Entry> byOffset;
    std::unordered_map<std::string*, uint32_t> byText;
    uint32_t cursor = cFirstOffset;   // next free offset of the ring
};

namespace {

FarMemoryState& State() {
    Machine& m = CurrentMachine();
    if (!m.farMemory) m.farMemory = std::make_shared<FarMemoryState>();
    return *m.farMemory;
}

void Forget(FarMemoryState& s, std::map<uint32_t, FarMemoryState::Entry>::iterator it) {
    s.byText.erase(it->second.text);
    s.byOffset.erase(it);
}

}  // namespace

uint16_t DataSegment() { return cDataSegment; }

uint16_t TextOffset(std::string& text, int16_t& error) {
    error = 0;
    FarMemoryState& s = State();
    if (auto known = s.byText.find(&text); known != s.byText.end()) {
        auto it = s.byOffset.find(known->second);
        if (text.size() <= it->second.room) return static_cast<uint16_t>(it->second.offset);
        Forget(s, it);   // it grew: it needs a larger range
    }
    const uint32_t room = text.empty() ? 1 : static_cast<uint32_t>(std::min<size_t>(text.size(), cSegmentEnd));
    const uint32_t span = (room + cGuard + 15) / 16 * 16;
    if (text.size() > cSegmentEnd - cFirstOffset - cGuard || span > cSegmentEnd - cFirstOffset) {
        error = 14;   // Out of string space
        return 0;
    }
    if (s.cursor + span > cSegmentEnd) s.cursor = cFirstOffset;
    // Give up every older range that the new one overlaps.
    const uint32_t first = s.cursor, last = s.cursor + span;
    auto it = s.byOffset.lower_bound(first);
    if (it != s.byOffset.begin()) {
        auto before = std::prev(it);
        if (before->second.offset + before->second.span > first) it = before;
    }
    while (it != s.byOffset.end() && it->second.offset < last) {
        auto next = std::next(it);
        Forget(s, it);
        it = next;
    }
    s.byOffset[first] = {&text, first, room, span};
    s.byText[&text] = first;
    s.cursor = last;
    return static_cast<uint16_t>(first);
}

int32_t FreeMemory(int16_t kind, int16_t& error) {
    error = 0;
    if (kind != -4 || CurrentMachine().config.farTexts) {
        error = 5;   // Illegal function call
        return 0;
    }
    uint32_t used = 0;
    for (const auto& [offset, entry] : State().byOffset) used += entry.span;
    return static_cast<int32_t>(cSegmentEnd - cFirstOffset - used);
}

uint8_t* ResolveFar(uint16_t segment, uint16_t offset, uint32_t length) {
    if (segment != cDataSegment) return nullptr;
    FarMemoryState& s = State();
    auto it = s.byOffset.upper_bound(offset);
    if (it == s.byOffset.begin()) return nullptr;
    --it;
    const FarMemoryState::Entry& e = it->second;
    const uint64_t start = offset - e.offset;
    const uint64_t held = std::min<uint64_t>(e.room, e.text->size());
    if (start + length > held || start >= e.room) return nullptr;
    if (length == 0 && start >= held) return nullptr;
    return reinterpret_cast<uint8_t*>(e.text->data()) + start;
}

}  // namespace platform
