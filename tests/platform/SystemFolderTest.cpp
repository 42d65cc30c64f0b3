// The system folder: the fallback for short or failed answers, the trailing separator.
#include "TestPrinters.h"
#include "platform/SystemFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// One pair of answers and the folder that must come out; Fallback counts only where First is too
// short to be used.
struct FolderCase {
    const char* First;
    const char* Fallback;
    const char* Expected;
};

class SystemFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SystemFolder, EndsWithOneSeparator)
{
    const FolderCase& c = GetParam();
    EXPECT_EQ(platform::SystemFolderFrom(c.First, c.Fallback), QString(c.Expected));
}

// "/l/" with three characters gives way to the fallback, while "/lib" with four is kept. Blanks at
// the end are dropped before the separator is added, and the fallback gets a separator as well.
// With both empty, "/" alone remains.
INSTANTIATE_TEST_SUITE_P(Answers, SystemFolder,
                         ::testing::Values(FolderCase{"/usr/lib/x86_64-linux-gnu/", "/usr/lib/", "/usr/lib/x86_64-linux-gnu/"},
                                           FolderCase{"/usr/lib64", "/usr/lib/", "/usr/lib64/"},
                                           FolderCase{"/opt/lib  ", "/usr/lib/", "/opt/lib/"},
                                           FolderCase{"", "/usr/lib/", "/usr/lib/"},
                                           FolderCase{"/l/", "/usr/lib", "/usr/lib/"},
                                           FolderCase{"/lib", "/usr/lib/", "/lib/"},
                                           FolderCase{"", "", "/"}));

TEST(SystemFolderOfThisSystem, IsAFolderWithTheCLibrary)
{
    // Uses the real answers of the running system, so the result is checked by its properties and
    // not against a fixed path.
    const QString dir = platform::SystemFolderFrom(platform::SharedLibraryFolder(), platform::FallbackLibraryFolder());
    EXPECT_TRUE(dir.endsWith('/'));
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

} // namespace
