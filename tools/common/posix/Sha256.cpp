/*
 * Computes SHA-256 as hex text, over bytes fed in pieces or over a whole file. Add feeds one
 * running context; HexDigest finishes it and starts it anew, while HexDigestSoFar finishes a copy,
 * so that more can still be added. FileSha256 passes a file through such an object in 64 KiB
 * reads.
 */
#include "Sha256.h"

#include <cerrno>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <vector>

// OpenSSL's, not rounds of our own: it uses the processor's SHA
// instructions, several times faster on the large files of a transfer.
struct Sha256::State {
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
};

Sha256::Sha256() : state(std::make_unique<State>())
{
    EVP_DigestInit_ex(state->digest, EVP_sha256(), nullptr);
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(state->digest);
}

void Sha256::Add(const void* bytes, size_t count)
{
    EVP_DigestUpdate(state->digest, bytes, count);
}

std::string Sha256::HexDigest()
{
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(state->digest, sum, &length);
    // A finished context takes no more bytes until it is initialised again.
    EVP_DigestInit_ex(state->digest, EVP_sha256(), nullptr);
    return HexText(sum, length);
}

std::string Sha256::HexDigestSoFar() const
{
    unsigned char sum[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* copy = EVP_MD_CTX_new();
    EVP_MD_CTX_copy_ex(copy, state->digest);
    EVP_DigestFinal_ex(copy, sum, &length);
    EVP_MD_CTX_free(copy);
    return HexText(sum, length);
}

std::optional<std::string> FileSha256(const std::string& path)
{
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    Sha256 sum;
    std::vector<unsigned char> buffer(64 * 1024);
    ssize_t got;
    while ((got = read(descriptor, buffer.data(), buffer.size())) != 0) {
        // A signal that came before any byte was read is no failure: the read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            // close may overwrite errno, which tells the caller why the read failed.
            const int reason = errno;
            close(descriptor);
            errno = reason;
            return std::nullopt;
        }
        sum.Add(buffer.data(), static_cast<size_t>(got));
    }
    close(descriptor);
    return sum.HexDigest();
}
