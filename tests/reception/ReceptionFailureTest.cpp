/*
 * Makes receptions fail while opening the port, creating the destination file, lacking rights or
 * writing data, then checks the ending, the texts shown, the order of events and what stays on
 * disk. The set-up failures come from tables: a case's function alters the test's rig and may
 * leave a lock or another process in Holds, which has to live until the checks are done. The test
 * then runs the reception and compares the shown reason with the case's text, once its
 * placeholders are filled in. The write failures instead send real data and look at how far the
 * file got.
 */
#include "FileSizeLimit.h"
#include "HoldingProcess.h"
#include "ReceptionFixture.h"
#include "TestBytes.h"

#include <algorithm>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <map>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;
using Reception = ReceptionFixture;

// Where an event first comes; past the end when it never does.
size_t Position(const std::vector<std::string>& events, const std::string& event)
{
    // With three events, a missing one gives 3, above any real index. EXPECT_LT on two positions
    // therefore fails when the first event is missing, but holds when only the second is.
    return static_cast<size_t>(std::find(events.begin(), events.end(), event) - events.begin());
}

size_t OpenDescriptorCount()
{
    // Listing the folder itself takes a descriptor, which is counted too. It is there in both
    // counts of a comparison, so it cancels out.
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// Another program's hold on a path: open and locked, as this program locks.
class HeldByAnotherProgram {
public:
    // Nothing is created here, so the path must already exist. O_NONBLOCK keeps the open from
    // waiting on a terminal's carrier, and O_NOCTTY keeps that terminal from becoming this
    // process's own.
    explicit HeldByAnotherProgram(const std::string& path)
        : descriptor(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        // An flock belongs to the open file, not to the process, so this one conflicts with the
        // reception's own open even though both are in the same process. LOCK_NB makes a refusal
        // return at once.
        locked = descriptor.IsOpen() && flock(descriptor.Get(), LOCK_EX | LOCK_NB) == 0;
    }
    bool Locked() const { return locked; }

private:
    // Has to stay open for as long as the path is to be held: closing it gives up the lock.
    FileDescriptor descriptor;
    bool locked = false;
};

// `text` with $folder, $line and $pid replaced by the test's own values.
std::string Filled(std::string text, const std::map<std::string, std::string>& values)
{
    // The search restarts from the beginning after each replacement, so a value must not contain
    // its own name or the loop would not end. "$folder/pipe" with "$folder/" set to "/tmp/x/"
    // becomes "/tmp/x/pipe". Names absent from the map stay as they are, like $USER in the dialout
    // advice.
    for (const auto& [name, value] : values)
        for (size_t at; (at = text.find(name)) != std::string::npos;)
            text.replace(at, name.size(), value);
    return text;
}

// Must not exist on the machine running the tests; the case using it asserts this first.
constexpr const char* UnpluggedAdapter = "/dev/serial/by-id/usb-Tavinel_Test_Unplugged-if00-port0";

// What a case's set-up holds until the case ends: a path held in this
// process, or another process holding it.
struct Holds {
    // Both are filled in place by a case's setUp and left empty by cases that hold nothing.
    // FileNotCreated also reads them to know which state of the file to expect.
    std::optional<HeldByAnotherProgram> holder;
    std::optional<HoldingProcess> otherProcess;

    // Empty without another process, which is harmless because only the reasons of cases that
    // start one contain $pid.
    std::string Pid() const { return otherProcess ? std::to_string(otherProcess->Pid()) : ""; }
};

// One way for a reception's set-up to fail: `setUp` readies the rig.
struct SetUpCase {
    const char* name;
    // An ASSERT failing in here leaves only this function, so the tests must ask HasFatalFailure()
    // after calling it.
    std::function<void(ReceptionRig&, Holds&)> setUp;
    FailureKind kind;
    // The reason shown beside the status text.
    const char* reason;
    friend void PrintTo(const SetUpCase& c, std::ostream* out) { *out << c.name; }
};

std::string CaseName(const ::testing::TestParamInfo<SetUpCase>& info)
{
    return info.param.name;
}

const SetUpCase PortCases[] = {
    {"HeldByAnotherProgram",
     [](ReceptionRig& rig, Holds& holds) {
         // The lock is taken inside the test's own process, and the expected reason names no
         // program, unlike the cases below that start another process.
         holds.holder.emplace(rig.line.SlavePath());
         ASSERT_TRUE(holds.holder->Locked());
     }, FailureKind::PortBusy,
     "COM2 ($line) est occupe par un autre programme."},
    {"HeldByATerminalProgram",
     [](ReceptionRig& rig, Holds& holds) {
         holds.otherProcess.emplace(rig.line.SlavePath(), "minicom");
         ASSERT_TRUE(holds.otherProcess->Holding());
     }, FailureKind::PortBusy,
     "COM2 ($line) est occupe par un autre programme : minicom (pid $pid)."},
    {"HeldByAnotherReceiver",
     [](ReceptionRig& rig, Holds& holds) {
         holds.otherProcess.emplace(rig.line.SlavePath(), "tavinel", HoldingProcess::Lock::Yes);
         ASSERT_TRUE(holds.otherProcess->Holding());
     }, FailureKind::PortBusy,
     "COM2 ($line) est occupe par un autre programme : tavinel (pid $pid)."},
    {"MappedToAMissingDevice",
     [](ReceptionRig& rig, Holds&) {
         // Nothing creates this path in the test's folder, so the port is mapped but its device is
         // absent.
         rig.portMap.Point("COM3", rig.folder.Path("unplugged-adapter"));
         rig.host.settings.portName = "COM3";
     }, FailureKind::PortAbsent,
     "COM3 ($folder/unplugged-adapter) est absent."},
    {"MappedToAnUnpluggedAdapter",
     [](ReceptionRig& rig, Holds&) {
         ASSERT_FALSE(std::filesystem::exists(UnpluggedAdapter));
         // A missing path under /dev/serial/by-id gets a reason that also asks whether the adapter
         // is plugged in; the plain missing path above does not.
         rig.portMap.Point("COM3", UnpluggedAdapter);
         rig.host.settings.portName = "COM3";
     }, FailureKind::PortAbsent,
     "COM3 (/dev/serial/by-id/usb-Tavinel_Test_Unplugged-if00-port0) est absent : l'adaptateur est-il branche ?"},
    {"MissingDevicePath",
     [](ReceptionRig& rig, Holds&) { rig.host.settings.portName = rig.folder.Path("ttyUSB9"); },
     FailureKind::PortAbsent,
     "$folder/ttyUSB9 est absent."},
    {"MappedToARegularFile",
     [](ReceptionRig& rig, Holds&) {
         // The file exists and can be opened, so only its not being a terminal can make the port
         // fail.
         WriteWholeFile(rig.folder.Path("notes.txt"), {'a', 'b'});
         rig.portMap.Point("COM2", rig.folder.Path("notes.txt"));
     }, FailureKind::PortNotSerial,
     "COM2 ($folder/notes.txt) n'est pas un port serie."},
    {"MappedToAFolder", [](ReceptionRig& rig, Holds&) { rig.portMap.Point("COM2", rig.folder.Path("")); },
     FailureKind::PortNotSerial,
     "COM2 ($folder/) n'est pas un port serie."},
};

// ReceptionFixture already brings in ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class PortNotOpened : public ReceptionFixture, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(PortNotOpened, ShowsTheOpeningErrorAndItsReasonAndCreatesNoFile)
{
    Holds holds;
    GetParam().setUp(*this, holds);
    if (HasFatalFailure())
        return;
    // Counted after the set-up, so that a descriptor held by the case is in both counts and a
    // difference can only come from the reception.
    const size_t descriptorsBefore = OpenDescriptorCount();

    const ReceptionResult result = RunReception(host, host.settings);

    EXPECT_EQ(result.ending, ReceptionEnding::PortNotOpened);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, GetParam().kind);
    EXPECT_EQ(result.bytesWritten, 0u);
    const std::string reason = Filled(GetParam().reason, {
        {"$folder/", folder.Path("")},
        {"$line", line.SlavePath()},
        {"$pid", holds.Pid()},
    });
    // The host is given an empty reason first and the real one after it, both before the controls
    // are reset.
    EXPECT_EQ(host.failureReasons, (std::vector<std::string>{"", reason}));
    EXPECT_EQ(host.resetsAtReason, (std::vector<int>{0, 0}));

    EXPECT_EQ(host.Statuses(), (std::vector<std::string>{
                                   "Ouverture du port de communication...",
                                   "Erreur d'ouverture du port de communication",
                               }));
    EXPECT_LT(Position(host.events, "status:Erreur d'ouverture du port de communication"),
              Position(host.events, "reset"));
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.waits, 0);
    // The port is opened before the destination is created, so a failure there must leave no file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(host.settings.destinationPath));
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(Ports, PortNotOpened, ::testing::ValuesIn(PortCases), CaseName);

