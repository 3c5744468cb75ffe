#pragma once

#include "LineSender.h"
#include "PtyPair.h"
#include "TempFolder.h"
#include "ReceptionStatus.h"
#include "RecordingHost.h"

#include <cstdint>
#include <functional>
#include <vector>

// One reception's surroundings: the receiver's end is COM2, a
// pseudo-terminal set as a new terminal is, so that every reception is seen
// setting it up; the destination a file in a fresh folder; the window a
// recording host.
class ReceptionRig {
public:
    ReceptionRig();

    // Runs one reception. The sender starts on its plan once the reception
    // waits for it (before, the port is still a cooked terminal), and `user`
    // acts at every drain, as the window's handlers would.
    void Receive(SendingPlan plan, std::function<void(RecordingHost&)> user = {});
    void Receive(std::vector<unsigned char> bytes, std::function<void(RecordingHost&)> user = {});

    std::vector<unsigned char> Received() const;
    uintmax_t ReceivedSize() const;

    PtyPair line{ReceiverSide::NewTerminal};
    TempPortMap portMap;
    TempFolder folder;
    RecordingHost host;
    LineSender sender{line};
};
