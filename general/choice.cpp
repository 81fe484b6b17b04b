// Console-style input at the text cursor: Choice and EditLine.
#include "general/choice.h"

#include "general/assertion.h"
#include "general/keyboard.h"
#include "platform/platform.h"

namespace general {

namespace {

// The language's upper case: only the letters a to z change.
std::string UpperCase(std::string text) {
    // The text is a copy, so the caller's string is untouched. Digits, signs and accented letters
    // fall outside the range and stay as they are.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

void WaitForKey(std::string& keyText, int16_t& keyCode) {
    // GetKey does not wait: it reports code 0 when no key is pending, so this loop polls until a
    // real key arrives.
    do {
        GetKey(keyText, keyCode);
    } while (keyCode == 0);
}

void HideCursor() {
    // The shape is reset before hiding, so that the 0 to 7 shape set during input does not stay
    // behind for the next user of the cursor.
    platform::SetCursorShape(7, 8);
    platform::SetCursorVisible(false);
}

}  // namespace

int16_t Choice(const std::string& prompt, std::string& keys, int16_t defaultAnswer) {
    // The size is compared as a signed number. In an unsigned comparison a negative default would
    // look huge and be logged here, instead of reaching the check below.
    if (defaultAnswer > static_cast<int64_t>(keys.size()))
        FailAssertion("GENERAL", "Choice", "default > LEN(keys$)");
    // A negative position is what the language's MID$ refuses.
    if (defaultAnswer < 0) RaiseError(5, "GENERAL");
    // Both sides of the later search are upper-cased, which makes the choice independent of case.
    keys = UpperCase(keys);
    std::string answer;
    // Positions count from 1: with keys "KEYS", a default of 2 shows "E". With 0 the answer stays
    // empty.
    if (defaultAnswer != 0) answer = keys.substr(static_cast<size_t>(defaultAnswer - 1), 1);

    std::string line = prompt + " [";
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0) line += "/";
        line += keys[i];
    }
    line += "]: ";
    platform::PrintText(line);
    // The position is taken after the prompt but before the answer, so that a typed key later
    // overwrites the default shown there.
    const int row = platform::CursorRow(), col = platform::CursorCol();
    platform::PrintText(answer);
    if (defaultAnswer != 0) {
        platform::Locate(row, col);        // onto the default answer
        platform::SetCursorShape(0, 7);
    } else {
        platform::SetCursorShape(7, 8);
    }
    platform::SetCursorVisible(true);

    int16_t result = 0;
    for (;;) {
        std::string keyText;
        int16_t keyCode = 0;
        WaitForKey(keyText, keyCode);
        // These two codes are tested before the search, so a blank in keys can never be chosen by
        // typing it. Without a default the result is 0.
        if (keyCode == 13 || keyCode == 32) {
            result = defaultAnswer;
            break;
        }
        // The first match counts when keys holds a letter twice. For "KEYS", typing y finds index
        // 2 and returns 3.
        const size_t at = keys.find(UpperCase(keyText));
        if (at != std::string::npos) {
            platform::PrintText(keyText);
            result = static_cast<int16_t>(at + 1);
            break;
        }
        platform::Tone(100, 1);   // one clock tick
    }
    HideCursor();
    return result;
}

void EditLine(const std::string& prompt, std::string& text) {
    platform::PrintLineBreak();
    platform::PrintText(prompt);
    int16_t start = static_cast<int16_t>(platform::CursorCol());
    // At column 80 the width below would be 0, so the input moves to the start of the next line.
    if (start >= 80) {
        platform::PrintLineBreak();
        start = 1;
    }
    const int row = platform::CursorRow();
    // One column fewer than the field has, which leaves room for the cursor after the last
    // character: start 11 gives 69 characters in columns 11 to 80.
    const int16_t width = static_cast<int16_t>(80 - start), lastCol = 80;
    // Editing works on a copy; the caller's text is replaced only when the loop ends.
    std::string edit = text;
    int32_t first = 1;        // index of the first visible character
    int16_t col = start;      // cursor column
    bool insert = true;

    // At the last column the cursor stays put and the text scrolls by one instead. Nothing stops
    // at the end of the text, so the cursor may stand beyond it.
    auto moveRight = [&] {
        if (col < lastCol) ++col;
        else ++first;
    };

    for (bool done = false; !done;) {
        platform::SetCursorVisible(false);
        platform::Locate(row, start);
        // The test keeps substr within the text, since scrolling can take `first` past its end.
        std::string visible = first <= static_cast<int32_t>(edit.size())
                                  ? edit.substr(static_cast<size_t>(first - 1), static_cast<size_t>(width))
                                  : std::string();
        // Blanks fill the whole field, width + 1 columns, and so wipe characters left over from a
        // longer text.
        platform::PrintText(visible + std::string(static_cast<size_t>(lastCol - start + 1) - visible.size(), ' '));
        platform::Locate(row, col);
        if (insert) platform::SetCursorShape(7, 8);
        else platform::SetCursorShape(0, 7);
        platform::SetCursorVisible(true);

        std::string keyText;
        int16_t keyCode = 0;
        WaitForKey(keyText, keyCode);
        // With start 11, col 15 and first 3, the cursor is on character 7.
        const int32_t position = first + col - start;   // 1-based index into the text
        const int32_t length = static_cast<int32_t>(edit.size());
        switch (keyCode) {
            case 13: done = true; break;
            case 27:
                if (edit.empty()) {
                    done = true;
                } else {
                    edit.clear();
                    col = start;
                    first = 1;
                }
                break;
            case 8:
                if (col == start && first == 1) break;
                // The character left of the cursor goes. Further beyond the end there is none, and
                // only the cursor moves.
                if (position - 1 <= length) edit.erase(static_cast<size_t>(position - 2), 1);
                if (col > start) --col;
                else if (first > 1) --first;
                break;
            case 339:
                if (position <= length) edit.erase(static_cast<size_t>(position - 1), 1);
                break;
            case 327:
                col = start;
                first = 1;
                break;
            case 335:
                // The view is placed so that the cursor follows the last character: for start 11
                // and length 100, first becomes 32 and the position 32 + 80 - 11 = 101.
                if (length > width) {
                    col = lastCol;
                    first = length - width + 1;
                } else {
                    // The whole text fits: show it from its start, so that
                    // the cursor lands right after its last character.
                    col = static_cast<int16_t>(start + length);
                    first = 1;
                }
                break;
            case 331:
                if (col > start) --col;
                else if (first > 1) --first;
                break;
            case 333: moveRight(); break;
            case 338: insert = !insert; break;
            default:
                if (keyCode >= 32 && keyCode <= 255) {
                    // Typing beyond the end first fills the gap: with length 3 and position 6, two
                    // blanks are added.
                    if (position > length + 1) edit.append(static_cast<size_t>(position - 1 - length), ' ');
                    const char c = static_cast<char>(keyCode);
                    // The size is read afresh because the padding may have changed it. At the end
                    // there is nothing to overwrite, so the character is inserted in either mode.
                    if (insert || position > static_cast<int32_t>(edit.size())) edit.insert(static_cast<size_t>(position - 1), 1, c);
                    else edit[static_cast<size_t>(position - 1)] = c;
                    moveRight();
                }
                break;
        }
    }
    text = edit;
    HideCursor();
}

}  // namespace general
