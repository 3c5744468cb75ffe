// How a reception's file ends: checked, flushed and closed when complete,
// reported when another program has changed it meanwhile or when its
// storage fails late, and holding every byte taken off the line on a Stop.
#include "FailureReasons.h"
#include "DestinationFile.h"
#include "FileSizeLimit.h"
#include "LineIntake.h"
#include "ReceptionFixture.h"
#include "TestBytes.h"
#include "TempFolder.h"
#include "PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;

enum class Tamper { Delete, Replace, Truncate, Refill, OverwriteInPlace, Append };

struct TamperCase {
    const char* name;
    Tamper tamper;
    FailureKind kind;
    const char* messageEnd;
    friend void PrintTo(const TamperCase& c, std::ostream* out) { *out << c.name; }
};

const char* const GoneOrReplaced = " a été supprimé ou remplacé pendant la réception.";
const char* const Changed = " a été modifié par un autre programme pendant la réception.";

const TamperCase Tampering[] = {
    {"Deleted", Tamper::Delete, FailureKind::DestinationReplaced, GoneOrReplaced},
    {"ReplacedByAnotherFile", Tamper::Replace, FailureKind::DestinationReplaced, GoneOrReplaced},
    // Bytes written after a truncation land at its new end, so the file
    // ends up short of the data instead of holding zeros where data was.
    {"Truncated", Tamper::Truncate, FailureKind::DestinationAltered, Changed},
    // Emptied and filled again to the size it had: the length is right in
    // the end, the bytes are not.
    {"RefilledToTheSameSize", Tamper::Refill, FailureKind::DestinationAltered, Changed},
    {"OverwrittenInPlace", Tamper::OverwriteInPlace, FailureKind::DestinationAltered, Changed},
    {"WrittenInto", Tamper::Append, FailureKind::DestinationAltered, Changed},
};

// Writes `bytes` through a descriptor of another program's, opened with `flags`.
void WriteAsAnotherProgram(const std::string& path, int flags, const Bytes& bytes, off_t offset = 0)
{
    const int other = open(path.c_str(), O_WRONLY | O_CLOEXEC | flags);
    ASSERT_GE(other, 0);
    ASSERT_EQ(pwrite(other, bytes.data(), bytes.size(), offset), static_cast<ssize_t>(bytes.size()));
    close(other);
}

