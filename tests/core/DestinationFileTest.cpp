#include "DestinationFile.h"
#include "FailureClassification.h"
#include "PathText.h"
#include "TestBytes.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace fs = std::filesystem;

// A folder of the test's own in the system's temporary folder.
class DestinationFolder : public ::testing::Test {
protected:
    DestinationFolder()
        : folder(fs::temp_directory_path() / ("tavinel-core-" + std::to_string(std::random_device{}())))
    {
        fs::create_directory(folder);
    }
    ~DestinationFolder() override
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    std::string Path(const std::string& name) const { return (folder / name).string(); }

    const fs::path folder;
};

TEST_F(DestinationFolder, HoldsExactlyTheBytesWrittenAndEmptiesAnOldFile)
{
    const std::string path = Path("received.bin");
    WriteWholeFile(path, PatternBytes(9000, 7));
    const auto data = PatternBytes(70000);
    DestinationFile file;

    ASSERT_TRUE(file.Create(path));
    ASSERT_EQ(file.Write(data.data(), 1), 1u);
    ASSERT_EQ(file.Write(data.data() + 1, data.size() - 1), data.size() - 1);

    EXPECT_TRUE(file.Finish());
    EXPECT_EQ(ReadWholeFile(path), data);
}

// A path is UTF-8 text, on Windows as on Linux: "Reçu" names that file, not
// one spelt in the user's code page.
TEST_F(DestinationFolder, TakesANameBeyondAscii)
{
    const std::string name = "Re\xC3\xA7u \xC3\xA9t\xC3\xA9.bin";
    const std::string path = TextOf(folder / PathOf(name));
    const auto data = PatternBytes(3000);
    DestinationFile file;

    ASSERT_TRUE(file.Create(path));
    ASSERT_EQ(file.Write(data.data(), data.size()), data.size());
    EXPECT_TRUE(file.Finish());

    EXPECT_EQ(fs::file_size(folder / PathOf(name)), data.size());
    EXPECT_EQ(file.Failure().path, path);
}

TEST_F(DestinationFolder, ANameThatCannotBeCreatedSaysWhy)
{
    struct Case {
        const char* name;
        std::string path;
        FailureKind kind;
        std::string missingFolder;
    };
    const Case cases[] = {
        {"missing folders", Path("gone/deeper/out.bin"), FailureKind::FolderMissing, Path("gone")},
        {"a folder", folder.string(), FailureKind::DestinationIsFolder, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DestinationFile file;
        ASSERT_FALSE(file.Create(c.path));
        const ReceptionFailure failure = ClassifyCreationFailure(c.path, file.Error());
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(fs::path(failure.missingFolder), fs::path(c.missingFolder));
    }
    EXPECT_FALSE(fs::exists(Path("gone")));
}

// Another program may put a file in the place of ours, or write into ours,
// while the reception holds it; or the system may keep it from doing so. The
// end must never call a file complete that is not what was written.
TEST_F(DestinationFolder, NeverEndsWellOnAFileChangedBehindItsBack)
{
    struct Case {
        const char* name;
        std::function<bool(const std::string& path)> change;
        FailureKind kind;
    };
    const std::string other = Path("other.bin");
    const Case cases[] = {
        {"replaced",
         [&](const std::string& path) {
             WriteWholeFile(other, PatternBytes(100, 3));
             std::error_code refused;
             fs::rename(other, path, refused);
             return !refused;
         },
         FailureKind::DestinationReplaced},
        {"deleted",
         [](const std::string& path) {
             std::error_code refused;
             return fs::remove(path, refused) && !refused;
         },
         FailureKind::DestinationReplaced},
        {"written into",
         [](const std::string& path) {
             std::ofstream out(path, std::ios::binary | std::ios::app);
             out << "more";
             out.close();
             return !out.fail();
         },
         FailureKind::DestinationAltered},
        // Only the digest can tell: the length is still the one written.
        {"one byte changed in place",
         [](const std::string& path) {
             std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
             out.seekp(2500);
             out.put(static_cast<char>(PatternBytes(5000)[2500] ^ 0xff));
             out.close();
             return !out.fail();
         },
         FailureKind::DestinationAltered},
    };
    const auto data = PatternBytes(5000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(std::string(c.name) + ".bin");
        DestinationFile file;
        ASSERT_TRUE(file.Create(path));
        ASSERT_EQ(file.Write(data.data(), data.size()), data.size());

        const bool changed = c.change(path);

        const bool finished = file.Finish();
        if (changed) {
            EXPECT_FALSE(finished);
            EXPECT_EQ(file.Failure().kind, c.kind);
        } else {
            // The system kept the file from the other program.
            EXPECT_TRUE(finished);
            EXPECT_EQ(ReadWholeFile(path), data);
        }
    }
}

} // namespace
