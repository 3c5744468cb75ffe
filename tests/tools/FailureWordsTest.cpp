/*
 * Checks that the words for each kind of failure, in French and in English, name the right thing:
 * the port for a port failure, the path for a destination failure. EveryKind collects the kinds
 * through IsKind, and FailureOf builds for each a failure that carries both a port and a path. The
 * tests then search the words for the one that belongs and, for the reasons, for the one that does
 * not. The reasons must also differ from kind to kind within a vocabulary.
 */
#include "FailureReasons.h"
#include "FailureSite.h"
#include "FailureWords.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// This switch has no default and is built with -Werror=switch-enum: a kind
// added to the enum and not here does not build, so the cases below go over
// every kind there is.
bool IsKind(FailureKind kind)
{
    switch (kind) {
    case FailureKind::PortMapUnreadable:
    case FailureKind::PortOfEndedSender:
    case FailureKind::PortAbsent:
    case FailureKind::PortVanished:
    case FailureKind::PortAccessRefused:
    case FailureKind::PortBusy:
    case FailureKind::PortNotSerial:
    case FailureKind::PortWithoutUart:
    case FailureKind::PortSettingsRefused:
    case FailureKind::PortUnexpected:
    case FailureKind::LineShared:
    case FailureKind::LineLost:
    case FailureKind::NoDestination:
    case FailureKind::FolderMissing:
    case FailureKind::PathThroughFile:
    case FailureKind::DestinationIsFolder:
    case FailureKind::WriteRefused:
    case FailureKind::ReadOnlyFileSystem:
    case FailureKind::DestinationBusy:
    case FailureKind::PipeWithoutReader:
    case FailureKind::DiskFull:
    case FailureKind::NameTooLong:
    case FailureKind::FileTooLarge:
    case FailureKind::NoReader:
    case FailureKind::DeviceError:
    case FailureKind::DestinationReplaced:
    case FailureKind::DestinationAltered:
    case FailureKind::DestinationUnexpected: return true;
    }
    return false;
}

std::vector<FailureKind> EveryKind()
{
    std::vector<FailureKind> kinds;
    // Tries the numbers 0 to 255 and keeps those IsKind knows, so a kind numbered outside that
    // range would not be tested.
    for (int value = 0; value < 256; ++value)
        if (IsKind(static_cast<FailureKind>(value)))
            kinds.push_back(static_cast<FailureKind>(value));
    return kinds;
}

const std::string Port = "COM2";
const std::string Path = "/srv/drop/out.bin";

// A failure of the kind with everything any words could use: a port's route
// and a destination's path both, so that words naming the wrong one show.
ReceptionFailure FailureOf(FailureKind kind)
{
    // The error is EIO for each kind, so words that differ between kinds have to get their
    // difference from the kind and not from the error.
    ReceptionFailure failure{.kind = kind, .error = EIO};
    // The opened path ends in COM2 as well, so a destination's words that quote either the name or
    // the entry's path are caught.
    failure.route = {.comName = Port,
                     .openedPath = "/home/ana/.config/tavinel/ports/COM2",
                     .mapped = true,
                     .target = "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"};
    // Without a destination there is no path to name, so the field keeps its default.
    if (kind != FailureKind::NoDestination)
        failure.path = Path;
    failure.holders = {{.pid = 4321, .name = "minicom"}};
    failure.access = {.group = "dialout"};
    // This is only the front part of Path, so words that name the folder alone do not pass for
    // naming the file.
    failure.missingFolder = "/srv/drop";
    return failure;
}

// A set of words under test, with its name for the failure messages.
struct Vocabulary {
    const char* name;
    std::function<std::string(const ReceptionFailure&)> reason;
};

const Vocabulary Vocabularies[] = {
    {"the windows' French", FailureReason},
    {"the tools' English", ToolFailureReason},
};

TEST(FailureWords, EveryKindNamesItsPortOrItsPathInEachVocabulary)
{
    const std::vector<FailureKind> kinds = EveryKind();
    ASSERT_FALSE(kinds.empty());
    for (const Vocabulary& vocabulary : Vocabularies) {
        // Counts how many kinds give the same text. It starts afresh for each vocabulary, so the
        // two languages are not compared with each other.
        std::map<std::string, int> kindsSaying;
        for (FailureKind kind : kinds) {
            SCOPED_TRACE(std::string(vocabulary.name) + ", kind " + std::to_string(static_cast<int>(kind)));
            const std::string words = vocabulary.reason(FailureOf(kind));
            ASSERT_FALSE(words.empty());
            ++kindsSaying[words];
            // This kind has no path to look for, so it is only held to not naming the port; it
            // needs its own branch ahead of the choice by site.
            if (kind == FailureKind::NoDestination) {
                EXPECT_EQ(words.find(Port), std::string::npos) << words;
            } else if (SiteOf(kind) == FailureSite::Port) {
                EXPECT_NE(words.find(Port), std::string::npos) << words;
                EXPECT_EQ(words.find(Path), std::string::npos) << words;
            } else {
                EXPECT_NE(words.find(Path), std::string::npos) << words;
                EXPECT_EQ(words.find(Port), std::string::npos) << words;
            }
        }
        // Specific words: no kind falls back on another's.
        for (const auto& [words, count] : kindsSaying)
            EXPECT_EQ(count, 1) << vocabulary.name << " says this for " << count << " kinds: " << words;
    }
}

TEST(FailureWords, EveryDestinationKindNamesItsPathInTheMessageBox)
{
    const Vocabulary boxes[] = {
        {"the windows' French", FileErrorMessage},
        {"the tools' English", ToolFileErrorMessage},
    };
    for (const Vocabulary& vocabulary : boxes)
        for (FailureKind kind : EveryKind()) {
            // Port failures have no place in the file message box, and NoDestination has no path
            // that could be found in its words.
            if (SiteOf(kind) != FailureSite::Destination || kind == FailureKind::NoDestination)
                continue;
            SCOPED_TRACE(std::string(vocabulary.name) + ", kind " + std::to_string(static_cast<int>(kind)));
            EXPECT_NE(vocabulary.reason(FailureOf(kind)).find(Path), std::string::npos);
        }
}

} // namespace
