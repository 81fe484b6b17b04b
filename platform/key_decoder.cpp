// Terminal bytes to BIOS keystrokes: xterm and its modifier parameters, rxvt,
// the Linux console and tmux; SGR and legacy mouse reports; UTF-8 characters
// back to code page 437.
#include "platform/key_decoder.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Turns a stream of terminal bytes into key and mouse events. Feed appends to a buffer and decodes
// as far as the bytes leave no doubt; an unfinished tail stays there until more bytes complete it
// or Flush forces a decision. At an ESC the registered sequences are tried first, then control and
// keypad sequences, then Alt with a character; other bytes are plain characters or UTF-8. Named
// keys get their codes from one table through KeystrokeFor. The mouse queue at the end is
// separate: it turns reports into pointer states that are taken one at a time.
constexpr char cEsc = 0x1B;
// Counted from the ESC. The limit keeps a sequence without a final byte from holding back the
// input that follows it.
constexpr size_t cLongestSequence = 48;   // anything longer is noise

// Scan and character codes of a key in its four states: plain, Shift, Ctrl,
// Alt. ch E0h marks a grey key; the plain BIOS services turn it into 00h.
struct KeyRow {
    uint8_t scan[4];
    uint8_t ch[4];
    // Bit 0 is plain, bit 1 Shift, bit 2 Ctrl and bit 3 Alt, the order of the two arrays. 0b1100
    // marks the Ctrl and Alt strokes.
    uint8_t enhancedOnly;   // bit per state
};

// KeystrokeFor indexes this table with the value of NamedKey, so the rows must stay in the order
// of that enumeration.
constexpr KeyRow cKeyRows[] = {
    /* Up    */ {{0x48, 0x48, 0x8D, 0x98}, {0xE0, 0xE0, 0xE0, 0}, 0b1100},
    /* Down  */ {{0x50, 0x50, 0x91, 0xA0}, {0xE0, 0xE0, 0xE0, 0}, 0b1100},
    /* Left  */ {{0x4B, 0x4B, 0x73, 0x9B}, {0xE0, 0xE0, 0xE0, 0}, 0b1000},
    /* Right */ {{0x4D, 0x4D, 0x74, 0x9D}, {0xE0, 0xE0, 0xE0, 0}, 0b1000},
    /* Home  */ {{0x47, 0x47, 0x77, 0x97}, {0xE0, 0xE0, 0xE0, 0}, 0b1000},
    /* End   */ {{0x4F, 0x4F, 0x75, 0x9F}, {0xE0, 0xE0, 0xE0, 0}, 0b1000},
    /* PgUp  */ {{0x49, 0x49, 0x84, 0x99}, {0xE0, 0xE0, 0xE0, 0}, 0b1000},
    /* PgDn  */ {{0x51, 0x51, 0x76, 0xA1}, {0xE0, 0xE0, 0xE0, 0}, 0b1000},
    /* Ins   */ {{0x52, 0x52, 0x92, 0xA2}, {0xE0, 0xE0, 0xE0, 0}, 0b1100},
    /* Del   */ {{0x53, 0x53, 0x93, 0xA3}, {0xE0, 0xE0, 0xE0, 0}, 0b1100},
    /* F1    */ {{0x3B, 0x54, 0x5E, 0x68}, {0, 0, 0, 0}, 0},
    /* F2    */ {{0x3C, 0x55, 0x5F, 0x69}, {0, 0, 0, 0}, 0},
    /* F3    */ {{0x3D, 0x56, 0x60, 0x6A}, {0, 0, 0, 0}, 0},
    /* F4    */ {{0x3E, 0x57, 0x61, 0x6B}, {0, 0, 0, 0}, 0},
    /* F5    */ {{0x3F, 0x58, 0x62, 0x6C}, {0, 0, 0, 0}, 0},
    /* F6    */ {{0x40, 0x59, 0x63, 0x6D}, {0, 0, 0, 0}, 0},
    /* F7    */ {{0x41, 0x5A, 0x64, 0x6E}, {0, 0, 0, 0}, 0},
    /* F8    */ {{0x42, 0x5B, 0x65, 0x6F}, {0, 0, 0, 0}, 0},
    /* F9    */ {{0x43, 0x5C, 0x66, 0x70}, {0, 0, 0, 0}, 0},
    /* F10   */ {{0x44, 0x5D, 0x67, 0x71}, {0, 0, 0, 0}, 0},
    /* F11   */ {{0x85, 0x87, 0x89, 0x8B}, {0, 0, 0, 0}, 0b1111},
    /* F12   */ {{0x86, 0x88, 0x8A, 0x8C}, {0, 0, 0, 0}, 0b1111},
    /* Center*/ {{0x4C, 0x4C, 0x8F, 0x4C}, {0, 0, 0, 0}, 0b1111},
};

