// How the destination's name is taken: a link is followed only when the
// user asked for it, and what is found there is left alone until the
// reception starts.
#include "DestinationFile.h"

#include "TempFolder.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// What stands at the destination path before it is opened. LinkToAnotherFile leads to the victim
// file, LinkLeadingNowhere to a name that does not exist.
enum class Found { Nothing, File, LinkToAnotherFile, LinkLeadingNowhere };

struct OpeningCase {
    const char* name;
    DestinationOpening opening;
    Found found;
    // 0 when the open succeeds.
    int error;
};

// New fails with EEXIST even over a link that leads nowhere, since the name itself is taken, while
// Replacing refuses either kind of link with ELOOP.
const OpeningCase Openings[] = {
    {"NewWhereNothingIs", DestinationOpening::New, Found::Nothing, 0},
    {"NewOverAFile", DestinationOpening::New, Found::File, EEXIST},
    {"NewOverALink", DestinationOpening::New, Found::LinkToAnotherFile, EEXIST},
    {"NewOverALinkLeadingNowhere", DestinationOpening::New, Found::LinkLeadingNowhere, EEXIST},
    {"ReplacingWhereNothingIs", DestinationOpening::Replacing, Found::Nothing, 0},
    {"ReplacingAFile", DestinationOpening::Replacing, Found::File, 0},
    {"ReplacingALink", DestinationOpening::Replacing, Found::LinkToAnotherFile, ELOOP},
    {"ReplacingALinkLeadingNowhere", DestinationOpening::Replacing, Found::LinkLeadingNowhere, ELOOP},
    {"ThroughALink", DestinationOpening::ThroughLink, Found::LinkToAnotherFile, 0},
};

// Writes "new" through a destination opened over what was found, and
// checks where it went and what else was touched.
TEST(DestinationFileTest, FollowsALinkOnlyWhenAskedAndEmptiesOnlyWhenTheReceptionStarts)
{
    // Longer than the 3 bytes received: if the old content were not emptied, 4997 of its bytes
    // would remain after "new" and the final comparison would fail.
    const Bytes before = PatternBytes(5000);
    const Bytes received{'n', 'e', 'w'};
    for (const OpeningCase& c : Openings) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.Path("out.bin");
        const std::string victim = folder.Path("victim");
        // Made in every case, linked or not, so that a write landing in the wrong file shows.
        WriteWholeFile(victim, before);
        if (c.found == Found::File)
            WriteWholeFile(path, before);
        if (c.found == Found::LinkToAnotherFile)
            std::filesystem::create_symlink(victim, path);
        if (c.found == Found::LinkLeadingNowhere)
            std::filesystem::create_symlink(folder.Path("nowhere"), path);

        DestinationFile file;
        const bool opened = file.Open(path, c.opening);

        ASSERT_EQ(opened, c.error == 0);
        if (!opened) {
            EXPECT_EQ(file.Error(), c.error);
            // Creating a file through the dangling link would make its target appear, so a refused
            // open must leave that name missing.
            EXPECT_FALSE(std::filesystem::exists(folder.Path("nowhere")));
            EXPECT_EQ(ReadWholeFile(victim), before);
            continue;
        }
        const std::string written = c.opening == DestinationOpening::ThroughLink ? victim : path;
        // Opening alone must not truncate: the old 5000 bytes are still there until Empty is
        // called.
        if (c.found != Found::Nothing)
            EXPECT_EQ(ReadWholeFile(written), before);
        ASSERT_TRUE(file.Empty());
        ASSERT_EQ(file.Write(received.data(), received.size()), received.size());
        EXPECT_TRUE(file.Finish());
        EXPECT_EQ(ReadWholeFile(written), received);
        // With ThroughLink the victim is the destination itself and has just been checked; in the
        // other cases it must keep its old content.
        if (written != victim)
            EXPECT_EQ(ReadWholeFile(victim), before);
    }
}

} // namespace
