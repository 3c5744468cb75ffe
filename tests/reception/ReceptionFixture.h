#pragma once

#include "Framing.h"
#include "LineSender.h"
#include "PtyPair.h"
#include "ReceptionTexts.h"
#include "RecordingHost.h"
#include "ReleaseFraming.h"
#include "RunReception.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

inline std::vector<unsigned char> Joined(std::vector<unsigned char> first,
                                         const std::vector<unsigned char>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

inline bool IsWaitingForSender(const std::string& status)
{
    return status == ReceptionText::WaitingVersion18 || status == ReceptionText::WaitingVersion17
        || status == ReceptionText::WaitingVersion16;
}

inline std::string ProgressStatus(uint64_t received, uint64_t count)
{
    return "Reception: " + std::to_string(received) + "/" + std::to_string(count) + " Octets Recus";
}

// One reception's surroundings: the receiver's end is COM2, a
// pseudo-terminal set as a new terminal is, so that every test shows the
// reception setting it up; the destination a file in a fresh folder; the
// window a recording host.
class ReceptionRig {
public:
    ReceptionRig()
    {
        portMap.Point("COM2", line.SlavePath());
        host.settings.destinationPath = folder.Path("received.bin");
    }

    // Runs one reception. The sender starts writing `bytes` once the
    // reception waits for it (before, the port is still a cooked terminal),
    // and `user` acts at every drain, as the window's handlers would.
    void Receive(std::vector<unsigned char> bytes,
                 std::function<void(RecordingHost&)> user = {})
    {
        host.onDrain = [this, bytes = std::move(bytes), user](RecordingHost& h) {
            if (!sender.Started() && IsWaitingForSender(h.status))
                sender.Start(bytes);
            if (user)
                user(h);
        };
        RunReception(host, host.settings);
    }

    std::vector<unsigned char> Received() const { return ReadWholeFile(host.settings.destinationPath); }
    uintmax_t ReceivedSize() const
    {
        std::error_code ignored;
        return std::filesystem::file_size(host.settings.destinationPath, ignored);
    }

    PtyPair line{ReceiverSide::NewTerminal};
    TempPortMap portMap;
    TempFolder folder;
    RecordingHost host;
    LineSender sender{line};
};

class ReceptionFixture : public ::testing::Test, protected ReceptionRig {};

// True when `prefix` is where `whole` starts.
inline bool IsPrefixOf(const std::vector<unsigned char>& prefix,
                       const std::vector<unsigned char>& whole)
{
    return prefix.size() <= whole.size() && std::equal(prefix.begin(), prefix.end(), whole.begin());
}