// Scan codes of Alt plus a character that is neither a letter nor a digit.
struct AltPunct { char c; uint8_t scan; bool enhancedOnly; };
// The terminal sends a character and not a key, so both characters of a key are listed with the
// same scan code, as '-' and '_' with 82h.
constexpr AltPunct cAltPunct[] = {
    {'-', 0x82, false}, {'=', 0x83, false}, {'_', 0x82, false}, {'+', 0x83, false},
    {'[', 0x1A, true},  {']', 0x1B, true},  {'{', 0x1A, true},  {'}', 0x1B, true},
    {';', 0x27, true},  {':', 0x27, true},  {'\'', 0x28, true}, {'"', 0x28, true},
    {'`', 0x29, true},  {'~', 0x29, true},  {'\\', 0x2B, true}, {'|', 0x2B, true},
    {',', 0x33, true},  {'<', 0x33, true},  {'.', 0x34, true},  {'>', 0x34, true},
    {'/', 0x35, true},  {'?', 0x35, true},
};

KeyStroke Stroke(uint8_t scan, uint8_t ch, bool enhancedOnly = false) {
    return KeyStroke{scan, ch, enhancedOnly};
}

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
int ModifiersOf(int parameter) {
    // A parameter of 0 or 1 means no modifier. For 6 the bits are 5, which gives Shift and Ctrl.
    if (parameter < 2) return 0;
    int bits = parameter - 1;
    int mods = 0;
    if (bits & 1) mods |= cModShift;
    // Meta counts as Alt, since the keystroke table has no state of its own for it.
    if (bits & (2 | 8)) mods |= cModAlt;
    if (bits & 4) mods |= cModCtrl;
    return mods;
}

// Keystroke of a typed character (no modifier beyond what the byte says).
bool CharStroke(uint8_t byte, KeyStroke& key) {
    // These bytes must be handled before the Ctrl+letter range below, because 08h, 09h, 0Ah and
    // 0Dh lie inside it and would come out as Ctrl+H, I, J and M.
    switch (byte) {
        case 0x00: key = Stroke(0x03, 0x00); return true;        // Ctrl+2, Ctrl+Space
        case 0x08: case 0x7F: key = Stroke(0x0E, 0x08); return true;   // Backspace
        case 0x09: key = Stroke(0x0F, 0x09); return true;
        case 0x0A: key = Stroke(0x1C, 0x0A); return true;        // Ctrl+Enter
        case 0x0D: key = Stroke(0x1C, 0x0D); return true;
        case 0x1B: key = Stroke(0x01, 0x1B); return true;
        case 0x1C: key = Stroke(0x2B, 0x1C); return true;        // Ctrl+Backslash
        case 0x1D: key = Stroke(0x1B, 0x1D); return true;        // Ctrl+]
        case 0x1E: key = Stroke(0x07, 0x1E); return true;        // Ctrl+6
        case 0x1F: key = Stroke(0x0C, 0x1F); return true;        // Ctrl+-
        default: break;
    }
    // The scan code is that of the letter and the character code stays the control byte: 03h looks
    // up 'c' and keeps 03h.
    if (byte >= 0x01 && byte <= 0x1A) {                          // Ctrl+letter
        KeyStroke letter;
        KeyForChar(static_cast<char>('a' + byte - 1), letter);
        key = Stroke(letter.scan, byte);
        return true;
    }
    if (byte >= 0x20 && byte < 0x7F) return KeyForChar(static_cast<char>(byte), key);
    return false;
}

