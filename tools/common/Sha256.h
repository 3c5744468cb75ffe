#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// SHA-256 of a stream of bytes, written as 64 lowercase hexadecimal digits,
// the form sha256sum prints, so that the sender's and the receiver's figures
// can be compared by eye or by script.
class Sha256 {
public:
    Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;
    ~Sha256();

    void Add(const void* bytes, size_t count);
    // Ends the stream; the object then starts a new one.
    std::string HexDigest();
    // The digest of the bytes added so far; the stream goes on.
    std::string HexDigestSoFar() const;

private:
    // The system's own SHA-256 (OpenSSL's, or Windows' CNG), which uses the
    // processor's SHA instructions.
    struct State;
    std::unique_ptr<State> state;
};

// Bytes as lowercase hexadecimal digits, two a byte.
std::string HexText(const unsigned char* bytes, size_t count);

// The SHA-256 of a file's contents; empty with errno set when it cannot be
// read to its end.
std::optional<std::string> FileSha256(const std::string& path);
