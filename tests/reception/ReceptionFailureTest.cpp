#include "ReceptionFixture.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<unsigned char>;
using Reception = ReceptionFixture;

// Where an event first comes; past the end when it never does.
size_t Position(const std::vector<std::string>& events, const std::string& event)
{
    return static_cast<size_t>(std::find(events.begin(), events.end(), event) - events.begin());
}

size_t OpenDescriptorCount()
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                             std::filesystem::directory_iterator()));
}

// Another program's hold on a path: open and locked, as this program locks.
class HeldByAnotherProgram {
public:
    explicit HeldByAnotherProgram(const std::string& path)
        : descriptor(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
    {
        locked = descriptor >= 0 && flock(descriptor, LOCK_EX | LOCK_NB) == 0;
    }
    HeldByAnotherProgram(const HeldByAnotherProgram&) = delete;
    HeldByAnotherProgram& operator=(const HeldByAnotherProgram&) = delete;
    ~HeldByAnotherProgram()
    {
        if (descriptor >= 0)
            close(descriptor);
    }
    bool Locked() const { return locked; }

private:
    int descriptor;
    bool locked = false;
};

enum class PortProblem { HeldByAnotherProgram, MappedToAMissingDevice, MissingDevicePath };

struct PortCase {
    const char* name;
    PortProblem problem;
    friend void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }
};

const PortCase PortCases[] = {
    {"HeldByAnotherProgram", PortProblem::HeldByAnotherProgram},
    {"MappedToAMissingDevice", PortProblem::MappedToAMissingDevice},
    {"MissingDevicePath", PortProblem::MissingDevicePath},
};

class PortNotOpened : public ReceptionFixture, public ::testing::WithParamInterface<PortCase> {};

TEST_P(PortNotOpened, ShowsTheOpeningErrorAndCreatesNoFile)
{
    std::optional<HeldByAnotherProgram> holder;
    switch (GetParam().problem) {
    case PortProblem::HeldByAnotherProgram:
        holder.emplace(line.SlavePath());
        ASSERT_TRUE(holder->Locked());
        break;
    case PortProblem::MappedToAMissingDevice:
        portMap.Point("COM3", folder.Path("unplugged-adapter"));
        host.settings.portName = "COM3";
        break;
    case PortProblem::MissingDevicePath:
        host.settings.portName = folder.Path("ttyUSB9");
        break;
    }
    const size_t descriptorsBefore = OpenDescriptorCount();

    RunReception(host, host.settings);

    EXPECT_EQ(host.Statuses(), (std::vector<std::string>{
                                   "Ouverture du port de communication...",
                                   "Erreur d'ouverture du port de communication",
                               }));
    EXPECT_LT(Position(host.events, "status:Erreur d'ouverture du port de communication"),
              Position(host.events, "reset"));
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.waits, 0);
    EXPECT_FALSE(std::filesystem::exists(host.settings.destinationPath));
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

INSTANTIATE_TEST_SUITE_P(Ports, PortNotOpened, ::testing::ValuesIn(PortCases),
                         [](const auto& info) { return std::string(info.param.name); });

enum class FileProblem { MissingFolder, EmptyPath, IsAFolder, LockedByAnotherProgram, PipeWithNoReader };

