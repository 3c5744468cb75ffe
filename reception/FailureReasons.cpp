/*
 * Builds the French sentences shown for a ReceptionFailure, from what was gathered when it was
 * classified; nothing here looks at the machine again. FailureReason sends the failure to the
 * port's or the destination's wording by its kind, and small helpers word the cases that depend on
 * holders, groups or the port's route. FileErrorMessage is a separate wording for the same record
 * and reads only its kind and path. Kinds without a sentence of their own fall to a general one.
 */
#include "FailureReasons.h"

#include "FailureClassification.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// "minicom (pid 1234), cat (pid 99)"
std::string HolderList(const std::vector<FileHolder>& holders)
{
    // The separator goes before each holder but the first, so an empty list gives an empty string.
    // A holder whose name is empty still shows its pid.
    std::string list;
    for (const FileHolder& holder : holders)
        list += (list.empty() ? "" : ", ") + holder.name + " (pid " + std::to_string(holder.pid) + ")";
    return list;
}

// `verb` is the participle put after "est", such as "occupe" or "utilise". An empty list means
// that no holder was found, not that there is none, so the sentence still blames another program.
std::string Busy(const std::string& what, const std::vector<FileHolder>& holders, const std::string& verb)
{
    if (holders.empty())
        return what + " est " + verb + " par un autre programme.";
    return what + " est " + verb + " par un autre programme : " + HolderList(holders) + ".";
}

// Starting rfind at 0 makes it a prefix test: "/dev/serial/by-id/x" passes, "/dev/ttyUSB0" does
// not. Links under that folder stand for plugged adapters, which is why Absent asks about the
// plug.
bool IsStableAdapterName(const std::string& target)
{
    return target.rfind("/dev/serial/", 0) == 0;
}

std::string Refused(const std::string& what, const DeviceAccess& access)
{
    // Without a group there is no advice to give. This test comes first because both sentences
    // below name the group.
    if (access.group.empty())
        return "Acces refuse a " + what + ".";
    if (access.joinedSinceLogin)
        return "Acces refuse a " + what + " : reconnectez-vous pour entrer dans le groupe " + access.group + ".";
    // The -a matters in this command: without it, usermod -G would replace the user's other
    // supplementary groups instead of adding one. $USER is left for the user's shell to expand.
    return "Acces refuse a " + what + " : rejoignez le groupe " + access.group + " (sudo usermod -aG "
        + access.group + " $USER) puis reconnectez-vous.";
}

std::string Absent(const std::string& what, const PortRoute& route)
{
    // A COM name without a map entry is answered first, so it never gets the adapter question. A
    // mapped COM name, or a port named by its path, goes on to be judged by its target.
    if (!route.mapped && IsComName(route.comName))
        return what + " n'existe pas sur cette machine.";
    if (IsStableAdapterName(route.target))
        return what + " est absent : l'adaptateur est-il branche ?";
    return what + " est absent.";
}

// A COM name whose map entry could not be read: nothing was opened, not
// even the built-in port, which may be another line altogether.
std::string MapUnreadable(const ReceptionFailure& failure)
{
    // For this kind the opened path is the entry inside the map, so its parent is the map's
    // folder: /x/ports/com2 gives /x/ports.
    const std::string map = std::filesystem::path(failure.route.openedPath).parent_path().string();
    // The folder that blocks the way may lie above the map; when one was recorded, the chmod
    // advice names it, while the sentence still names the map.
    const std::string& folder = failure.unsearchableFolder.empty() ? map : failure.unsearchableFolder;
    // Only a refused right can be cured by chmod, so other errors show their symbol instead. On a
    // folder, x is the right to reach what is inside, hence rwx and not just r.
    if (failure.error == EACCES || failure.error == EPERM)
        return failure.route.comName + " : la table des ports " + map + " ne peut pas etre lue : rendez " + folder
            + " lisible (chmod u+rwx " + folder + ").";
    return failure.route.comName + " : la table des ports " + map + " ne peut pas etre lue (erreur "
        + ErrorName(failure.error) + ").";
}

