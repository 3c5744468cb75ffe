// The watch for other readers of the port walks /proc only when it has
// reason to, yet a reader is found at the first look after it came,
// whether it opened the port before the watch's first look or after.
#include "HoldingProcess.h"
#include "PtyPair.h"
#include "SecondReaderWatch.h"
#include "SerialLink.h"

#include <gtest/gtest.h>

namespace {

struct ReaderCase {
    const char* name;
    // Looks taken before the reader opens the port.
    int looksBefore;
};

TEST(SecondReaderWatch, FindsAReaderAtTheFirstLookAfterItOpenedThePort)
{
    const ReaderCase cases[] = {
        {"before the first look", 0},
        {"after the first look", 1},
        {"after several looks", 3},
    };
    for (const ReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtyPair line;
        CSerialLink link;
        ASSERT_TRUE(link.Open(line.SlavePath(), 115200, "FXI"));
        SecondReaderWatch watch(std::chrono::milliseconds(0));
        for (int look = 0; look < c.looksBefore; ++look)
            EXPECT_TRUE(watch.Look(link).empty());
        // Root's programs slip past the port's exclusivity, as this one does.
        const HoldingProcess reader(line.SlavePath(), "cat");
        if (!reader.Holding())
            GTEST_SKIP() << "needs root, whose programs may open a port held exclusively";
        const std::vector<FileHolder> found = watch.Look(link);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found.front().pid, reader.Pid());
        EXPECT_EQ(found.front().name, "cat");
    }
}

} // namespace
