#include "PtyPair.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

std::string MakeTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tavinel-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    return pattern;
}

std::vector<unsigned char> DrainNonBlocking(int descriptor)
{
    std::vector<unsigned char> bytes;
    const int flags = fcntl(descriptor, F_GETFL);
    fcntl(descriptor, F_SETFL, flags | O_NONBLOCK);
    unsigned char buffer[4096];
    for (;;) {
        const ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    fcntl(descriptor, F_SETFL, flags);
    return bytes;
}

} // namespace

PtyPair::PtyPair()
{
    char name[256];
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath = name;
    // The sender's side must not transform what the test sends.
    termios raw;
    tcgetattr(master, &raw);
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
}

PtyPair::~PtyPair()
{
    HangUp();
    if (slave >= 0)
        close(slave);
}

void PtyPair::Send(const std::vector<unsigned char>& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t written = write(master, bytes.data() + sent, bytes.size() - sent);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            throw std::runtime_error("write to the pseudo-terminal failed");
        sent += static_cast<size_t>(written);
    }
}

void PtyPair::HangUp()
{
    if (master >= 0)
        close(master);
    master = -1;
}

std::vector<unsigned char> PtyPair::EchoedBack()
{
    return DrainNonBlocking(master);
}

std::vector<unsigned char> PtyPair::UnreadAtReceiver()
{
    return DrainNonBlocking(slave);
}

TempPortMap::TempPortMap() : folder(MakeTempFolder())
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME")) {
        hadPreviousConfig = true;
        previousConfig = config;
    }
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    std::filesystem::create_directories(folder + "/tavinel/ports");
}

TempPortMap::~TempPortMap()
{
    if (hadPreviousConfig)
        setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void TempPortMap::Point(const std::string& comName, const std::string& target)
{
    const std::filesystem::path entry = folder + "/tavinel/ports/" + comName;
    std::error_code ignored;
    std::filesystem::remove(entry, ignored);
    std::filesystem::create_symlink(target, entry);
}

TempFolder::TempFolder() : folder(MakeTempFolder()) {}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::vector<unsigned char> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> PatternBytes(size_t count, unsigned seed)
{
    std::vector<unsigned char> bytes(count);
    uint32_t state = seed * 2654435761u + 1;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>(i < 256 ? i : state >> 24);
    }
    return bytes;
}
