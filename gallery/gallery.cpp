// The gallery window: a label before a text box, three check boxes, an
// option group that chooses a message-box style, a drop-down list, a list
// box, a progress box driven by a button, and the buttons. A status line
// shows what the controls hold.
#include "gallery/gallery.h"

#include <cstdint>
#include <string>

#include "dialog/controls.h"
#include "dialog/window.h"
#include "general/bounded_array.h"
#include "general/helpers.h"

namespace gallery {
namespace {

// Shows the dialog controls at work in one window, driven by a single polling loop. Every pass
// calls each control routine once, then acts on the buttons that report a press, and finally
// compares the status text with what is on screen. The control structures are locals that live as
// long as the loop, because they carry each control's state from one pass to the next. The texts
// and lists are held here and handed to the routines on each call.
general::TextList Items(std::initializer_list<const char*> items) {
    general::TextList list;
    for (const char* item : items) general::AppendToArray(list, item);
    return list;
}

// The two arrays run in parallel: an option's index picks both its name and its message-box style,
// so they must keep the same order and length as the option array below.
const char* const cStyleNames[] = {"OK", "OK Cancel", "Retry Cancel", "Yes No", "Yes No Cancel"};
const int16_t cStyles[] = {dialog::cMbOk, dialog::cMbOkCancel, dialog::cMbRetryCancel, dialog::cMbYesNo,
                           dialog::cMbYesNoCancel};

constexpr size_t cStatusWidth = 40;   // columns 6 to 45, left of the list box

// Cuts or pads to exactly the given width, so a shorter status wipes out a longer one. Fit("ab",
// 4) gives "ab" and two spaces; after the cut the subtraction cannot go below zero.
std::string Fit(const std::string& text, size_t width) {
    std::string s = text.substr(0, width);
    s.append(width - s.size(), ' ');
    return s;
}

}  // namespace

void Gallery() {
    dialog::OpenDesktop(7, 1, "");

    dialog::WindowSpec win;
    // Rows 2 to 23 and columns 3 to 78. The control positions below are screen positions too, not
    // offsets inside the window.
    win.row = 2;
    win.col = 3;
    win.rows = 22;
    win.cols = 76;
    win.border = 2;
    win.titleBar = -1;
    dialog::OpenWindow(win, "Tarvinox control gallery");

    general::TextList fruit = Items({"Apple", "Banana", "Blueberry", "Cherry", "Date", "Elderberry", "Fig",
                                     "Grape", "Honeydew", "Kiwi", "Lemon", "Mango"});
    general::TextList colours = Items({"Black", "Blue", "Green", "Cyan", "Red", "Magenta", "Brown", "White",
                                       "Grey", "Bright blue", "Bright green", "Bright cyan", "Bright red",
                                       "Bright magenta", "Yellow", "High white"});

    dialog::Label nameLabel{};
    nameLabel.row = 4, nameLabel.col = 6;
    // The empty braces matter: an index of 0 is how the text box knows that its first call must
    // register and paint it.
    dialog::TextBox name{};
    // Enter moves to the next control here; without enterMovesOn the text box would leave the key
    // for the default button.
    name.row = 4, name.col = 13, name.cols = 30, name.enterMovesOn = -1;
    std::string nameText = "Tarvinox";

    dialog::CheckBox bold{}, italic{}, underline{};
    bold.row = italic.row = underline.row = 6;
    bold.col = 6, italic.col = 18, underline.col = 32;
    bold.value = -1;

    dialog::Label styleLabel{};
    styleLabel.row = 8, styleLabel.col = 6;
    dialog::OptionButton style[5]{};
    // Five options in rows 9 to 13, sharing one group number.
    for (int16_t i = 0; i < 5; ++i) {
        style[i].row = static_cast<int16_t>(9 + i);
        style[i].col = 8;
        style[i].group = 1;
    }
    // One option starts chosen, in agreement with the fallback index used for the message box.
    style[0].value = -1;

    dialog::Label fruitLabel{};
    fruitLabel.row = 4, fruitLabel.col = 47;
    dialog::DropDownListBox fruitBox{};
    fruitBox.row = 4, fruitBox.col = 55, fruitBox.rows = 8, fruitBox.cols = 20, fruitBox.letterSearch = -1;

    dialog::Label colourLabel{};
    colourLabel.row = 13, colourLabel.col = 47;
    dialog::ListBox colourList{};
    colourList.row = 14, colourList.col = 47, colourList.rows = 7, colourList.cols = 28;
    colourList.selectedItem = 2;

    dialog::CommandButton message{}, progress{}, quit{};
    message.row = progress.row = quit.row = 21;
    message.col = 6, progress.col = 21, quit.col = 37;
    message.isDefault = -1;
    quit.cancel = -1;

    int16_t percent = 0;
    int16_t answer = 0;
    std::string shownStatus;
    bool firstPass = true;

    // The text box handles at most one polled event per call, so it responds only as long as this
    // loop keeps coming round.
    for (;;) {
        dialog::CpLabel(nameLabel, "&Name:");
        dialog::CpTextBox(name, nameText);
        dialog::CpCheckBox(bold, "&Bold");
        dialog::CpCheckBox(italic, "&Italic");
        dialog::CpCheckBox(underline, "&Underline");
        dialog::CpLabel(styleLabel, "Message st&yle:");
        // Builds captions from "&1 OK" to "&5 Yes No Cancel", so the number follows the &.
        for (int16_t i = 0; i < 5; ++i)
            dialog::CpOptionButton(style[i], std::string("&") + std::to_string(i + 1) + " " + cStyleNames[i]);
        dialog::CpLabel(fruitLabel, "&Fruit:");
        dialog::CpDropDownListBox(fruitBox, fruit);
        dialog::CpLabel(colourLabel, "&Colours:");
        dialog::CpListBox(colourList, colours);
        dialog::CpCommandButton(message, "  &Message  ");
        dialog::CpCommandButton(progress, "  &Progress  ");
        dialog::CpCommandButton(quit, "   E&xit   ");

        // The empty progress box is drawn once, after the controls have had their first call;
        // later it changes only on a press.
        if (firstPass) {
            dialog::ProgressBox(15, 6, 36, 0);
            firstPass = false;
        }
        // Tested before the other buttons, so leaving skips their actions and the status update.
        if (quit.pressed) break;
        if (progress.pressed) {
            // each press adds a tenth; past the end a new box starts
            if (percent >= 100) {
                // Ten presses reach 100, and the eleventh starts again at 0.
                percent = 0;
                dialog::ProgressBox(15, 6, 36, 0);
            } else {
                percent = static_cast<int16_t>(percent + 10);
                dialog::ProgressBox(15, 6, 36, percent);
            }
        }
        if (message.pressed) {
            // Starting from 0 keeps the index valid even if no option reports being set.
            int16_t chosen = 0;
            for (int16_t i = 0; i < 5; ++i)
                if (style[i].value) chosen = i;
            general::TextList lines;
            general::AppendToArray(lines, std::string("This is the ") + cStyleNames[chosen] + " message box.");
            general::AppendToArray(lines, "Name: " + nameText);
            dialog::WindowSpec box;
            box.border = 1;
            box.titleBar = -1;
            answer = dialog::MessageBox(box, cStyles[chosen], 1, "Message", lines);
        }

        // the status lines: what the controls hold, and the last answer
        std::string fonts = std::string(bold.value ? " bold" : "") + (italic.value ? " italic" : "") +
                            (underline.value ? " underline" : "");
        // A colour selection of 0 counts as none and gives an empty name instead of indexing the
        // list.
        std::string lines[3] = {
            "Name: " + nameText,
            "Fonts:" + (fonts.empty() ? std::string(" none") : fonts) + "  Answer: " + std::to_string(answer),
            "Fruit: " + fruit(fruitBox.selectedItem) +
                " Colour: " + (colourList.selectedItem ? colours(colourList.selectedItem) : std::string()),
        };
        std::string shown;
        // Pads each line in place and joins the results. As every line is exactly 40 long, the
        // joined 120 characters differ whenever one of the lines does.
        for (std::string& line : lines) shown += (line = Fit(line, cStatusWidth));
        // Printing only on a change spares the screen a repaint in every pass. The first pass
        // always prints, since shownStatus starts empty.
        if (shown != shownStatus) {
            // Rows 18 to 20, just above the buttons in row 21.
            for (int16_t i = 0; i < 3; ++i) dialog::PrintText(static_cast<int16_t>(18 + i), 6, lines[i]);
            shownStatus = shown;
        }
    }

    // Two closes for two levels: the gallery window first, then the desktop opened at the start.
    dialog::CloseWindow();
    dialog::CloseWindow();
}

}  // namespace gallery
