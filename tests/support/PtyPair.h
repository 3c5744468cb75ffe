#pragma once

#include "FileDescriptor.h"

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <termios.h>
#include <vector>

// How the receiver's side is set before the program opens it.
enum class ReceiverSide {
    // Bytes sent before the program opens the line arrive as sent.
    Raw,
    // As a new terminal is: cooked, echoing, XON/XOFF. Send only once the
    // program has opened the line.
    NewTerminal,
};

// A pseudo-terminal standing in for a serial line: the test plays the sender
// on the master side, the program opens the slave side by its path.
class PtyPair {
public:
    explicit PtyPair(ReceiverSide side = ReceiverSide::Raw);

    const std::string& SlavePath() const { return slavePath; }
    int Master() const { return master.Get(); }
    int Slave() const { return slave.Get(); }
    bool HungUp() const { return !master.IsOpen(); }

    // Writes everything to the line, as the sender would, waiting for room
    // while the receiver does not read. True once every byte went.
    bool Send(const std::vector<unsigned char>& bytes);
    // The same from a sender's own thread: gives up once `giveUp` is set.
    // Returns how many bytes went.
    size_t Send(const unsigned char* bytes, size_t count, const std::atomic<bool>& giveUp);
    // Closes the sender's side: the line hangs up.
    void HangUp();
    // Lets go of the receiver's side, so that a program in another process
    // can have the line alone: a reception refuses a port someone else holds.
    // Bytes sent from then on wait until the program opens the line.
    void ReleaseReceiverSide();
    // Takes what the receiver wrote back towards the sender so far and keeps
    // it, so that a sender's thread may look while it sends.
    void CollectEcho();
    // Bytes the receiver wrote back towards the sender (there must be none).
    std::vector<unsigned char> EchoedBack();
    // Bytes waiting, unread, at the receiver's side: waits for `atLeast` of
    // them (bytes cross a pseudo-terminal a moment after they are written,
    // so a quiet second ends the wait), then takes whatever else is there.
    std::vector<unsigned char> UnreadAtReceiver(size_t atLeast = 0);

    // The settings of the receiver's side, as any program opening it sees them.
    termios ReceiverSettings() const;
    void MakeReceiverRaw();

private:
    FileDescriptor master;
    FileDescriptor slave;
    std::string slavePath;
    std::mutex echoLock;
    std::vector<unsigned char> echoed;
};
