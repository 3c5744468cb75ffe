/*
 * Builds the French line that says what an ending leaves. Of picks the form by ending: a whole
 * file, an incomplete one with its reasons, or the bare reason when the port or the file never
 * opened.
 */
#include "OutcomeText.h"

#include "FailureReasons.h"

namespace {

// French counts: "0 octet", "1 octet", "2 octets".
std::string Bytes(uint64_t count)
{
    return std::to_string(count) + (count > 1 ? " octets" : " octet");
}

std::string Received(const ReceptionResult& result)
{
    // The participle agrees with the bytes written, not those expected: 1 of 65536 gives "1 octet
    // sur 65536 recu".
    const bool plural = result.bytesWritten > 1;
    if (!result.expectedCount)
        return Bytes(result.bytesWritten) + (plural ? " recus" : " recu");
    return Bytes(result.bytesWritten) + " sur " + std::to_string(*result.expectedCount)
        + (plural ? " recus" : " recu");
}

std::string Complete(const ReceptionResult& result)
{
    if (result.bytesWritten == 0)
        return "0 octet attendu : fichier vide cree";
    return Bytes(result.bytesWritten) + (result.bytesWritten > 1 ? " recus" : " recu") + ", fichier complet";
}

std::string Incomplete(const ReceptionResult& result)
{
    std::string text = Received(result) + " : fichier incomplet";
    // Only an unknown count with nothing written takes this wording; with 65536 expected the text
    // stays "0 octet sur 65536 recu : fichier incomplet". It replaces the text, so it must come
    // before the reasons are added.
    if (!result.expectedCount && result.bytesWritten == 0)
        text = "Aucun octet recu : fichier vide";
    // A lost line, a failed write, a file found changed: each says why.
    if (result.failure)
        text += ". " + FailureReason(*result.failure);
    // Kept apart from `failure`, so a result holding both gives both reasons, this one last.
    if (result.fileCheck)
        text += ". " + FailureReason(*result.fileCheck);
    return text;
}

} // namespace

namespace OutcomeText {

std::string Of(const ReceptionResult& result)
{
    switch (result.ending) {
    case ReceptionEnding::Complete: return Complete(result);
    case ReceptionEnding::PortNotOpened:
    case ReceptionEnding::FileNotCreated: return result.failure ? FailureReason(*result.failure) : std::string();
    case ReceptionEnding::Stopped:
    case ReceptionEnding::ReadFailed:
    case ReceptionEnding::WriteFailed:
    case ReceptionEnding::FileCheckFailed: return Incomplete(result);
    }
    return {};
}

} // namespace OutcomeText