// Content put in a destination before it is locked, to show afterwards that the refused reception
// did not empty it.
const Bytes Earlier(700, 'e');

const SetUpCase FileCases[] = {
    {"MissingFolder",
     [](ReceptionRig& rig, Holds&) {
         // Two folders are missing, and the reason must name the outermost one, no-such-folder,
         // not deeper.
         rig.host.settings.destinationPath = rig.folder.Path("no-such-folder/deeper/received.bin");
     }, FailureKind::FolderMissing,
     "$folder/no-such-folder/deeper/received.bin : le dossier $folder/no-such-folder n'existe pas."},
    {"EmptyPath", [](ReceptionRig& rig, Holds&) { rig.host.settings.destinationPath = ""; },
     FailureKind::NoDestination,
     "Aucun fichier de destination n'est indique."},
    {"IsAFolder", [](ReceptionRig& rig, Holds&) { rig.host.settings.destinationPath = rig.folder.Path(""); },
     FailureKind::DestinationIsFolder,
     "$folder/ est un dossier."},
    {"LockedByAnotherProgram",
     [](ReceptionRig& rig, Holds& holds) {
         // The file has to be written before the hold is taken, because the hold opens an existing
         // path only.
         WriteWholeFile(rig.host.settings.destinationPath, Earlier);
         holds.holder.emplace(rig.host.settings.destinationPath);
         ASSERT_TRUE(holds.holder->Locked());
     }, FailureKind::DestinationBusy,
     "$folder/received.bin est utilise par un autre programme."},
    {"LockedByAnotherReceiver",
     [](ReceptionRig& rig, Holds& holds) {
         WriteWholeFile(rig.host.settings.destinationPath, Earlier);
         holds.otherProcess.emplace(rig.host.settings.destinationPath, "tavinel", HoldingProcess::Lock::Yes);
         ASSERT_TRUE(holds.otherProcess->Holding());
     }, FailureKind::DestinationBusy,
     "$folder/received.bin est utilise par un autre programme : tavinel (pid $pid)."},
    {"PipeWithNoReader",
     [](ReceptionRig& rig, Holds&) {
         rig.host.settings.destinationPath = rig.folder.Path("pipe");
         // Opening a pipe for writing while nobody reads it either blocks or, when non-blocking,
         // fails. The reception must report this and not hang.
         ASSERT_EQ(mkfifo(rig.host.settings.destinationPath.c_str(), 0600), 0);
     }, FailureKind::PipeWithoutReader,
     "$folder/pipe est un tube nomme sans lecteur."},
};