// Alt plus a typed character; false when the keyboard has no such key.
bool AltStroke(uint8_t byte, KeyStroke& key) {
    // Alt strokes carry character code 0, so a program tells them apart by scan code; the blank is
    // the exception and keeps 20h.
    switch (byte) {
        case 0x0D: key = Stroke(0x1C, 0, true); return true;
        case 0x08: case 0x7F: key = Stroke(0x0E, 0, true); return true;
        case 0x09: key = Stroke(0xA5, 0, true); return true;
        case 0x1B: key = Stroke(0x01, 0, true); return true;
        case ' ': key = Stroke(0x39, 0x20); return true;
        default: break;
    }
    // The digits follow the key row, where 0 comes last: '1' gives 78h and '0' gives 81h.
    if (byte >= '0' && byte <= '9') {
        int i = byte == '0' ? 9 : byte - '1';
        key = Stroke(static_cast<uint8_t>(0x78 + i), 0);
        return true;
    }
    // Setting bit 20h folds capitals to small letters, so Alt+A and Alt+a give the same stroke.
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')) {
        KeyStroke letter;
        KeyForChar(static_cast<char>(byte | 0x20), letter);
        key = Stroke(letter.scan, 0);
        return true;
    }
    for (const AltPunct& p : cAltPunct)
        if (p.c == static_cast<char>(byte)) {
            key = Stroke(p.scan, 0, p.enhancedOnly);
            return true;
        }
    // A character such as '!' has no row, and the caller then reports Esc and the character
    // separately.
    return false;
}

// The code page 437 code of a Unicode character, 0 when it has none.
uint8_t Cp437Of(uint32_t codePoint) {
    // The table is built once, on first use, by decoding the UTF-8 text of each code, so the two
    // directions of the conversion cannot drift apart.
    static std::vector<std::pair<uint32_t, uint8_t>> table = [] {
        std::vector<std::pair<uint32_t, uint8_t>> t;
        for (int code = 1; code < 256; ++code) {
            const auto* s = reinterpret_cast<const unsigned char*>(Cp437ToUtf8(static_cast<uint8_t>(code)));
            uint32_t cp = 0;
            size_t n = std::strlen(reinterpret_cast<const char*>(s));
            // The byte count selects the formula: C3h A9h has two bytes and gives 3 * 64 + 29h =
            // E9h.
            if (n == 1) cp = s[0];
            else if (n == 2) cp = ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
            else if (n == 3) cp = ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
            // ASCII is left out because Decode handles bytes below 80h through CharStroke and does
            // not look them up here.
            if (cp >= 0x80) t.emplace_back(cp, static_cast<uint8_t>(code));
        }
        std::sort(t.begin(), t.end());
        return t;
    }();
    // Codes start at 1, so a pair with code 0 sorts before each entry of that code point, and the
    // search lands on its lowest code.
    auto it = std::lower_bound(table.begin(), table.end(), std::make_pair(codePoint, uint8_t{0}));
    return it != table.end() && it->first == codePoint ? it->second : 0;
}

// Parsed parameters of a control sequence.
struct Params {
    // -1 stands for a parameter left empty; At then gives the caller's default, as it does for one
    // beyond count.
    int value[4] = {-1, -1, -1, -1};
    int count = 0;
    int At(int i, int otherwise) const { return i < count && value[i] >= 0 ? value[i] : otherwise; }
};

// Splits at ';': "1;5" gives 1 and 5, ";5" gives an empty first value and 5. An empty text still
// counts as one empty parameter.
Params ParseParams(std::string_view text) {
    Params p;
    int current = -1;
    bool sub = false;   // after ':' the sub-parameters are skipped
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // The cap keeps a long run of digits from overflowing int: at most 99999 * 10 + 9 is
            // formed before it is cut back.
            if (!sub) current = std::min((current < 0 ? 0 : current * 10) + (c - '0'), 99999);
        } else if (c == ';') {
            // Parameters after the fourth are dropped, but parsing goes on to the end of the text.
            if (p.count < 4) p.value[p.count++] = current;
            current = -1;
            sub = false;
        } else if (c == ':') {
            sub = true;
        }
    }
    // The last parameter has no ';' behind it and is stored here.
    if (p.count < 4) p.value[p.count++] = current;
    return p;
}

// Done also covers sequences that are consumed without an event. Incomplete means that the buffer
// ended before the final byte; next is then not set and must not be used.
enum class Outcome { Done, Incomplete };

struct Cursor {
    const std::string& text;
    size_t at;
};

void EmitKey(std::vector<TerminalEvent>& out, const KeyStroke& key) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::Key;
    e.key = key;
    out.push_back(e);
}

void EmitNamed(std::vector<TerminalEvent>& out, NamedKey key, int mods) {
    EmitKey(out, KeystrokeFor(key, mods));
}