struct FileCase {
    const char* name;
    FileProblem problem;
    friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

const FileCase FileCases[] = {
    {"MissingFolder", FileProblem::MissingFolder},
    {"EmptyPath", FileProblem::EmptyPath},
    {"IsAFolder", FileProblem::IsAFolder},
    {"LockedByAnotherProgram", FileProblem::LockedByAnotherProgram},
    {"PipeWithNoReader", FileProblem::PipeWithNoReader},
};

class FileNotCreated : public ReceptionFixture, public ::testing::WithParamInterface<FileCase> {};

// The sender is already sending: the reception must end before reading a byte.
TEST_P(FileNotCreated, EndsBeforeAwaitingAnythingAndLeavesTheFileAlone)
{
    const Bytes earlier(700, 'e');
    const Bytes sent{0xA5, 0x01, 0x02};
    std::optional<HeldByAnotherProgram> holder;
    switch (GetParam().problem) {
    case FileProblem::MissingFolder:
        host.settings.destinationPath = folder.Path("no-such-folder/received.bin");
        break;
    case FileProblem::EmptyPath:
        host.settings.destinationPath = "";
        break;
    case FileProblem::IsAFolder:
        host.settings.destinationPath = folder.Path("");
        break;
    case FileProblem::LockedByAnotherProgram:
        WriteWholeFile(host.settings.destinationPath, earlier);
        holder.emplace(host.settings.destinationPath);
        ASSERT_TRUE(holder->Locked());
        break;
    case FileProblem::PipeWithNoReader:
        host.settings.destinationPath = folder.Path("pipe");
        ASSERT_EQ(mkfifo(host.settings.destinationPath.c_str(), 0600), 0);
        break;
    }
    line.MakeReceiverRaw();
    line.Send(sent);
    const size_t descriptorsBefore = OpenDescriptorCount();

    RunReception(host, host.settings);

    EXPECT_EQ(host.Statuses(), (std::vector<std::string>{
                                   "Ouverture du port de communication...",
                                   "Erreur de creation du fichier",
                               }));
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.waits, 0);
    EXPECT_EQ(line.UnreadAtReceiver(sent.size()), sent);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    if (holder)
        EXPECT_EQ(ReadWholeFile(host.settings.destinationPath), earlier);
    else
        EXPECT_FALSE(std::filesystem::exists(folder.Path("received.bin")));
}

INSTANTIATE_TEST_SUITE_P(Destinations, FileNotCreated, ::testing::ValuesIn(FileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every reception writing to /dev/full locks it, so its cases run one after
// the other. The message names the file by its full path, however the user
// typed it; the file is already given back while the message shows.
TEST(FullDisk, ReportsTheFileErrorThenResets)
{
    const std::string message = "Disque plein lors de l'accès à /dev/full.";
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
        rig.host.onFileError = [&](RecordingHost&) {
            releasedDuringMessage = HeldByAnotherProgram("/dev/full").Locked();
        };

        rig.Receive(Joined({0x00}, PatternBytes(2000)));

        EXPECT_EQ(rig.host.fileErrors, std::vector<std::string>{message});
        EXPECT_TRUE(releasedDuringMessage);
        EXPECT_EQ(rig.host.resets, 1);
        EXPECT_LT(Position(rig.host.events, "fileError:" + message),
                  Position(rig.host.events, "reset"));
        EXPECT_EQ(rig.host.status, "Reception des donnees...");
        EXPECT_EQ(rig.host.Statuses().back(), "Reception des donnees...");
    }
}

// A ceiling on the size of the files this process writes; a write past it
// fails (EFBIG) instead of stopping the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    sighandler_t previousHandler;
};

// The write fails in the middle of the data: the steps shown are those
// before the failing byte, and the bytes before it stay in the file.
TEST_F(Reception, WriteFailingMidDataKeepsWhatWasWritten)
{
    host.settings.variant = ProtocolVariant::Tavinel17;
    host.settings.byteCount = 8192;
    const Bytes data = PatternBytes(8192);
    {
        const FileSizeLimit limit(3000);
        Receive(Joined({0x00}, data));
    }

    EXPECT_EQ(host.fileErrors, std::vector<std::string>{"Taille maximale de fichier dépassée lors de "
                                                        "l'accès à " + host.settings.destinationPath + "."});
    EXPECT_EQ(host.resets, 1);
    EXPECT_EQ(host.status, ProgressStatus(2048, 8192));
    EXPECT_EQ(host.EventsOf("position:"), (std::vector<std::string>{"0", "0", "1024", "2048"}));
    EXPECT_EQ(Received(), Bytes(data.begin(), data.begin() + 3000));
}

} // namespace