class FileNotCreated : public ReceptionFixture, public ::testing::WithParamInterface<SetUpCase> {};

// The sender is already sending: the reception must end before reading a byte.
TEST_P(FileNotCreated, EndsBeforeAwaitingAnythingAndLeavesTheFileAlone)
{
    const Bytes sent{0xA5, 0x01, 0x02};
    Holds holds;
    GetParam().setUp(*this, holds);
    if (HasFatalFailure())
        return;
    // Made raw before anything is sent: a terminal's usual settings could echo or alter the bytes,
    // and the comparison of unread bytes below would fail.
    line.MakeReceiverRaw();
    line.Send(sent);
    const size_t descriptorsBefore = OpenDescriptorCount();

    const ReceptionResult result = RunReception(host, host.settings);

    EXPECT_EQ(result.ending, ReceptionEnding::FileNotCreated);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, GetParam().kind);
    EXPECT_FALSE(result.anythingReceived);
    EXPECT_EQ(host.Statuses(), (std::vector<std::string>{
                                   "Ouverture du port de communication...",
                                   "Erreur de creation du fichier",
                               }));
    const std::string reason = Filled(GetParam().reason, {
        {"$folder/", folder.Path("")},
        {"$pid", holds.Pid()},
    });
    EXPECT_EQ(host.failureReasons, (std::vector<std::string>{"", reason}));
    EXPECT_EQ(host.resetsAtReason, (std::vector<int>{0, 0}));
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.waits, 0);
    // All three bytes are still on the line, so the reception neither read nor flushed them.
    EXPECT_EQ(line.UnreadAtReceiver(sent.size()), sent);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    // A locked file must still hold its 700 earlier bytes; flock is advisory, so it can be read
    // while held. Otherwise the default name is checked, because the case's own path may be a
    // folder or pipe that does exist.
    if (holds.holder || holds.otherProcess)
        EXPECT_EQ(ReadWholeFile(host.settings.destinationPath), Earlier);
    else
        EXPECT_FALSE(std::filesystem::exists(folder.Path("received.bin")));
}

