// SplitPath and UniqueFileName, the latter on files of a temporary
// directory reached through DOS paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "general/paths.h"
#include "tests/support/toolkit.h"

namespace {

// These tests cut DOS paths into parts, derive unused file names from them and probe for files on
// disk. The current directory plays the root of drive C:, so a file touched as
// sub/deeper/NEW_0.DAT is found under C:\SUB\DEEPER. UniqueFileName numbers its candidates from 0
// and takes the first that does not exist; any probing error other than a missing file ends the
// program instead.
class PathsTest : public testing_support::ToolkitTest {
protected:
    // The temporary stream closes at the end of the statement, so the file exists on return. It
    // creates no directories; those must be there first.
    static void Touch(const std::string& file) { std::ofstream(file) << "x"; }
};

TEST_F(PathsTest, SplitPathCutsDriveDirectoryNameAndExtension) {
    struct Case { const char *path, *drive, *dir, *name, *ext; };
    const Case cases[] = {
        {"C:\\DATA\\REPORT.TXT", "C:", "\\DATA\\", "REPORT", ".TXT"},
        {"README", "", "", "README", ""},
        {"A:FILE.BAS", "A:", "", "FILE", ".BAS"},
        {"\\DOS\\X.TXT", "", "\\DOS\\", "X", ".TXT"},
        {"C:\\DOS\\", "C:", "\\DOS\\", "", ""},
        {"ARCHIVE.TAR.GZ", "", "", "ARCHIVE", ".TAR.GZ"},
        {"NAME.", "", "", "NAME", ""},
        {"D:\\A.B\\C", "D:", "\\A.B\\", "C", ""},
        {".PROFILE", "", "", "", ".PROFILE"},
        {"", "", "", "", ""},
        {"C:", "C:", "", "", ""},
    };
    for (const Case& c : cases) {
        // The question marks show that parts missing from the path are set to empty, not left as
        // they were.
        std::string drive = "?", dir = "?", name = "?", ext = "?";
        general::SplitPath(c.path, drive, dir, name, ext);
        EXPECT_EQ(drive, c.drive) << c.path;
        EXPECT_EQ(dir, c.dir) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
        EXPECT_EQ(ext, c.ext) << c.path;
    }
}

TEST_F(PathsTest, UniqueFileNameFormsCandidatesFromThePath) {
    // The directory must exist, because probing in a missing one is a fatal error.
    std::filesystem::create_directory("data");
    struct Case { const char *path, *result; };
    // Name and suffix together fit in eight characters, so REPORTER is cut to REPORT before _0. An
    // extension is cut to four characters including its dot.
    const Case cases[] = {
        {"REPORTER.TXT", "REPORT_0.TXT"},
        {"LOG.TXT", "LOG_0.TXT"},
        {"C:\\DATA\\README", "C:\\DATA\\README_0."},
        {"NOTES.TEXT", "NOTES_0.TEX"},
        {"A.B.C", "A_0.B.C"},
        {"\\DATA\\SUMMARY.LST", "\\DATA\\SUMMAR_0.LST"},
    };
    for (const Case& c : cases) EXPECT_EQ(general::UniqueFileName(c.path), c.result) << c.path;
}

TEST_F(PathsTest, UniqueFileNameSkipsTakenNamesAndShortensTheName) {
    // Names match regardless of case, as on a DOS disk.
    for (int i = 0; i < 10; ++i) Touch("REPORT_" + std::to_string(i) + ".TXT");
    // The suffix _10 is one character longer, so the name gives up another: REPOR and _10 make
    // eight.
    EXPECT_EQ(general::UniqueFileName("REPORTER.TXT"), "REPOR_10.TXT");
    Touch("repor_10.txt");
    Touch("Repor_11.Txt");
    EXPECT_EQ(general::UniqueFileName("REPORTER.TXT"), "REPOR_12.TXT");

    // A name without extension: the candidate ends in a dot, which names
    // the file without one.
    Touch("LOG_0");
    EXPECT_EQ(general::UniqueFileName("LOG"), "LOG_1.");

    // In a directory, by its DOS path.
    std::filesystem::create_directories("sub/deeper");
    Touch("sub/deeper/NEW_0.DAT");
    EXPECT_EQ(general::UniqueFileName("C:\\SUB\\DEEPER\\NEW.DAT"), "C:\\SUB\\DEEPER\\NEW_1.DAT");
}

TEST_F(PathsTest, ProbingErrorsOtherThanFileNotFoundEndTheProgram) {
    struct Case { const char *path, *message; };
    const Case cases[] = {
        {"C:\\MISSING\\FILE.TXT", "Path not found"},
        {"..\\OUTSIDE.TXT", "Path not found"},
        {"A:\\FILE.TXT", "Disk not ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case ends the program, so the next one starts on a new machine.
        Start(Config());
        KeyAtOnce host;
        platform::SetHost(&host);
        std::string result = "untouched";
        EXPECT_EQ(Run([&] { result = general::UniqueFileName(c.path); }), platform::cExitFatalError);
        // The host is a local of this loop pass and must be detached before it goes out of scope.
        platform::SetHost(nullptr);
        // The program ended inside the call, so the assignment never took place.
        EXPECT_EQ(result, "untouched");
        EXPECT_NE(platform::SnapshotText().find(c.message), std::string::npos);
    }
}

TEST_F(PathsTest, ProbeDosFileMapsDosPathsOntoTheCurrentDirectory) {
    std::filesystem::create_directory("Dir");
    Touch("Dir/File.Txt");
    struct Case { const char* path; int error; };
    // 0 means found, 53 file not found, 71 disk not ready and 76 path not found. Climbing above
    // the current directory counts as 76.
    const Case cases[] = {
        {"DIR\\FILE.TXT", 0},       {"c:\\dir\\file.txt", 0},  {"\\DIR\\.\\FILE.TXT", 0},
        {"DIR\\OTHER.TXT", 53},     {"NODIR\\FILE.TXT", 76},   {"DIR\\..\\..\\FILE.TXT", 76},
        {"B:FILE.TXT", 71},         {"DIR\\FILE", 53},
        // "..." without its trailing dot would be the parent directory.
        {"...\\FILE.TXT", 76},     {"DIR\\...\\FILE.TXT", 76},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::ProbeDosFile(c.path), c.error) << c.path;
}

}  // namespace
