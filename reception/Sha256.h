#pragma once

#include <cstddef>
#include <optional>
#include <string>

struct evp_md_ctx_st;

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

private:
    evp_md_ctx_st* digest;
};

// The SHA-256 of a file's contents; empty with errno set when it cannot be
// read to its end.
std::optional<std::string> FileSha256(const std::string& path);