void EmitMouse(std::vector<TerminalEvent>& out, const MouseReport& report) {
    TerminalEvent e;
    e.kind = TerminalEvent::Kind::Mouse;
    e.mouse = report;
    out.push_back(e);
}

// Serves both introducers, so ESC [ A and ESC O A both give Up. On false the key is left unset.
bool CursorFinal(char f, NamedKey& key) {
    switch (f) {
        case 'A': key = NamedKey::Up; return true;
        case 'B': key = NamedKey::Down; return true;
        case 'C': key = NamedKey::Right; return true;
        case 'D': key = NamedKey::Left; return true;
        case 'H': key = NamedKey::Home; return true;
        case 'F': key = NamedKey::End; return true;
        case 'E': case 'G': key = NamedKey::Center; return true;
        case 'P': key = NamedKey::F1; return true;
        case 'Q': key = NamedKey::F2; return true;
        case 'R': key = NamedKey::F3; return true;
        case 'S': key = NamedKey::F4; return true;
        default: return false;
    }
}

// Home and End have two numbers each because terminals differ. The numbering has gaps at 16 and
// 22, so F5 to F12 cannot be computed from it.
bool TildeKey(int number, NamedKey& key) {
    switch (number) {
        case 1: case 7: key = NamedKey::Home; return true;
        case 2: key = NamedKey::Ins; return true;
        case 3: key = NamedKey::Del; return true;
        case 4: case 8: key = NamedKey::End; return true;
        case 5: key = NamedKey::PgUp; return true;
        case 6: key = NamedKey::PgDn; return true;
        case 11: key = NamedKey::F1; return true;
        case 12: key = NamedKey::F2; return true;
        case 13: key = NamedKey::F3; return true;
        case 14: key = NamedKey::F4; return true;
        case 15: key = NamedKey::F5; return true;
        case 17: key = NamedKey::F6; return true;
        case 18: key = NamedKey::F7; return true;
        case 19: key = NamedKey::F8; return true;
        case 20: key = NamedKey::F9; return true;
        case 21: key = NamedKey::F10; return true;
        case 23: key = NamedKey::F11; return true;
        case 24: key = NamedKey::F12; return true;
        default: return false;
    }
}

// Adds Alt to a decoded key (ESC before a whole sequence, as rxvt sends it).
void AddAlt(std::vector<TerminalEvent>& events, size_t from) {
    for (size_t i = from; i < events.size(); ++i) {
        TerminalEvent& e = events[i];
        // Mouse events pass through unchanged.
        if (e.kind != TerminalEvent::Kind::Key) continue;
        static const NamedKey cAll[] = {
            NamedKey::Up, NamedKey::Down, NamedKey::Left, NamedKey::Right, NamedKey::Home,
            NamedKey::End, NamedKey::PgUp, NamedKey::PgDn, NamedKey::Ins, NamedKey::Del,
            NamedKey::F1, NamedKey::F2, NamedKey::F3, NamedKey::F4, NamedKey::F5, NamedKey::F6,
            NamedKey::F7, NamedKey::F8, NamedKey::F9, NamedKey::F10, NamedKey::F11, NamedKey::F12};
        // Finds the named key by its plain stroke. Shift+Up has the same codes as Up and so also
        // becomes Alt+Up; Ctrl+Up differs and stays as it is. Center is not listed, and its Alt
        // stroke equals its plain one.
        for (NamedKey k : cAll) {
            KeyStroke plain = KeystrokeFor(k, 0);
            // Both codes must match, because a keypad digit shares its scan code with a cursor
            // key: 48h is Up with E0h but the digit 8 with '8'.
            if (plain.scan == e.key.scan && plain.ch == e.key.ch) {
                e.key = KeystrokeFor(k, cModAlt);
                break;
            }
        }
    }
}

