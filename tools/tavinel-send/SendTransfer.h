#pragma once

#include "SenderFraming.h"
#include "SendingLine.h"

#include <cstdint>
#include <functional>
#include <string>

class Pacer;
class SourceFile;

struct TransferResult {
    // Done, or why the transfer ended early; Failed with the line's Error().
    SendingLine::Outcome outcome = SendingLine::Outcome::Done;
    // A read of the file failed, with the file's Error().
    bool fileFailed = false;
    uint64_t sent = 0;
    uint64_t total = 0;
    // SHA-256 of the data bytes, in hexadecimal, once all were sent.
    std::string dataDigest;
};

// One transfer as a Tavinel sender of `release` makes it: the framing, then
// every byte of the file, paced to the line, `progress` told after each chunk
// with the bytes sent so far.
TransferResult SendTransfer(SendingLine& line, ProtocolVariant release, SourceFile& file,
                            Pacer& pacer, const std::function<void(uint64_t sent)>& progress);
