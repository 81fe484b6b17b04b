// Reads what tmux shows (capture-pane -e -p -N of an 80x25 pane) and prints
// it as the headless console prints a page: 25 rows of characters, a blank
// line, 25 rows of attribute bytes in hex, a blank line. The colours the
// terminal was given (16, 256 or RGB colours, bold and blink for the bright
// halves) are turned back into the nearest VGA colour, independently of
// how the front end chose them, so a diff against the headless page shows
// any cell the terminal got wrong. A cell with the terminal's default
// colour shows as "--", one with an RGB colour that is no VGA colour as "??".
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int cRows = 25, cCols = 80;

constexpr uint32_t cVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// SGR colour numbers (red first) to VGA colours (blue first).
constexpr int cFromAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int NearestVga(uint32_t rgb) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 16; ++i) {
        long d = 0;
        for (int shift : {16, 8, 0}) {
            long delta = static_cast<long>((rgb >> shift) & 0xFF) - static_cast<long>((cVga[i] >> shift) & 0xFF);
            d += delta * delta;
        }
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

// The usual RGB of an entry of the 256-colour palette.
uint32_t PaletteRgb(int index) {
    if (index < 16) return cVga[(index & 8) | cFromAnsi[index & 7]];
    if (index >= 232) {
        uint32_t v = static_cast<uint32_t>(8 + 10 * (index - 232));
        return v << 16 | v << 8 | v;
    }
    static const uint32_t cLevels[6] = {0, 95, 135, 175, 215, 255};
    int i = index - 16;
    return cLevels[i / 36] << 16 | cLevels[i / 6 % 6] << 8 | cLevels[i % 6];
}

struct Style {
    int fore = -1, back = -1;   // VGA colours; -1 the terminal's default, -2 none of them
    bool bold = false, blink = false, reverse = false;
};

// Applies the parameters of one SGR sequence.
void ApplySgr(const std::vector<int>& p, Style& s) {
    for (size_t i = 0; i < p.size(); ++i) {
        int v = p[i];
        if (v == 0) s = Style{};
        else if (v == 1) s.bold = true;
        else if (v == 5) s.blink = true;
        else if (v == 7) s.reverse = true;
        else if (v == 22) s.bold = false;
        else if (v == 25) s.blink = false;
        else if (v == 27) s.reverse = false;
        else if (v >= 30 && v <= 37) s.fore = cFromAnsi[v - 30];
        else if (v >= 40 && v <= 47) s.back = cFromAnsi[v - 40];
        else if (v >= 90 && v <= 97) s.fore = 8 + cFromAnsi[v - 90];
        else if (v >= 100 && v <= 107) s.back = 8 + cFromAnsi[v - 100];
        else if (v == 39) s.fore = -1;
        else if (v == 49) s.back = -1;
        else if ((v == 38 || v == 48) && i + 1 < p.size()) {
            int colour = -1;
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                colour = NearestVga(PaletteRgb(p[i + 2] & 255));
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                // RGB colours must be the VGA's own.
                auto rgb = static_cast<uint32_t>((p[i + 2] & 255) << 16 | (p[i + 3] & 255) << 8 | (p[i + 4] & 255));
                colour = NearestVga(rgb);
                if (cVga[colour] != rgb) colour = -2;
                i += 4;
            }
            (v == 38 ? s.fore : s.back) = colour;
        }
    }
}

std::string Attribute(const Style& s) {
    int fore = s.fore, back = s.back;
    if (s.reverse) std::swap(fore, back);
    if (fore == -2 || back == -2) return "??";
    if (fore < 0 || back < 0) return "--";
    if (s.bold) fore |= 8;    // bold carries the bright text colours
    if (s.blink) back |= 8;   // and blink the bright backgrounds
    char text[3];
    std::snprintf(text, sizeof text, "%02X", back << 4 | fore);
    return text;
}

size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

int main() {
    std::vector<std::string> text, attrs;
    Style style;
    std::string line;
    while (static_cast<int>(text.size()) < cRows && std::getline(std::cin, line)) {
        std::string chars, attr;
        int cells = 0;
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                size_t end = line.find('m', i);
                if (end == std::string::npos) break;
                std::vector<int> params{0};
                for (size_t k = i + 2; k < end; ++k) {
                    if (line[k] == ';' || line[k] == ':') params.push_back(0);
                    else params.back() = params.back() * 10 + (line[k] - '0');
                }
                ApplySgr(params, style);
                i = end + 1;
                continue;
            }
            size_t n = Utf8Length(static_cast<unsigned char>(line[i]));
            chars += line.substr(i, n);
            attr += Attribute(style);
            ++cells;
            i += n;
        }
        for (; cells < cCols; ++cells) {
            chars += ' ';
            attr += Attribute(style);
        }
        text.push_back(chars);
        attrs.push_back(attr);
    }
    while (static_cast<int>(text.size()) < cRows) {
        text.emplace_back(cCols, ' ');
        attrs.emplace_back(2 * cCols, '-');
    }
    for (const std::string& t : text) std::cout << t << '\n';
    std::cout << '\n';
    for (const std::string& a : attrs) std::cout << a << '\n';
    std::cout << '\n';
    return 0;
}