// Control sequence after "ESC [": parameters, then one final byte.
Outcome DecodeCsi(const std::string& b, size_t start, size_t& next, std::vector<TerminalEvent>& out) {
    // The index start is the byte after "ESC [". On Done, next is the first byte that the caller
    // has still to read.
    size_t i = start;
    if (i >= b.size()) return Outcome::Incomplete;
    // Linux console F1..F5: ESC [ [ A..E
    if (b[i] == '[') {
        if (i + 1 >= b.size()) return Outcome::Incomplete;
        char f = b[i + 1];
        next = i + 2;
        // The sum relies on F1 to F5 being consecutive in NamedKey. Another final byte is consumed
        // without an event.
        if (f >= 'A' && f <= 'E') EmitNamed(out, static_cast<NamedKey>(static_cast<int>(NamedKey::F1) + (f - 'A')), 0);
        return Outcome::Done;
    }
    // Legacy mouse report: ESC [ M and three bytes.
    if (b[i] == 'M') {
        if (i + 3 >= b.size()) return Outcome::Incomplete;
        // The button code and both coordinates are sent with 32 added, so a blank and "!!" mean
        // code 0 at column 1, row 1.
        int code = static_cast<uint8_t>(b[i + 1]) - 32;
        MouseReport r;
        r.col = static_cast<uint8_t>(b[i + 2]) - 32;
        r.row = static_cast<uint8_t>(b[i + 3]) - 32;
        next = i + 4;
        if (r.col < 1 || r.row < 1) return Outcome::Done;   // out of the encodable range
        // The wheel bit is tested before the motion bit and the release value, because wheel codes
        // use the low two bits for the direction.
        if (code & 64) {
            r.action = MouseReport::Action::Wheel;
            r.button = code & 3;
        } else if (code & 32) {
            r.action = MouseReport::Action::Motion;
            // Low bits of 3 in a motion report mean that no button is held.
            r.button = (code & 3) == 3 ? -1 : code & 3;
        } else if ((code & 3) == 3) {
            // This form does not say which button was let go, so the button is not set here.
            r.action = MouseReport::Action::Release;
        } else {
            r.action = MouseReport::Action::Press;
            r.button = code & 3;
        }
        EmitMouse(out, r);
        return Outcome::Done;
    }
    bool sgrMouse = b[i] == '<';
    // A private mark is stepped over so that the sequence is read to its end; it is then discarded
    // below.
    bool privateMark = b[i] == '?' || b[i] == '>' || b[i] == '=';
    if (sgrMouse || privateMark) ++i;
    size_t paramsStart = i;
    while (i < b.size() && ((b[i] >= '0' && b[i] <= '9') || b[i] == ';' || b[i] == ':')) ++i;
    // The loop after this stops at '$' although it is an intermediate by its value, because rxvt
    // ends Shift sequences with it, as in ESC [ 2 $.
    size_t paramsEnd = i;
    while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F && b[i] != '$') ++i;   // intermediates
    if (i >= b.size()) return Outcome::Incomplete;
    char f = b[i];
    next = i + 1;
    // A control byte here, such as a new ESC, cuts the sequence short. Leaving it unread lets the
    // sequence that it starts be decoded.
    if (!(f == '$' || (f >= 0x40 && f <= 0x7E))) {
        next = i;   // not a sequence after all: the byte is read as it is
        return Outcome::Done;
    }
    Params p = ParseParams(std::string_view(b).substr(paramsStart, paramsEnd - paramsStart));
    if (sgrMouse) {
        // Other final bytes after '<' are consumed without an event.
        if (f != 'M' && f != 'm') return Outcome::Done;
        int code = p.At(0, 0);
        MouseReport r;
        // "0;10;5" is button code 0 at column 10, row 5. A missing coordinate counts as 1.
        r.col = p.At(1, 1);
        r.row = p.At(2, 1);
        r.button = code & 3;
        // Here the final byte tells a release ('m') from a press ('M'), so the code still names
        // the button that was let go.
        if (code & 64) r.action = MouseReport::Action::Wheel;
        else if (f == 'm') r.action = MouseReport::Action::Release;
        else if (code & 32) r.action = MouseReport::Action::Motion;
        else r.action = MouseReport::Action::Press;
        if (r.button == 3) r.button = -1;
        if (code & 128) return Outcome::Done;   // buttons beyond the third
        EmitMouse(out, r);
        return Outcome::Done;
    }
    // The index next - 1 is that of the final byte; parameters that end earlier mean that
    // intermediates stood between.
    if (privateMark || paramsEnd != next - 1) return Outcome::Done;   // replies we never asked for
    NamedKey key;
    if (f == 'Z') {
        EmitKey(out, Stroke(0x0F, 0x00));   // Shift+Tab
        return Outcome::Done;
    }
    if (CursorFinal(f, key)) {
        // The modifier is the second parameter: ESC [ 1 ; 5 A is Ctrl+Up, and ESC [ A takes the
        // default 1, no modifier.
        EmitNamed(out, key, ModifiersOf(p.At(1, 1)));
        return Outcome::Done;
    }
    if (f >= 'a' && f <= 'd') {   // rxvt: Shift+arrow
        // The order follows the letters a to d, in which right comes before left, unlike the rows
        // of cKeyRows.
        static const NamedKey cArrows[] = {NamedKey::Up, NamedKey::Down, NamedKey::Right, NamedKey::Left};
        EmitNamed(out, cArrows[f - 'a'], cModShift);
        return Outcome::Done;
    }
    if ((f == '~' || f == '^' || f == '$' || f == '@') && TildeKey(p.At(0, 0), key)) {
        // With '~' the modifier is a parameter, so ESC [ 5 ; 3 ~ is Alt+PgUp; the other final
        // bytes are the modifier themselves, so ESC [ 5 ^ is Ctrl+PgUp.
        int mods = f == '~' ? ModifiersOf(p.At(1, 1))
                   : f == '^' ? cModCtrl
                   : f == '$' ? cModShift
                              : cModCtrl | cModShift;
        EmitNamed(out, key, mods);
    }
    // An unknown but well-formed sequence is swallowed whole, so that its bytes do not show up as
    // typed characters.
    return Outcome::Done;
}