INSTANTIATE_TEST_SUITE_P(Destinations, FileNotCreated, ::testing::ValuesIn(FileCases), CaseName);

// Runs `reception` as the user "nobody" in a child and returns what it
// wrote; root may open and write anything, so rights only show that way.
std::string AsNobody(const std::function<std::string()>& reception)
{
    int ends[2];
    if (pipe(ends) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        // The groups go first, since after setuid the process no longer has the right to change
        // them. Root's extra groups are dropped too, as one of them could open the port.
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        const std::string said = reception();
        // _exit skips destructors and exit handlers, so the child does not clean up what it shares
        // with the parent, such as temporary folders.
        _exit(write(ends[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 4);
    }
    // While the parent kept this end open, its read loop would not see the end of the data.
    close(ends[1]);
    std::string said;
    char buffer[4096];
    // Read to the end before waiting: a child blocked on a full pipe would not exit.
    for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<size_t>(got));
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? said : "the child failed";
}

struct RightsCase {
    const char* name;
    // The port's mode; its group is dialout.
    mode_t portMode;
    const char* status;
    const char* reason;
};

TEST(WithoutTheRight, TheReasonSaysWhatIsRefusedAndHowToGetTheRight)
{
    const group* dialout = getgrnam("dialout");
    if (geteuid() != 0 || !dialout)
        GTEST_SKIP() << "needs root, to hand the port to the group dialout and to become nobody";
    // With 0660, nobody is neither owner nor in the group, so the port is refused. With 0666 the
    // port opens, and the refusal comes from the folder, which only root may write in.
    const RightsCase cases[] = {
        {"a port of a group the user is not in", 0660, "Erreur d'ouverture du port de communication",
         "Acces refuse a COM2 ($line) : rejoignez le groupe dialout (sudo usermod -aG dialout $USER) puis "
         "reconnectez-vous."},
        {"a folder the user may not write in", 0666, "Erreur de creation du fichier",
         "$folder/received.bin : pas le droit d'ecrire ici."},
    };
    for (const RightsCase& c : cases) {
        SCOPED_TRACE(c.name);
        ReceptionRig rig;
        ASSERT_EQ(fchown(rig.line.Slave(), 0, dialout->gr_gid), 0);
        ASSERT_EQ(fchmod(rig.line.Slave(), c.portMode), 0);
        // Others may enter both folders but not write there, so the port map can be reached and a
        // refusal has the cause the case intends.
        ASSERT_EQ(chmod(rig.portMap.Folder().c_str(), 0755), 0);
        ASSERT_EQ(chmod(rig.folder.Path("").c_str(), 0755), 0);

        // The child works on its own copy of the rig, so what its host recorded must come back as
        // text: the status, a line break, then the last reason.
        const std::string said = AsNobody([&rig] {
            RunReception(rig.host, rig.host.settings);
            return rig.host.status + "\n" + rig.host.failureReasons.back();
        });

        const std::string reason =
            Filled(c.reason, {{"$folder/", rig.folder.Path("")}, {"$line", rig.line.SlavePath()}});
        EXPECT_EQ(said, c.status + std::string("\n") + reason);
    }
}

// Every reception writing to /dev/full locks it, so its cases run one after
// the other. The message names the file by its full path, however the user
// typed it; the file is already given back while the message shows.
TEST(FullDisk, ReportsTheFileErrorThenResets)
{
    const std::string message = "Disque plein lors de l'accès à /dev/full.";
    // From /home/u/build the second spelling is "../../../dev/full".
    const std::string spellings[] = {
        "/dev/full",
        std::filesystem::relative("/dev/full", std::filesystem::current_path()).string(),
    };
    for (const std::string& path : spellings) {
        SCOPED_TRACE(path);
        ReceptionRig rig;
        rig.host.settings.destinationPath = path;
        rig.host.settings.variant = ProtocolVariant::Tavinel17;
        rig.host.settings.byteCount = 2000;
        bool releasedDuringMessage = false;
        // The trial lock succeeds only if the reception has let go of the file by now; it is a
        // temporary, dropped at the end of the statement.
        rig.host.onFileError = [&](RecordingHost&) {
            releasedDuringMessage = HeldByAnotherProgram("/dev/full").Locked();
        };

        rig.Receive(Joined({0x00}, PatternBytes(2000)));

        EXPECT_EQ(rig.host.fileErrors, std::vector<std::string>{message});
        ASSERT_TRUE(rig.host.result);
        EXPECT_EQ(rig.host.result->ending, ReceptionEnding::WriteFailed);
        EXPECT_EQ(rig.host.result->failure->kind, FailureKind::DiskFull);
        // Writes to /dev/full fail with ENOSPC, so not one byte counts as written and no progress
        // step replaces the status below.
        EXPECT_EQ(rig.host.result->bytesWritten, 0u);
        EXPECT_TRUE(releasedDuringMessage);
        EXPECT_EQ(rig.host.resets, 1);
        EXPECT_LT(Position(rig.host.events, "fileError:" + message),
                  Position(rig.host.events, "reset"));
        EXPECT_EQ(rig.host.status, "Reception des donnees...");
        EXPECT_EQ(rig.host.Statuses().back(), "Reception des donnees...");
    }
}

// The write fails in the middle of the data: the steps shown are those
// before the failing byte, and the bytes before it stay in the file.
TEST_F(Reception, WriteFailingMidDataKeepsWhatWasWritten)
{
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 8192;
    const Bytes data = PatternBytes(8192);
    {
        // The block keeps the limit to the reception alone; the checks after it run without one.
        const FileSizeLimit limit(3000);
        Receive(Joined({0x00}, data));
    }

    EXPECT_EQ(host.fileErrors, std::vector<std::string>{"Taille maximale de fichier dépassée lors de "
                                                        "l'accès à " + host.settings.destinationPath + "."});
    ASSERT_TRUE(host.result);
    EXPECT_EQ(host.result->ending, ReceptionEnding::WriteFailed);
    EXPECT_EQ(host.result->failure->kind, FailureKind::FileTooLarge);
    EXPECT_EQ(host.result->bytesWritten, 3000u);
    EXPECT_EQ(host.result->expectedCount, 8192u);
    EXPECT_EQ(host.resets, 1);
    // Steps come every 1024 bytes. The file stops at 3000, so 1024 and 2048 are shown and 3072 is
    // not reached, although 952 more bytes were written after the last step.
    EXPECT_EQ(host.status, ProgressStatus(2048, 8192));
    EXPECT_EQ(host.EventsOf("position:"), (std::vector<std::string>{"0", "0", "1024", "2048"}));
    EXPECT_EQ(Received(), Bytes(data.begin(), data.begin() + 3000));
}

} // namespace
