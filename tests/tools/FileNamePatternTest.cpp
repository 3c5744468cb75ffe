/*
 * Tests how names for received files are made from a pattern and then reserved on disk. The first
 * test fixes the time zone and the moment, then checks which patterns are refused and what the
 * accepted ones expand to. The second works in a temporary folder and follows one counter through
 * taken and free names, then tries to give files back in different states.
 */
#include "FileNamePattern.h"

#include "DestinationFile.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

struct PatternCase {
    const char* pattern;
    // The name for file 7 on 2026-03-05 at 09:04:02 UTC; empty when refused.
    const char* name;
};

// The day and time are local; the test's own time zone is UTC while it runs.
class UtcZone {
public:
    UtcZone() { tzset(); }
    ~UtcZone()
    {
        // Members are destroyed after this body, so the variable has to be let go by hand first;
        // otherwise tzset would still read UTC.
        zone.reset();
        tzset();
    }

private:
    // Set before the constructor's body runs, so tzset there already sees it. It is optional so
    // that the destructor can end it early.
    std::optional<ScopedEnvironment> zone{std::in_place, "TZ", std::string("UTC")};
};

TEST(FileNamePatternTest, ExpandsTheFieldsAndRefusesPatternsThatCannotKeepNamesNew)
{
    const UtcZone utc;
    std::tm moment{};
    // tm counts months from 0, so 2 is March; the year counts from 1900.
    moment.tm_year = 2026 - 1900;
    moment.tm_mon = 2;
    moment.tm_mday = 5;
    moment.tm_hour = 9;
    moment.tm_min = 4;
    moment.tm_sec = 2;
    const std::time_t when = timegm(&moment);

    const PatternCase cases[] = {
        {"recu-{n}.bin", "recu-7.bin"},
        {"drop/{date}/{time}-{n}", "drop/2026-03-05/090402-7"},
        {"{n}{n}", "77"},
        {"a{b}-{n}", ""},
        {"{N}-{n}", ""},
        {"recu-{date}-{time}.bin", ""},
        {"recu.bin", ""},
        {"", ""},
        {"recu-{n", ""},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(c.pattern);
        // CheckFileNamePattern returns its complaint, so an empty answer means the pattern is
        // accepted. Only then is there a name to expand.
        const bool accepted = *c.name != '\0';
        EXPECT_EQ(CheckFileNamePattern(c.pattern).empty(), accepted) << CheckFileNamePattern(c.pattern);
        if (accepted) {
            EXPECT_EQ(ExpandFileNamePattern(c.pattern, 7, when), c.name);
        }
    }
}

// An existing file is passed over, never opened; a reserved name that got no
// byte is given back, but not a file that someone else put in its place.
TEST(FileNamePatternTest, ReservesOnlyFreeNamesAndGivesBackOnlyItsOwnEmptyFile)
{
    TempFolder folder;
    const std::string pattern = folder.Path("recu-{n}.bin");
    WriteWholeFile(folder.Path("recu-1.bin"), {'o', 'l', 'd'});
    // An empty file counts as taken too: it must not be mistaken for an unused reservation.
    WriteWholeFile(folder.Path("recu-3.bin"), {});

    uint64_t number = 1;
    DestinationFile secondHeld;
    DestinationFile fourthHeld;
    // Starting at 1, the search passes over recu-1.bin, takes recu-2.bin and leaves number at 3.
    // The next call finds 3 taken and takes 4.
    const std::optional<ReservedFile> second = ReserveNextFile(pattern, number, 0, secondHeld);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->path, folder.Path("recu-2.bin"));
    EXPECT_EQ(number, 3u);
    const std::optional<ReservedFile> fourth = ReserveNextFile(pattern, number, 0, fourthHeld);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->path, folder.Path("recu-4.bin"));
    EXPECT_EQ(ReadWholeFile(folder.Path("recu-1.bin")), (std::vector<unsigned char>{'o', 'l', 'd'}));

    GiveBackUnusedFile(*second);
    EXPECT_FALSE(std::filesystem::exists(second->path));

    // This writes into the same file, so its identity still matches and only the byte keeps it
    // from being removed.
    WriteWholeFile(fourth->path, {'x'});
    GiveBackUnusedFile(*fourth);
    EXPECT_TRUE(std::filesystem::exists(fourth->path));

    std::filesystem::remove(fourth->path);
    WriteWholeFile(fourth->path, {});
    struct stat replaced{};
    ASSERT_EQ(stat(fourth->path.c_str(), &replaced), 0);
    // A new file may get the inode number of the one just removed, so the test makes up a number
    // that surely differs instead of relying on the old one.
    GiveBackUnusedFile(ReservedFile{fourth->path, replaced.st_dev, replaced.st_ino + 1});
    EXPECT_TRUE(std::filesystem::exists(fourth->path));

    uint64_t unused = 1;
    DestinationFile unusedHeld;
    EXPECT_FALSE(ReserveNextFile(folder.Path("missing/recu-{n}"), unused, 0, unusedHeld));
    // errno is still that of the failed reservation: a missing folder ends the search instead of
    // moving on to the next number.
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