// "ESC O" and one final byte, maybe after a modifier digit.
Outcome DecodeSs3(const std::string& b, size_t start, size_t& next, std::vector<TerminalEvent>& out) {
    size_t i = start;
    int mods = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9') {
        // The digit has the meaning of the xterm parameter: ESC O 5 P is Ctrl+F1. If several
        // digits come, the last one counts.
        mods = ModifiersOf(b[i] - '0');
        ++i;
    }
    if (i >= b.size()) return Outcome::Incomplete;
    char f = b[i];
    next = i + 1;
    NamedKey key;
    if (CursorFinal(f, key)) {
        EmitNamed(out, key, mods);
        return Outcome::Done;
    }
    if (f >= 'a' && f <= 'd') {   // rxvt: Ctrl+arrow
        static const NamedKey cArrows[] = {NamedKey::Up, NamedKey::Down, NamedKey::Right, NamedKey::Left};
        EmitNamed(out, cArrows[f - 'a'], cModCtrl);
        return Outcome::Done;
    }
    // The keypad in application mode.
    static const uint8_t cDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    // The letters p to y are the digits 0 to 9, each with the scan code of its keypad key: 'w' is
    // 7 and gives 47h with '7'. Other printable bytes without a case are swallowed.
    switch (f) {
        case 'M': EmitKey(out, Stroke(0xE0, 0x0D)); break;
        case 'j': EmitKey(out, Stroke(0x37, '*')); break;
        case 'k': EmitKey(out, Stroke(0x4E, '+')); break;
        case 'm': EmitKey(out, Stroke(0x4A, '-')); break;
        case 'n': EmitKey(out, Stroke(0x53, '.')); break;
        case 'o': EmitKey(out, Stroke(0xE0, '/')); break;
        case 'X': EmitKey(out, Stroke(0x0D, '=')); break;
        default:
            if (f >= 'p' && f <= 'y') EmitKey(out, Stroke(cDigitScan[f - 'p'], static_cast<uint8_t>('0' + (f - 'p'))));
            else if (f < 0x20 || f == 0x7F) next = i;   // not a sequence: read the byte as it is
            break;
    }
    return Outcome::Done;
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
size_t Utf8Length(uint8_t lead) {
    // C0h and C1h could only start overlong forms, and bytes above F4h lie beyond Unicode; they
    // and the continuation bytes give 0.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

KeyStroke KeystrokeFor(NamedKey key, int modifiers) {
    const KeyRow& row = cKeyRows[static_cast<int>(key)];
    // One state is chosen, Alt before Ctrl before Shift, so Ctrl+Shift+Up gives the stroke of
    // Ctrl+Up.
    int state = modifiers & cModAlt ? 3 : modifiers & cModCtrl ? 2 : modifiers & cModShift ? 1 : 0;
    return Stroke(row.scan[state], row.ch[state], (row.enhancedOnly >> state) & 1);
}

// Registers a sequence that Decode tries before its own rules. The first registration of a
// sequence wins, and later duplicates are ignored.
void KeyDecoder::AddSequence(const std::string& sequence, const KeyStroke& key) {
    if (sequence.size() < 2 || sequence[0] != cEsc) return;   // only escape sequences are ambiguous
    for (auto& e : extra_)
        if (e.first == sequence) return;
    extra_.emplace_back(sequence, key);
}

// A sequence or a UTF-8 character may be split over several calls; the unread tail of the last
// call is joined with the new bytes here.
void KeyDecoder::Feed(std::string_view bytes, std::vector<TerminalEvent>& out) {
    buffer_.append(bytes);
    Decode(false, out);
}

// Needed to get a lone Esc out, since its byte could also start a sequence. In this mode nothing
// is held back, so the buffer is empty afterwards.
void KeyDecoder::Flush(std::vector<TerminalEvent>& out) { Decode(true, out); }

// The index i marks the first byte not yet consumed. Leaving the outer loop early keeps the bytes
// from there on for the next call, which may happen only when final is false.
void KeyDecoder::Decode(bool final, std::vector<TerminalEvent>& out) {
    const std::string& b = buffer_;
    size_t i = 0;
    while (i < b.size()) {
        auto byte = static_cast<uint8_t>(b[i]);
        if (byte == static_cast<uint8_t>(cEsc)) {
            // The terminal's own sequences first.
            bool waiting = false, matched = false;
            for (const auto& [seq, key] : extra_) {
                size_t have = b.size() - i;
                if (have >= seq.size() && b.compare(i, seq.size(), seq) == 0) {
                    EmitKey(out, key);
                    i += seq.size();
                    matched = true;
                    break;
                }
                // The buffer ends inside a registered sequence, so the next bytes may still
                // complete it.
                if (have < seq.size() && seq.compare(0, have, b, i, have) == 0) waiting = true;
            }
            if (matched) continue;
            if (i + 1 >= b.size()) {
                if (!final) break;
                EmitKey(out, Stroke(0x01, 0x1B));   // a lone Esc
                ++i;
                continue;
            }
            char second = b[i + 1];
            size_t next = i + 2;
            Outcome outcome = Outcome::Done;
            // The decoders write to a list of their own, so events reach the caller only once the
            // whole sequence has been read.
            if (second == '[' || second == 'O') {
                std::vector<TerminalEvent> events;
                outcome = second == '[' ? DecodeCsi(b, i + 2, next, events) : DecodeSs3(b, i + 2, next, events);
                // While a registered sequence may still match, the limit does not apply. Otherwise
                // the ESC and the byte after it are skipped, and the rest is read as ordinary
                // input.
                if (outcome == Outcome::Incomplete && !waiting && b.size() - i > cLongestSequence) {
                    i += 2;   // noise: skip it
                    continue;
                }
                if (outcome == Outcome::Incomplete) {
                    if (!final) break;
                    if (b.size() - i == 2) {
                        // Nothing followed: Alt+[ or Alt+O.
                        KeyStroke key;
                        AltStroke(static_cast<uint8_t>(second), key);
                        EmitKey(out, key);
                    }
                    i = b.size();   // a cut-off sequence is dropped
                    continue;
                }
                out.insert(out.end(), events.begin(), events.end());
                i = next;
                continue;
            }
            // The two bytes may begin a registered sequence, so Alt with this character must not
            // be reported yet.
            if (waiting && !final) break;
            if (second == cEsc) {
                // ESC before a whole sequence is Alt with that key (rxvt);
                // two ESC alone are two Esc keys.
                if (i + 2 >= b.size()) {
                    // The third byte decides between Alt with a sequence and a separate Esc.
                    if (!final) break;
                    EmitKey(out, Stroke(0x01, 0x1B));
                    ++i;
                    continue;
                }
                char third = b[i + 2];
                if (third == '[' || third == 'O') {
                    std::vector<TerminalEvent> events;
                    size_t after = i + 3;
                    outcome = third == '[' ? DecodeCsi(b, i + 3, after, events) : DecodeSs3(b, i + 3, after, events);
                    if (outcome == Outcome::Incomplete) {
                        // Once the input is final or the limit is passed, the whole buffered rest
                        // is dropped.
                        if (!final && b.size() - i <= cLongestSequence) break;
                        i = b.size();
                        continue;
                    }
                    AddAlt(events, 0);
                    out.insert(out.end(), events.begin(), events.end());
                    i = after;
                    continue;
                }
                // Only the first ESC is consumed; the second is read again as a possible start of
                // its own, so ESC ESC x gives Esc and then Alt+x.
                EmitKey(out, Stroke(0x01, 0x1B));
                ++i;
                continue;
            }
            KeyStroke key;
            if (AltStroke(static_cast<uint8_t>(second), key)) {
                EmitKey(out, key);
                i = next;
            } else {
                // Consuming the ESC alone leaves the second byte for the next round: ESC ! gives
                // Esc and '!'. This also covers a UTF-8 character after ESC.
                EmitKey(out, Stroke(0x01, 0x1B));   // no Alt form: Esc, then the key itself
                ++i;
            }
            continue;
        }
        if (byte < 0x80) {
            KeyStroke key;
            if (CharStroke(byte, key)) EmitKey(out, key);
            ++i;
            continue;
        }
        size_t length = Utf8Length(byte);
        if (length == 0) {
            ++i;   // not the start of a character
            continue;
        }
        // The character is cut off by the end of the buffer. It is worth waiting for only while
        // the bytes present are continuation bytes; otherwise the lead byte is skipped.
        if (i + length > b.size()) {
            bool plausible = true;
            for (size_t k = i + 1; k < b.size(); ++k)
                if ((static_cast<uint8_t>(b[k]) & 0xC0) != 0x80) plausible = false;
            if (plausible && !final) break;
            ++i;
            continue;
        }
        // The mask removes the length marker from the lead byte, and each following byte then adds
        // six bits.
        uint32_t cp = byte & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            auto c = static_cast<uint8_t>(b[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only the lead byte is given up, so a good character behind it survives: C3h 41h still
        // types 'A'.
        if (!valid) {
            ++i;
            continue;
        }
        // The scan code is 0, as no key is known for such a character. One without a place in code
        // page 437 is dropped.
        if (uint8_t code = Cp437Of(cp)) EmitKey(out, Stroke(0, code));
        i += length;
    }
    buffer_.erase(0, i);
}

// ---------------------------------------------------------------- mouse queue

void MouseQueue::Report(const MouseReport& report) {
    if (report.action == MouseReport::Action::Wheel) return;
    // The new report builds on the newest known state, queued or already taken, because a report
    // tells only what changed.
    const MouseSample& last = queue_.empty() ? current_ : queue_.back();
    MouseSample s = last;
    // Cells become pixels of 8 by 8, limited to 640 by 200: column 80 gives 632, and column 100 of
    // a wider terminal gives 639.
    s.x = std::clamp((report.col - 1) * 8, 0, 639);
    s.y = std::clamp((report.row - 1) * 8, 0, 199);
    // Button 0 maps to bit 1 and button 2 to bit 2; another button maps to no bit and changes only
    // the position.
    int bit = report.button == 0 ? 1 : report.button == 2 ? 2 : 0;
    switch (report.action) {
        case MouseReport::Action::Press: s.buttons |= bit; break;
        // A release that names no button clears them all.
        case MouseReport::Action::Release: s.buttons = report.button < 0 ? 0 : s.buttons & ~bit; break;
        default: break;
    }
    if (s == last) return;
    // Motion merges into a queued state that is itself only motion, so a
    // drag does not fill the queue, but a press keeps the cell it began on.
    if (!queue_.empty() && s.buttons == last.buttons) {
        // With a press at x 0 and a motion to x 8 queued, a motion to x 16 replaces the one to 8,
        // since both have the buttons of the state before. If only the press is queued, the state
        // before it has other buttons, and the motion is appended.
        const MouseSample& before = queue_.size() >= 2 ? queue_[queue_.size() - 2] : current_;
        if (before.buttons == last.buttons) {
            queue_.back() = s;
            return;
        }
    }
    // When the queue is full, the states in between are lost, but the last entry still has the
    // current position and buttons.
    if (queue_.size() >= cLimit) {
        queue_.back() = s;   // a flood: keep the newest state
        return;
    }
    queue_.push_back(s);
}

bool MouseQueue::Take(MouseSample& sample) {
    // A taken state stays in force until held_ has reached 2 again, so a quick press and release
    // are not taken back to back.
    if (queue_.empty() || held_ < 2) return false;
    // The taken state becomes the base for later reports once the queue is empty.
    current_ = queue_.front();
    queue_.pop_front();
    held_ = 0;
    sample = current_;
    return true;
}

}  // namespace platform
