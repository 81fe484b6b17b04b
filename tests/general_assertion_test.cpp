// The assertion failure log "errorlog.bas" and the fatal end that follows a
// violated precondition.
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "general/assertion.h"
#include "platform/machine.h"
#include "tests/support/fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunUntilEnd;
using testing_support::ScreenRow;

// Binary mode keeps CR and LF as separate characters, so the comparisons see the exact bytes. A
// file that cannot be opened gives an empty text, the same as an empty file.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An existing file is truncated first. The temporary stream closes at the end of the statement, so
// the content is written out before the caller goes on.
void WriteAll(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class AssertionLog : public testing_support::MachineTest {
protected:
    // The tests name the log by a relative path, so it lands in this directory. Each test has its
    // own fixture object and starts without a log.
    testing_support::TempCurrentDir dir;
};

TEST_F(AssertionLog, ThreeLinesEndedByCrLfAndNothingOnTheScreen) {
    const std::string before = platform::SnapshotText();
    general::ReportAssertion("MOUSE", "HideMouseCursorIf", "row < 1");
    EXPECT_EQ(ReadAll("errorlog.bas"), "' MOUSE\r\n' HideMouseCursorIf\r\n' row < 1\r\n");
    EXPECT_EQ(platform::SnapshotText(), before);
}

TEST_F(AssertionLog, EmptyTextsGiveTheApostropheAndBlankAlone) {
    general::ReportAssertion("", "", "");
    EXPECT_EQ(ReadAll("errorlog.bas"), "' \r\n' \r\n' \r\n");
}

TEST_F(AssertionLog, AnEarlierLogIsReplacedNotExtended) {
    // The old log has 529 bytes and the new one 40, so writing over the start without truncating
    // would leave a tail that the comparison catches.
    WriteAll("errorlog.bas", std::string(500, 'x') + "\r\nold log of an earlier run\r\n");
    general::ReportAssertion("DIALOG", "OpenWindow", "win.rows < 1");
    EXPECT_EQ(ReadAll("errorlog.bas"), "' DIALOG\r\n' OpenWindow\r\n' win.rows < 1\r\n");
    // A second report within the same run also starts the file anew.
    general::ReportAssertion("GENERAL", "Choice", "default > LEN(keys$)");
    EXPECT_EQ(ReadAll("errorlog.bas"), "' GENERAL\r\n' Choice\r\n' default > LEN(keys$)\r\n");
}

TEST_F(AssertionLog, NewLogHasOrdinaryPermissions) {
    // The mask is fixed so that the result does not depend on the caller's environment: 0666
    // without 022 is 0644. It is put back before the checks because a failed ASSERT leaves the
    // test at once.
    const mode_t mask = ::umask(022);
    general::ReportAssertion("MOUSE", "SetMousePosition", "col < 1 OR col > 80");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat("errorlog.bas", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // 07777 drops the file type but keeps the set-id and sticky bits, so these must be clear as
    // well.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// What takes the log's place must be neither followed nor written through;
// the file error then ends the program through the fatal-error report.
struct Obstacle {
    const char* what;
    // Puts the obstacle at errorlog.bas in the current directory and its target, if it has one, in
    // dir. As a plain function pointer it takes lambdas without captures.
    void (*make)(const fs::path& dir);
    fs::file_type type;   // what errorlog.bas still is afterwards
};

const Obstacle cObstacles[] = {
    {"symbolic link to a file", [](const fs::path& d) {
         WriteAll(d / "target.txt", "keep me");
         fs::create_symlink(d / "target.txt", "errorlog.bas");
     }, fs::file_type::symlink},
    {"dangling symbolic link", [](const fs::path& d) { fs::create_symlink(d / "target.txt", "errorlog.bas"); },
     fs::file_type::symlink},
    {"hard link to another file", [](const fs::path& d) {
         // Here errorlog.bas is itself a regular file; its second name is what tells it from an
         // ordinary earlier log, which would be replaced.
         WriteAll(d / "target.txt", "keep me");
         fs::create_hard_link(d / "target.txt", "errorlog.bas");
     }, fs::file_type::regular},
    {"directory", [](const fs::path&) { fs::create_directory("errorlog.bas"); }, fs::file_type::directory},
    {"FIFO without a reader", [](const fs::path&) { ASSERT_EQ(::mkfifo("errorlog.bas", 0644), 0); },
     fs::file_type::fifo},
};

TEST_F(AssertionLog, ANonRegularFileInItsPlaceEndsTheProgramWithTheFileError) {
    for (const Obstacle& o : cObstacles) {
        SCOPED_TRACE(o.what);
        // The round before ended its program with a message on the screen; the checks of rows 1
        // and 2 need a machine started afresh.
        Start(Config());
        // The obstacle left by the last round may be a directory, hence remove_all; for a symbolic
        // link it removes the link and not its target.
        fs::remove_all("errorlog.bas");
        fs::remove("target.txt");
        o.make(dir.Path());
        // Taken after make: true for the link to a file and the hard link, false for the dangling
        // link. There, a target that exists later would show that the log was written through the
        // link.
        const bool hadTarget = fs::exists("target.txt");
        // An ordinary open for writing would block on the FIFO, which has no reader, and this call
        // would not come back.
        const int status = RunUntilEnd([] { general::ReportAssertion("MOUSE", "HideMouseCursorIf", "row < 1"); });
        EXPECT_EQ(status, platform::cExitFatalError);
        EXPECT_EQ(ScreenRow(1).rfind("Path/File access error in module GENERAL at assertion.cpp:", 0), 0u)
            << ScreenRow(1);
        EXPECT_EQ(ScreenRow(2).rfind("Hit any key to return to system", 0), 0u);
        // symlink_status looks at the link itself; status would follow it and report the target's
        // type.
        EXPECT_EQ(fs::symlink_status("errorlog.bas").type(), o.type);
        EXPECT_EQ(fs::exists("target.txt"), hadTarget);
        if (hadTarget) {
            EXPECT_EQ(ReadAll("target.txt"), "keep me");
        }
    }
}

TEST_F(AssertionLog, FailedCheckLogsAndEndsWithIllegalFunctionCall) {
    // A row other than the first shows that the message goes to the cursor and not to a fixed
    // place.
    platform::Locate(10, 1);
    const int status = RunUntilEnd([] { general::FailAssertion("MOUSE", "HideMouseCursorIf", "row < 1"); });
    EXPECT_EQ(status, platform::cExitFatalError);
    EXPECT_EQ(ReadAll("errorlog.bas"), "' MOUSE\r\n' HideMouseCursorIf\r\n' row < 1\r\n");
    // The message at the cursor names the module and the code location of
    // the failed check: this file and a line number.
    const std::string prefix = "Illegal function call in module MOUSE at general_assertion_test.cpp:";
    const std::string row = ScreenRow(10);
    ASSERT_EQ(row.rfind(prefix, 0), 0u) << row;
    // Index of the first character after the line number. It must lie beyond the prefix, which
    // proves at least one digit, and blanks alone may follow it.
    const size_t digits = row.find_first_not_of("0123456789", prefix.size());
    EXPECT_GT(digits, prefix.size()) << row;
    EXPECT_EQ(row.find_first_not_of(' ', digits), std::string::npos) << row;
    // The text has 31 characters, so 49 blanks complete the 80 columns and nothing else may stand
    // in the row.
    EXPECT_EQ(ScreenRow(11), "Hit any key to return to system" + std::string(49, ' '));
    EXPECT_EQ(ScreenRow(9), std::string(80, ' '));
}

TEST(AssertionErrors, MessagesOfTheRuntimeErrors) {
    struct Case { int16_t code; const char* text; } cases[] = {
        {5, "Illegal function call"}, {9, "Subscript out of range"}, {53, "File not found"},
        {61, "Disk full"}, {70, "Permission denied"}, {75, "Path/File access error"}, {0, "Unprintable error"},
        {-1, "Unprintable error"}, {255, "Unprintable error"},
    };
    // The codes 0, -1 and 255 have no text of their own and share the fallback.
    for (const auto& c : cases) EXPECT_EQ(general::ErrorMessage(c.code), c.text) << c.code;
}

class RaiseErrorTest : public testing_support::MachineTest {};

TEST_F(RaiseErrorTest, ReportsTheErrorOfItsNumberInTheGivenModule) {
    // The location is that of the caller, so this file's name is expected in the message.
    const int status = RunUntilEnd([] { general::RaiseError(9, "DIALOG"); });
    EXPECT_EQ(status, platform::cExitFatalError);
    EXPECT_EQ(ScreenRow(1).rfind("Subscript out of range in module DIALOG at general_assertion_test.cpp:", 0), 0u)
        << ScreenRow(1);
}

}  // namespace
