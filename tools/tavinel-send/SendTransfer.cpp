/*
 * Sends the framing and then the file in paced chunks, hashing the data on the way. `sent` and
 * `total` both include the framing, and the first failure ends the transfer with the counts
 * reached so far.
 */
#include "SendTransfer.h"

#include "Pacer.h"
#include "Sha256.h"
#include "SourceFile.h"

#include <algorithm>
#include <vector>

TransferResult SendTransfer(SendingLine& line, ProtocolVariant release, SourceFile& file,
                            Pacer& pacer, const std::function<void(uint64_t sent)>& progress)
{
    // The cast keeps only the low 32 bits, so the caller must have refused larger files
    // beforehand.
    const std::vector<unsigned char> header =
        FramingHeader(release, static_cast<uint32_t>(file.Size()));
    TransferResult result;
    result.total = TransferLength(release, file.Size());

    pacer.Start();
    result.outcome = line.Write(header.data(), header.size());
    if (result.outcome != SendingLine::Outcome::Done)
        return result;
    result.sent = header.size();
    progress(result.sent);

    // Each chunk waits until the line has carried the bytes before it.
    Sha256 digest;
    std::vector<unsigned char> chunk(pacer.ChunkSize());
    while (result.sent < result.total) {
        const size_t count = static_cast<size_t>(std::min<uint64_t>(chunk.size(), result.total - result.sent));
        if (!file.Read(chunk.data(), count)) {
            result.fileFailed = true;
            return result;
        }
        digest.Add(chunk.data(), count);
        // At 115200 bps, or 11520 bytes a second, chunks are 230 bytes; after a 5-byte header the
        // first is due at about 0.43 ms.
        pacer.WaitUntilDue(result.sent);
        result.outcome = line.Write(chunk.data(), count);
        if (result.outcome != SendingLine::Outcome::Done)
            return result;
        result.sent += count;
        progress(result.sent);
    }
    // The digest is given only once the line has drained, so a transfer stopped here reports none.
    result.outcome = line.Drain();
    if (result.outcome == SendingLine::Outcome::Done)
        result.dataDigest = digest.HexDigest();
    return result;
}