void Apply(Tamper tamper, const std::string& path)
{
    switch (tamper) {
    case Tamper::Delete:
        ASSERT_EQ(unlink(path.c_str()), 0);
        break;
    case Tamper::Replace:
        WriteWholeFile(path + ".other", Bytes(2048, 'r'));
        ASSERT_EQ(rename((path + ".other").c_str(), path.c_str()), 0);
        break;
    case Tamper::Truncate:
        ASSERT_EQ(truncate(path.c_str(), 1000), 0);
        break;
    case Tamper::Refill:
        WriteAsAnotherProgram(path, O_TRUNC, Bytes(2048, 0));
        break;
    case Tamper::OverwriteInPlace:
        WriteAsAnotherProgram(path, 0, Bytes(8, 0), 100);
        break;
    case Tamper::Append:
        WriteAsAnotherProgram(path, O_APPEND, {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'});
        break;
    }
}

class Tampered : public ReceptionFixture, public ::testing::WithParamInterface<TamperCase> {
protected:
    // A 1.7 reception of 4096 bytes whose first 2048 arrive; once they are
    // in the file, another program acts on it and `afterwards` runs.
    // Returns whether the tampering happened.
    bool TamperHalfWay(const Bytes& data, const std::function<void(RecordingHost&)>& afterwards)
    {
        host.settings.variant = ProtocolVariant::Tavinel17;
        host.settings.byteCount = 4096;
        bool started = false;
        bool tampered = false;
        host.onDrain = [&, afterwards](RecordingHost& h) {
            if (!started && IsWaitingForSender(h.status)) {
                started = true;
                line.Send(Joined({0x00}, Bytes(data.begin(), data.begin() + 2048)));
            }
            if (started && !tampered && ReceivedSize() == 2048) {
                tampered = true;
                Apply(GetParam().tamper, host.settings.destinationPath);
                afterwards(h);
            }
        };
        result = RunReception(host, host.settings);
        return tampered;
    }

    ReceptionResult result;
};

// Another program acts on the file half way through the data; the
// reception completes, and must not call that a success.
TEST_P(Tampered, EndsAsAFileError)
{
    const TamperCase& c = GetParam();
    const Bytes data = PatternBytes(4096);
    const std::string& path = host.settings.destinationPath;

    ASSERT_TRUE(TamperHalfWay(data, [&](RecordingHost&) { line.Send(Bytes(data.begin() + 2048, data.end())); }));

    EXPECT_EQ(result.ending, ReceptionEnding::FileCheckFailed);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, c.kind);
    EXPECT_EQ(result.bytesWritten, 4096u);
    EXPECT_EQ(host.fileErrors, std::vector<std::string>{"Le fichier " + path + c.messageEnd});
    EXPECT_EQ(host.status, ProgressStatus(4096, 4096));
    EXPECT_EQ(host.resets, 1);
}

// The same, then the user stops: the reception ends as stopped, as always,
// and says beside it that the file is not what was written.
TEST_P(Tampered, ThenStoppedIsReportedBesideTheStop)
{
    ASSERT_TRUE(TamperHalfWay(PatternBytes(4096), [](RecordingHost& h) { h.running = false; }));

    EXPECT_EQ(result.ending, ReceptionEnding::Stopped);
    EXPECT_EQ(host.status, "Termine");
    ASSERT_TRUE(result.fileCheck);
    EXPECT_EQ(result.fileCheck->kind, GetParam().kind);
    EXPECT_EQ(result.bytesWritten, 2048u);
}

INSTANTIATE_TEST_SUITE_P(ByAnotherProgram, Tampered, ::testing::ValuesIn(Tampering),
                         [](const auto& info) { return std::string(info.param.name); });

int FailsWithEio(int)
{
    errno = EIO;
    return -1;
}

// As close() does on a quota or a network file system: the descriptor is
// gone all the same.
int ClosesButFailsWithEdquot(int descriptor)
{
    close(descriptor);
    errno = EDQUOT;
    return -1;
}

struct FinishCase {
    const char* name;
    FileEndCalls calls;
    FailureKind kind;
    // Empty when the file finishes well.
    const char* messageStart;
    friend void PrintTo(const FinishCase& c, std::ostream* out) { *out << c.name; }
};

const FinishCase Finishes[] = {
    {"Untroubled", {}, FailureKind::DestinationUnexpected, ""},
    {"FlushFails", {FailsWithEio, ::close}, FailureKind::DeviceError,
     "Une erreur matérielle d'entrée/sortie s'est produite lors de l'accès à "},
    {"CloseFails", {::fdatasync, ClosesButFailsWithEdquot}, FailureKind::DiskFull, "Disque plein lors de l'accès à "},
};

class Finish : public ::testing::TestWithParam<FinishCase> {};

TEST_P(Finish, ReportsALateStorageFailureAndKeepsTheFile)
{
    const FinishCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder.Path("received.bin");
    const Bytes data = PatternBytes(5000);
    DestinationFile file(c.calls);
    ASSERT_TRUE(file.Create(path));
    ASSERT_EQ(file.Write(data.data(), data.size()), data.size());

    const bool finished = file.Finish();

    EXPECT_EQ(finished, *c.messageStart == '\0');
    if (!finished) {
        EXPECT_EQ(file.Failure().kind, c.kind);
        EXPECT_EQ(FileErrorMessage(file.Failure()), c.messageStart + path + ".");
    }
    EXPECT_EQ(ReadWholeFile(path), data);
    // Closed either way: another program may lock it at once.
    const int other = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
}

INSTANTIATE_TEST_SUITE_P(Storage, Finish, ::testing::ValuesIn(Finishes),
                         [](const auto& info) { return std::string(info.param.name); });

// A host that, like the window, takes the line's bytes in each of its
// drains, so that bytes are held ahead of the reception when the user stops.
class TakingHost : public RecordingHost {
public:
    bool WatchLine(LineIntake& lineIntake) override
    {
        intake = &lineIntake;
        return true;
    }
    void DrainMessages() override
    {
        if (intake)
            intake->Take();
        RecordingHost::DrainMessages();
    }
    void WaitForInputOrEvent() override
    {
        RecordingHost::WaitForInputOrEvent();
        if (intake)
            intake->Take();
    }
    void ResetControls() override
    {
        intake = nullptr;
        RecordingHost::ResetControls();
    }
    // The data bytes taken and not yet written.
    size_t HeldData() const { return intake ? intake->HeldData().size() : 0; }

private:
    LineIntake* intake = nullptr;
};

// A 1.7 reception of 8192 bytes on COM2, hosted by a TakingHost.
struct TakingRig {
    explicit TakingRig(ReceiverSide side = ReceiverSide::NewTerminal) : line(side)
    {
        portMap.Point("COM2", line.SlavePath());
        host.settings.destinationPath = folder.Path("received.bin");
        host.settings.variant = ProtocolVariant::Tavinel17;
        host.settings.byteCount = 8192;
    }

    PtyPair line;
    TempPortMap portMap;
    TempFolder folder;
    TakingHost host;
    const Bytes data = PatternBytes(8192);
};

TEST(StopWithBytesTaken, KeepsEveryByteTakenOffTheLine)
{
    // The line is left as it was found, and the sender goes on after the
    // Stop: found raw, what it sends then stays as sent for the test to
    // account for. A terminal's settings would echo it, or take its XON and
    // XOFF bytes as flow control.
    TakingRig rig(ReceiverSide::Raw);
    PtyPair& line = rig.line;
    TakingHost& host = rig.host;
    const Bytes& data = rig.data;
    LineSender sender(line);
    host.onDrain = [&](RecordingHost& h) {
        if (!sender.Started() && IsWaitingForSender(h.status))
            sender.Start(Joined({0x00}, data));
        if (h.status == ProgressStatus(1024, 8192))
            h.running = false;
    };

    RunReception(host, host.settings);
    sender.WaitUntilSent();

    EXPECT_EQ(host.status, "Termine");
    Bytes accounted = ReadWholeFile(host.settings.destinationPath);
    EXPECT_GE(accounted.size(), 1023u);
    const Bytes unread = line.UnreadAtReceiver(data.size() - accounted.size());
    accounted.insert(accounted.end(), unread.begin(), unread.end());
    EXPECT_TRUE(accounted == data);
}

enum class Ends { Complete, StoppedWithBytesTaken, WriteFailing };

struct WrittenCase {
    const char* name;
    Ends ends;
    friend void PrintTo(const WrittenCase& c, std::ostream* out) { *out << c.name; }
};

const WrittenCase WrittenCases[] = {
    {"Complete", Ends::Complete},
    {"StoppedWithBytesTaken", Ends::StoppedWithBytesTaken},
    // Past 3000 bytes the file cannot grow: a write goes only part way.
    {"WriteFailing", Ends::WriteFailing},
};

class WrittenData : public ::testing::TestWithParam<WrittenCase> {};

// What the host is told was written is what the file holds, however the
// reception ends, so that it can stand for the file.
TEST_P(WrittenData, IsWhatTheFileHolds)
{
    const WrittenCase& c = GetParam();
    TakingRig rig;
    PtyPair& line = rig.line;
    TakingHost& host = rig.host;
    const Bytes& data = rig.data;
    // The data comes in two parts, the second once the first is being
    // written, so that bytes are taken while others are still to be written.
    LineSender first(line);
    LineSender second(line);
    size_t heldAtStop = 0;
    host.onDrain = [&](RecordingHost& h) {
        if (!first.Started() && IsWaitingForSender(h.status))
            first.Start(Joined({0x00}, Bytes(data.begin(), data.begin() + 2048)));
        if (!second.Started() && h.status == ProgressStatus(1024, 8192)) {
            first.WaitUntilSent();
            second.Start(Bytes(data.begin() + 2048, data.end()));
        }
        if (c.ends == Ends::StoppedWithBytesTaken && h.running
            && IsProgressStatus(h.status) && host.HeldData() > 0) {
            heldAtStop = host.HeldData();
            h.running = false;
        }
    };

    {
        std::optional<FileSizeLimit> limit;
        if (c.ends == Ends::WriteFailing)
            limit.emplace(3000);
        RunReception(host, host.settings);
    }
    first.WaitUntilSent();
    second.GiveUp();

    const Bytes inFile = ReadWholeFile(host.settings.destinationPath);
    EXPECT_TRUE(host.written == inFile) << host.written.size() << " bytes told, " << inFile.size()
                                        << " in the file";
    switch (c.ends) {
    case Ends::Complete:
        EXPECT_TRUE(inFile == data);
        break;
    case Ends::StoppedWithBytesTaken:
        EXPECT_EQ(host.status, "Termine");
        EXPECT_FALSE(host.stoppedOnSilence);
        EXPECT_GT(heldAtStop, 0u);
        ASSERT_GE(inFile.size(), 1024u + heldAtStop);
        ASSERT_LE(inFile.size(), data.size());
        EXPECT_TRUE(inFile == Bytes(data.begin(), data.begin() + inFile.size()));
        break;
    case Ends::WriteFailing:
        EXPECT_EQ(host.fileErrors.size(), 1u);
        EXPECT_TRUE(inFile == Bytes(data.begin(), data.begin() + 3000));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Endings, WrittenData, ::testing::ValuesIn(WrittenCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
