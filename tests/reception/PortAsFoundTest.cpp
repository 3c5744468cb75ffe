// A reception leaves the port as it found it, however it ends: the port may
// be the machine's console, or the line of a terminal program used between
// two files.
#include "FileSizeLimit.h"
#include "ReceptionFixture.h"
#include "TestBytes.h"

#include <functional>
#include <sstream>
#include <sys/ioctl.h>
#include <termios.h>

namespace {

using Bytes = std::vector<unsigned char>;

// What `stty 9600 cs7 parenb icanon echo` asks for, and a few settings that
// a reception changes on its way. A pseudo-terminal keeps every one of them
// but cs7 and parenb: the kernel gives a pseudo-terminal 8 bits and no
// parity whatever is asked.
termios SettingsBefore(termios settings)
{
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    settings.c_cflag = (settings.c_cflag & ~CSIZE) | CS7 | PARENB | CSTOPB;
    settings.c_cflag &= ~(CRTSCTS | CLOCAL);
    settings.c_lflag |= ICANON | ECHO | ISIG;
    settings.c_iflag |= ICRNL | IXON | IXOFF;
    settings.c_oflag |= OPOST | ONLCR;
    settings.c_cc[VMIN] = 4;
    settings.c_cc[VTIME] = 7;
    return settings;
}

// Every field of the record that differs, named; empty when none does.
std::string Differences(const termios& before, const termios& after)
{
    std::ostringstream differences;
    const auto compare = [&](const char* field, unsigned long was, unsigned long is) {
        if (was != is)
            differences << field << " was " << std::hex << was << ", is " << is << std::dec << "; ";
    };
    compare("c_iflag", before.c_iflag, after.c_iflag);
    compare("c_oflag", before.c_oflag, after.c_oflag);
    compare("c_cflag", before.c_cflag, after.c_cflag);
    compare("c_lflag", before.c_lflag, after.c_lflag);
    compare("input speed", cfgetispeed(&before), cfgetispeed(&after));
    compare("output speed", cfgetospeed(&before), cfgetospeed(&after));
    for (size_t at = 0; at < NCCS; ++at)
        compare(("c_cc[" + std::to_string(at) + "]").c_str(), before.c_cc[at], after.c_cc[at]);
    return differences.str();
}

// One way for a reception to end, brought about on the rig.
struct EndingCase {
    const char* name;
    std::function<void(ReceptionRig&)> run;
    ReceptionEnding ending;
    friend void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }
};

constexpr int NullDiscipline = 27;

// The line discipline that takes the line's bytes: a pseudo-terminal with
// the null discipline fails every read without hanging up.
bool SetDiscipline(int descriptor, int discipline)
{
    return ioctl(descriptor, TIOCSETD, &discipline) == 0;
}

bool NullDisciplineOffered(int descriptor)
{
    return SetDiscipline(descriptor, NullDiscipline) && SetDiscipline(descriptor, N_TTY);
}

const EndingCase Endings[] = {
    {"Complete",
     [](ReceptionRig& rig) {
         rig.host.settings.variant = ProtocolVariant::Tavinel17;
         rig.host.settings.byteCount = 2000;
         rig.Receive(Joined({0x00}, PatternBytes(2000)));
     },
     ReceptionEnding::Complete},
    {"Stopped",
     [](ReceptionRig& rig) {
         rig.host.settings.variant = ProtocolVariant::Tavinel17;
         rig.host.settings.byteCount = 2000;
         rig.Receive(Joined({0x00}, PatternBytes(600)), [](RecordingHost& h) {
             if (h.status == "Reception des donnees..." && h.written.size() == 600)
                 h.running = false;
         });
     },
     ReceptionEnding::Stopped},
    // The discipline comes back as the reception closes the port, so that
    // the settings can be put back at all.
    {"ReadFailed",
     [](ReceptionRig& rig) {
         rig.host.settings.variant = ProtocolVariant::Tavinel17;
         rig.host.settings.byteCount = 2000;
         bool failing = false;
         rig.host.onDrain = [&](RecordingHost& h) {
             if (!failing && IsWaitingForSender(h.status))
                 failing = SetDiscipline(rig.line.Slave(), NullDiscipline);
             if (failing && h.resets > 0)
                 SetDiscipline(rig.line.Slave(), N_TTY);
         };
         if (!NullDisciplineOffered(rig.line.Slave()))
             return;
         RunReception(rig.host, rig.host.settings);
     },
     ReceptionEnding::ReadFailed},
    {"WriteFailed",
     [](ReceptionRig& rig) {
         rig.host.settings.variant = ProtocolVariant::Tavinel17;
         rig.host.settings.byteCount = 8192;
         const FileSizeLimit limit(3000);
         rig.Receive(Joined({0x00}, PatternBytes(8192)));
     },
     ReceptionEnding::WriteFailed},
    {"ConfigurationRefused",
     [](ReceptionRig& rig) {
         rig.host.settings.lineSpeed = 12345;
         RunReception(rig.host, rig.host.settings);
     },
     ReceptionEnding::PortNotOpened},
};

class EveryEnding : public ReceptionFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EveryEnding, LeavesThePortSettingsAsTheyWere)
{
    const termios wanted = SettingsBefore(line.ReceiverSettings());
    ASSERT_EQ(tcsetattr(line.Slave(), TCSANOW, &wanted), 0);
    const termios before = line.ReceiverSettings();
    ASSERT_EQ(cfgetospeed(&before), speed_t(B9600));
    ASSERT_TRUE(before.c_lflag & ICANON);

    GetParam().run(*this);
    if (!host.result)
        GTEST_SKIP() << "this kernel offers no null line discipline";

    EXPECT_EQ(host.result->ending, GetParam().ending);
    EXPECT_FALSE(host.link.IsOpen());
    EXPECT_EQ(Differences(before, line.ReceiverSettings()), "");
}

INSTANTIATE_TEST_SUITE_P(Endings, EveryEnding, ::testing::ValuesIn(Endings),
                         [](const ::testing::TestParamInfo<EndingCase>& info) { return info.param.name; });

} // namespace
