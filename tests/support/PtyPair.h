#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A pseudo-terminal standing in for a serial line: the test plays the sender
// on the master side, the program opens the slave side by its path.
class PtyPair {
public:
    PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
    ~PtyPair();

    const std::string& SlavePath() const { return slavePath; }

    // Writes everything to the line, as the sender would.
    void Send(const std::vector<unsigned char>& bytes);
    // Closes the sender's side: the line hangs up.
    void HangUp();
    // Bytes the receiver wrote back towards the sender (there must be none).
    std::vector<unsigned char> EchoedBack();
    // Bytes still waiting, unread, at the receiver's side.
    std::vector<unsigned char> UnreadAtReceiver();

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

private:
    std::string folder;
    std::string previousConfig;
    bool hadPreviousConfig = false;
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