std::string PortReason(const ReceptionFailure& failure)
{
    // Each sentence below uses this name except the map's, where no target could be read and the
    // COM name stands alone.
    const std::string what = PortShownAs(failure.route);
    switch (failure.kind) {
    case FailureKind::PortMapUnreadable: return MapUnreadable(failure);
    case FailureKind::PortOfEndedSender:
        return what + " menait a un tavinel-send qui s'est arrete : relancez-le, ou retirez l'entree "
            "(tavinel-port unmap " + failure.route.comName + ").";
    case FailureKind::PortWithoutUart: return what + " n'a aucun port serie derriere lui.";
    case FailureKind::PortAbsent: return Absent(what, failure.route);
    case FailureKind::PortVanished: return what + " ne repond pas : le peripherique a disparu.";
    case FailureKind::PortAccessRefused: return Refused(what, failure.access);
    case FailureKind::PortBusy: return Busy(what, failure.holders, "occupe");
    case FailureKind::PortNotSerial: return what + " n'est pas un port serie.";
    case FailureKind::PortSettingsRefused:
        return what + " refuse les reglages de la ligne (vitesse, controle RTS).";
    case FailureKind::LineShared:
        // The program may be unknown by the time the words are built; the warning about lost bytes
        // is given either way.
        if (failure.holders.empty())
            return what
                + " : un autre programme a ouvert le port pendant la reception et a pu prendre des octets.";
        return what + " a ete ouvert par un autre programme pendant la reception : " + HolderList(failure.holders)
            + " ; fermez-le puis recommencez, le fichier peut manquer d'octets.";
    case FailureKind::LineLost: return what + " ne repond plus : la ligne a ete perdue.";
    // PortUnexpected ends here, as would a port kind added without its own sentence; the error's
    // symbol is then the only clue.
    default: return "Impossible d'ouvrir " + what + " (erreur " + ErrorName(failure.error) + ").";
    }
}

std::string DestinationReason(const ReceptionFailure& failure)
{
    // Empty for NoDestination, whose sentence therefore does not use it.
    const std::string& shown = failure.path;
    switch (failure.kind) {
    case FailureKind::NoDestination: return "Aucun fichier de destination n'est indique.";
    case FailureKind::FolderMissing: return shown + " : le dossier " + failure.missingFolder + " n'existe pas.";
    case FailureKind::PathThroughFile: return shown + " : un element du chemin n'est pas un dossier.";
    case FailureKind::DestinationIsFolder: return shown + " est un dossier.";
    case FailureKind::WriteRefused: return shown + " : pas le droit d'ecrire ici.";
    case FailureKind::ReadOnlyFileSystem: return shown + " : systeme de fichiers en lecture seule.";
    case FailureKind::DestinationBusy: return Busy(shown, failure.holders, "utilise");
    // This pipe had no reader when it was to be opened; NoReader below is for one that lost its
    // reader.
    case FailureKind::PipeWithoutReader: return shown + " est un tube nomme sans lecteur.";
    case FailureKind::DiskFull: return shown + " : disque plein.";
    case FailureKind::NameTooLong: return shown + " : nom trop long.";
    case FailureKind::FileTooLarge: return shown + " : taille maximale de fichier depassee.";
    case FailureKind::NoReader: return shown + " : plus aucun programme ne le lit.";
    case FailureKind::DeviceError: return shown + " : erreur materielle d'entree/sortie.";
    case FailureKind::DestinationReplaced: return shown + " a ete supprime ou remplace par un autre programme.";
    case FailureKind::DestinationAltered: return shown + " a ete modifie par un autre programme.";
    default: return "Impossible de creer " + shown + " (erreur " + ErrorName(failure.error) + ").";
    }
}

bool IsPortKind(FailureKind kind)
{
    // Relies on the order of FailureKind: the port and line kinds come first and LineLost is the
    // last of them. A port kind declared after it would get the destination's words, with a path
    // that ClassifyPortFailure leaves empty.
    return kind <= FailureKind::LineLost;
}

} // namespace

std::string PortShownAs(const PortRoute& route)
{
    return IsComName(route.comName) ? route.comName + " (" + route.target + ")" : route.target;
}

std::string FailureReason(const ReceptionFailure& failure)
{
    return IsPortKind(failure.kind) ? PortReason(failure) : DestinationReason(failure);
}

// Expects a failure from ClassifyFileFailure, which fills in the path.
std::string FileErrorMessage(const ReceptionFailure& failure)
{
    const std::string& path = failure.path;
    switch (failure.kind) {
    case FailureKind::DestinationReplaced:
        return "Le fichier " + path + " a été supprimé ou remplacé pendant la réception.";
    case FailureKind::DestinationAltered:
        return "Le fichier " + path + " a été modifié par un autre programme pendant la réception.";
    case FailureKind::DiskFull: return "Disque plein lors de l'accès à " + path + ".";
    // Both come down to a refused access here, while DestinationReason tells them apart.
    case FailureKind::WriteRefused:
    case FailureKind::ReadOnlyFileSystem: return "L'accès à " + path + " a été refusé.";
    case FailureKind::FileTooLarge:
        return "Taille maximale de fichier dépassée lors de l'accès à " + path + ".";
    case FailureKind::NoReader: return "Plus aucun programme ne lit " + path + ".";
    case FailureKind::DeviceError:
        return "Une erreur matérielle d'entrée/sortie s'est produite lors de l'accès à " + path + ".";
    // Unlike the default in DestinationReason, this sentence leaves out the error's symbol, which
    // stays available in failure.error.
    default: return "Une erreur inattendue s'est produite lors de l'accès à " + path + ".";
    }
}
