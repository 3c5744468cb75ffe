// The watch for other readers of the port walks /proc only when it has
// reason to, yet a reader is found at the first look after it came,
// whether it opened the port before the watch's first look or after.
#include "HoldingProcess.h"
#include "PtyPair.h"
#include "SecondReaderWatch.h"
#include "SerialLink.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

struct ReaderCase {
    const char* name;
    // Looks taken before the reader opens the port.
    int looksBefore;
    // Whether the reader has closed the port again by the next look.
    bool gone;
};

TEST(SecondReaderWatch, FindsAReaderAtTheFirstLookAfterItOpenedThePort)
{
    const ReaderCase cases[] = {
        {"before the first look", 0, false},
        {"after the first look", 1, false},
        {"after several looks", 3, false},
        {"come and gone before the look", 1, true},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair line;
        CSerialLink link;
        ASSERT_TRUE(link.Open(line.SlavePath(), 115200, "FXI"));
        SecondReaderWatch watch(std::chrono::milliseconds(0));
        for (int look = 0; look < c.looksBefore; ++look)
            EXPECT_FALSE(watch.Look(link));
        std::optional<HoldingProcess> reader;
        // Root's programs slip past the port's exclusivity, as this one does.
        reader.emplace(line.SlavePath(), "cat");
        if (!reader->Holding())
            GTEST_SKIP() << "needs root, whose programs may open a port held exclusively";
        const pid_t pid = reader->Pid();
        if (c.gone)
            reader.reset();
        const std::optional<std::vector<FileHolder>> found = watch.Look(link);
        ASSERT_TRUE(found);
        if (c.gone) {
            // Nobody to name, but the open counts: it may have taken bytes.
            EXPECT_TRUE(found->empty());
            continue;
        }
        ASSERT_EQ(found->size(), 1u);
        EXPECT_EQ(found->front().pid, pid);
        EXPECT_EQ(found->front().name, "cat");
    }
}

// The look as the reception ends comes whether due or not, and finds an open
// the last look missed; without one it finds nothing.
TEST(SecondReaderWatch, TheLookAtTheEndMissesNoOpen)
{
    PtyPair line;
    CSerialLink link;
    ASSERT_TRUE(link.Open(line.SlavePath(), 115200, "FXI"));
    SecondReaderWatch watch(std::chrono::hours(1));
    EXPECT_FALSE(watch.LookAtEnd(link));
    std::optional<HoldingProcess> reader;
    reader.emplace(line.SlavePath(), "cat");
    if (!reader->Holding())
        GTEST_SKIP() << "needs root, whose programs may open a port held exclusively";
    reader.reset();
    EXPECT_FALSE(watch.Look(link));
    const std::optional<std::vector<FileHolder>> found = watch.LookAtEnd(link);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->empty());
}

} // namespace
