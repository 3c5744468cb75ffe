/*
 * Runs a reception against the recording host, starting the sender from within the host's drains,
 * then reads the result back from the destination file.
 */
#include "ReceptionRig.h"

#include "RunReception.h"
#include "TestBytes.h"

#include <filesystem>
#include <utility>

ReceptionRig::ReceptionRig()
{
    portMap.Point("COM2", line.SlavePath());
    host.settings.destinationPath = folder.Path("received.bin");
}

void ReceptionRig::Receive(SendingPlan plan, std::function<void(RecordingHost&)> user)
{
    host.onDrain = [this, plan = std::move(plan), user = std::move(user)](RecordingHost& h) {
        // Later drains may still see the waiting status; assigning a new thread over a joinable
        // one would terminate the program.
        if (!sender.Started() && IsWaitingForSender(h.status))
            sender.Start(plan);
        if (user)
            user(h);
    };
    RunReception(host, host.settings);
}

void ReceptionRig::Receive(std::vector<unsigned char> bytes, std::function<void(RecordingHost&)> user)
{
    SendingPlan plan;
    plan.bytes = std::move(bytes);
    Receive(std::move(plan), std::move(user));
}

std::vector<unsigned char> ReceptionRig::Received() const
{
    return ReadWholeFile(host.settings.destinationPath);
}

uintmax_t ReceptionRig::ReceivedSize() const
{
    // Given an error code, file_size reports a missing file as the largest uintmax_t instead of
    // throwing.
    std::error_code ignored;
    return std::filesystem::file_size(host.settings.destinationPath, ignored);
}
