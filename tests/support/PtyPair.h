#pragma once

#include "ScopedEnvironment.h"

#include <atomic>
#include <cstddef>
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
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();

    const std::string& SlavePath() const { return slavePath; }

    // Writes everything to the line, as the sender would, waiting for room
    // while the receiver does not read. Gives up, returning false, once
    // `giveUp` is set.
    bool Send(const std::vector<unsigned char>& bytes,
              const std::atomic<bool>* giveUp = nullptr);
    // Closes the sender's side: the line hangs up.
    void HangUp();
    // Lets go of the receiver's side, so that a program in another process
    // can have the line alone: a reception refuses a port someone else holds.
    // Bytes sent from then on wait until the program opens the line.
    void ReleaseReceiverSide();
    // Bytes the receiver wrote back towards the sender (there must be none).
    std::vector<unsigned char> EchoedBack();
    // Bytes waiting, unread, at the receiver's side: waits for `atLeast` of
    // them (bytes cross a pseudo-terminal a moment after they are written,
    // so a quiet second ends the wait), then takes whatever else is there.
    std::vector<unsigned char> UnreadAtReceiver(size_t atLeast = 0);

    // The settings of the receiver's side, as any program opening it sees them.
    termios ReceiverSettings() const;
    void MakeReceiverRaw();

    int master = -1;
    int slave = -1;

private:
    std::string slavePath;
};

// A temporary XDG_CONFIG_HOME whose port map points COMn at a path.
class TempPortMap {
public:
    TempPortMap();
    TempPortMap(const TempPortMap&) = delete;
    TempPortMap& operator=(const TempPortMap&) = delete;
    ~TempPortMap();

    void Point(const std::string& comName, const std::string& target);
    const std::string& Folder() const { return folder; }
    std::string EntryPath(const std::string& comName) const;

private:
    std::string folder;
    ScopedEnvironment configHome;
};

// A temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    std::string Path(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};

std::vector<unsigned char> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes);
// A deterministic run of bytes covering every byte value.
std::vector<unsigned char> PatternBytes(size_t count, unsigned seed = 1);
