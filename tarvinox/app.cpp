// The main dialog and the device information window.
#include "tarvinox/app.h"

#include <string>

#include "dialog/controls.h"
#include "dialog/window.h"
#include "general/environment.h"
#include "tarvinox/detect.h"
#include "tarvinox/report.h"

namespace tarvinox {
namespace {

const char* const cStatusText = "Scanning devices...";
constexpr int16_t cStatusRow = 15;
constexpr int16_t cStatusCol = 33;

// Another system sharing the channels may disturb the probes; say so once,
// then carry on whatever the answer.
void ShowWindowsWarning() {
    dialog::WindowSpec win;
    win.fore = 15;
    win.back = 4;
    win.titleBar = -1;
    general::TextList msg(1, 3);
    msg(1) = "This program should be run under";
    msg(2) = "MS-DOS or Windows 9x MS-DOS mode";
    msg(3) = "";
    dialog::MessageBox(win, dialog::cMbOk, 1, "Tarvinox ", msg);
}

}  // namespace

// Shows a finished report until Close is pressed. The caller builds the report first; position is
// used here only for the title.
void ShowDeviceInfo(const general::TextList& report, int16_t& position) {
    dialog::WindowSpec win;
    win.rows = 19;
    win.cols = 70;
    win.titleBar = -1;
    dialog::OpenWindow(win, DeviceInfoTitle(position));

    dialog::ListBox lst;
    lst.row = 6;
    lst.col = 11;
    lst.rows = 14;
    lst.cols = 60;
    lst.hideSelection = -1;
    dialog::CommandButton close;
    close.row = 21;
    close.col = 35;
    close.isDefault = -1;
    close.cancel = -1;

    // The controls are run again on each pass with their state kept in lst and close, so these are
    // set up once, outside the loop.
    do {
        dialog::CpListBox(lst, report);
        dialog::CpCommandButton(close, "   Close   ");
    } while (!close.pressed);

    dialog::CloseWindow();
}

// Runs the main window: each pass runs the four controls, then acts on the buttons' pressed flags.
void MainDialog() {
    dialog::OpenDesktop(7, 1, "");
    if (general::WindowsRunning()) ShowWindowsWarning();

    dialog::WindowSpec win;
    win.rows = 12;
    win.cols = 70;
    win.titleBar = -1;
    dialog::OpenWindow(win, "Tarvinox");

    dialog::ListBox lst;
    lst.row = 9;
    lst.col = 10;
    lst.rows = 6;
    lst.cols = 62;
    lst.dblClickEnter = -1;
    dialog::CommandButton viewInfo;
    viewInfo.row = 17;
    viewInfo.col = 18;
    viewInfo.isDefault = -1;
    dialog::CommandButton rescan;
    rescan.row = 17;
    rescan.col = 36;
    dialog::CommandButton close;
    close.row = 17;
    close.col = 51;
    close.cancel = -1;

    // Bounds 1 to 4 match the device positions, so a selected list item serves directly as the
    // device index below.
    general::TextList summary(1, 4);
    general::TextList report;
    // The first pass scans before the user can do anything.
    rescan.pressed = -1;

    for (;;) {
        dialog::CpListBox(lst, summary);
        dialog::CpCommandButton(viewInfo, "  &View Info  ");
        dialog::CpCommandButton(rescan, "  &Rescan  ");
        dialog::CpCommandButton(close, "   Close   ");

        if (rescan.pressed) {
            // Written before the scan because ScanDevices must return before the loop goes on.
            dialog::PrintText(cStatusRow, cStatusCol, cStatusText);
            ScanDevices(summary);
            // 19 blanks cover exactly the 19 characters of cStatusText; change both together.
            dialog::PrintText(cStatusRow, cStatusCol, std::string(19, ' '));
            lst.refresh = -1;
            // Item 0 means no selection. The first scan thus selects item 1, while a later rescan
            // keeps the user's choice.
            if (lst.selectedItem == 0) lst.selectedItem = 1;
        }
        if (viewInfo.pressed) {
            int16_t position = lst.selectedItem;
            // The range test comes first because it guards the index into sDevicePresent. For an
            // absent device the button does nothing.
            if (position >= 1 && position <= 4 && Detection().sDevicePresent[position]) {
                // report outlives the pass and is reused, so it is cut back before each build.
                report.Redim(0, 0);
                BuildIdentifyReport(report, position);
                ShowDeviceInfo(report, position);
            }
        }
        // Tested last, so a scan or view requested in the same pass is finished first.
        if (close.pressed) break;
    }

    // Two closes match the two opens above, OpenWindow and OpenDesktop; ShowDeviceInfo closes its
    // own window.
    dialog::CloseWindow();
    dialog::CloseWindow();
}

}  // namespace tarvinox
