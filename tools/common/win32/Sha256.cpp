/*
 * Computes SHA-256 as hex text, over bytes added in pieces or over a whole file. The algorithm
 * provider stays open as long as the object; HexDigest replaces only the hash made from it.
 * HexDigestSoFar finishes a duplicate, so the running sum can still grow.
 */
#include "Sha256.h"

#include "WideText.h"

#include <algorithm>
#include <vector>
#include <windows.h>
#include <bcrypt.h>

// Windows' CNG, which uses the processor's SHA instructions where there are.
struct Sha256::State {
    State()
    {
        BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0);
        Begin();
    }
    ~State()
    {
        // The hash goes before the provider it was made from.
        BCryptDestroyHash(hash);
        BCryptCloseAlgorithmProvider(algorithm, 0);
    }
    void Begin() { BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0); }

    BCRYPT_ALG_HANDLE algorithm = nullptr;
    BCRYPT_HASH_HANDLE hash = nullptr;
};

Sha256::Sha256() : state(std::make_unique<State>())
{
}

Sha256::~Sha256() = default;

void Sha256::Add(const void* bytes, size_t count)
{
    const auto* next = static_cast<const unsigned char*>(bytes);
    while (count > 0) {
        // BCryptHashData takes a 32-bit length, which a size_t can exceed: 2.5 GiB goes in as 1, 1
        // and 0.5 GiB.
        const ULONG part = static_cast<ULONG>(std::min<size_t>(count, 1u << 30));
        BCryptHashData(state->hash, const_cast<PUCHAR>(next), part, 0);
        next += part;
        count -= part;
    }
}

std::string Sha256::HexDigest()
{
    unsigned char sum[32];
    BCryptFinishHash(state->hash, sum, sizeof sum, 0);
    // Created without the reusable flag, a finished hash takes no more bytes: a new one replaces
    // it.
    BCryptDestroyHash(state->hash);
    state->Begin();
    return HexText(sum, sizeof sum);
}

std::string Sha256::HexDigestSoFar() const
{
    unsigned char sum[32];
    BCRYPT_HASH_HANDLE copy = nullptr;
    BCryptDuplicateHash(state->hash, &copy, nullptr, 0, 0);
    BCryptFinishHash(copy, sum, sizeof sum, 0);
    BCryptDestroyHash(copy);
    return HexText(sum, sizeof sum);
}

std::optional<std::string> FileSha256(const std::string& path)
{
    const HANDLE file = CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    Sha256 sum;
    std::vector<unsigned char> buffer(64 * 1024);
    DWORD got = 0;
    bool read = true;
    while ((read = ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) && got > 0)
        sum.Add(buffer.data(), got);
    CloseHandle(file);
    // At the end of the file ReadFile succeeds with 0 bytes; false means a failed read, and the
    // partial sum is dropped.
    if (!read)
        return std::nullopt;
    return sum.HexDigest();
}
