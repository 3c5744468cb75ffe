/*
 * Turns a reception's result into the words shown at its end. Of fills the fields independently:
 * the ending alone picks the summary and the status, while the outcome and the file error also
 * draw on the result's details.
 */
#include "EndingWords.h"

#include "FailureReasons.h"
#include "OutcomeText.h"
#include "ReceptionTexts.h"

namespace {

std::string NoticeSummary(ReceptionEnding ending)
{
    switch (ending) {
    case ReceptionEnding::Complete: return "Reception terminee";
    case ReceptionEnding::Stopped: return "Reception arretee";
    case ReceptionEnding::ReadFailed: return "Erreur de reception";
    case ReceptionEnding::WriteFailed: return "Erreur d'ecriture du fichier";
    case ReceptionEnding::PortNotOpened: return "Erreur d'ouverture du port de communication";
    case ReceptionEnding::FileNotCreated: return "Erreur de creation du fichier";
    case ReceptionEnding::FileCheckFailed: return "Erreur de verification du fichier";
    }
    // With no default case, a compiler that checks switches can point out an ending left without
    // words; a value matching no case gives an empty summary.
    return {};
}

std::string FileError(const ReceptionResult& result)
{
    switch (result.ending) {
    case ReceptionEnding::WriteFailed:
    case ReceptionEnding::FileCheckFailed: return result.failure ? FileErrorMessage(*result.failure) : std::string();
    // These endings get no message box text; a file that could not be created has its reason in
    // the outcome line instead.
    case ReceptionEnding::Complete:
    case ReceptionEnding::Stopped:
    case ReceptionEnding::ReadFailed:
    case ReceptionEnding::PortNotOpened:
    case ReceptionEnding::FileNotCreated: break;
    }
    return {};
}

} // namespace

EndingWords EndingWords::Of(const ReceptionResult& result)
{
    return {
        .status = ReceptionText::Ending(result.ending),
        .outcome = OutcomeText::Of(result),
        .fileError = FileError(result),
        .noticeSummary = NoticeSummary(result.ending),
        .noticeNamesFile = result.ending != ReceptionEnding::PortNotOpened,
    };
}
