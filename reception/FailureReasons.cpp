#include "FailureReasons.h"

#include "DeviceAccess.h"
#include "FileHolders.h"
#include "SerialDevices.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string ErrorName(int error)
{
    const char* name = strerrorname_np(error);
    return name ? name : std::to_string(error);
}

// "minicom (pid 1234), cat (pid 99)"
std::string HolderList(const std::vector<FileHolder>& holders)
{
    std::string list;
    for (const FileHolder& holder : holders)
        list += (list.empty() ? "" : ", ") + holder.name + " (pid " + std::to_string(holder.pid) + ")";
    return list;
}

std::string Busy(const std::string& what, const std::string& path, const std::string& verb)
{
    const std::vector<FileHolder> holders = OtherHolders(path);
    if (holders.empty())
        return what + " est " + verb + " par un autre programme.";
    return what + " est " + verb + " par un autre programme : " + HolderList(holders) + ".";
}

bool IsStableAdapterName(const std::string& target, const SystemPaths& system)
{
    return target.rfind(system.dev + "/serial/", 0) == 0;
}

std::string Refused(const std::string& what, const std::string& device)
{
    const DeviceAccess access = CheckDeviceAccess(device);
    if (access.group.empty())
        return "Acces refuse a " + what + ".";
    if (access.joinedSinceLogin)
        return "Acces refuse a " + what + " : reconnectez-vous pour entrer dans le groupe " + access.group + ".";
    return "Acces refuse a " + what + " : rejoignez le groupe " + access.group + " (sudo usermod -aG "
        + access.group + " $USER) puis reconnectez-vous.";
}

std::string Absent(const std::string& what, const PortRoute& route, const SystemPaths& system)
{
    if (!route.mapped && IsComName(route.comName))
        return what + " n'existe pas sur cette machine.";
    if (IsStableAdapterName(route.target, system))
        return what + " est absent : l'adaptateur est-il branche ?";
    return what + " est absent.";
}

// A COM name whose map entry cannot be read, or that leads to a simulated
// line whose sender is gone.
std::string RouteRefused(const std::string& what, const PortRoute& route)
{
    if (route.error == ESRCH)
        return what + " menait a un tavinel-send qui s'est arrete : relancez-le, ou retirez l'entree "
            "(tavinel-port unmap " + route.comName + ").";
    const std::string map = PortMapFolder();
    if (route.error == EACCES || route.error == EPERM) {
        std::string folder = UnsearchableFolder(route.openedPath);
        if (folder.empty())
            folder = map;
        return route.comName + " : la table des ports " + map + " ne peut pas etre lue : rendez " + folder
            + " lisible (chmod u+rwx " + folder + ").";
    }
    return route.comName + " : la table des ports " + map + " ne peut pas etre lue (erreur "
        + ErrorName(route.error) + ").";
}

// The deepest folder above `path` that is missing.
std::string FirstMissingFolder(const fs::path& path)
{
    fs::path missing = path.parent_path();
    std::error_code ignored;
    while (missing.has_relative_path() && !fs::exists(missing.parent_path(), ignored))
        missing = missing.parent_path();
    return missing.string();
}

} // namespace

std::string PortFailureReason(const PortOpenFailure& failure, const SystemPaths& system)
{
    const PortRoute route = RoutePortName(failure.portName, system);
    const std::string what = IsComName(failure.portName) ? failure.portName + " (" + route.target + ")"
                                                         : route.target;
    if (route.error != 0)
        return RouteRefused(what, route);
    if (IsBuiltInWithoutUart(route.openedPath, system))
        return what + " n'a aucun port serie derriere lui.";
    switch (failure.error) {
    case ENOENT:
        return Absent(what, route, system);
    case ENXIO:
    case ENODEV:
        return what + " ne repond pas : le peripherique a disparu.";
    case EACCES:
    case EPERM:
        return Refused(what, route.openedPath);
    case EBUSY:
    case EWOULDBLOCK:
        return Busy(what, route.openedPath, "occupe");
    case ENOTTY:
    case EISDIR:
        return what + " n'est pas un port serie.";
    default:
        break;
    }
    if (failure.step == PortOpenStep::Configuring)
        return what + " refuse les reglages de la ligne (vitesse, controle RTS).";
    return "Impossible d'ouvrir " + what + " (erreur " + ErrorName(failure.error) + ").";
}

std::string DestinationFailureReason(const std::string& path, int error)
{
    if (path.empty())
        return "Aucun fichier de destination n'est indique.";
    std::error_code ignored;
    const fs::path full = fs::absolute(path, ignored).lexically_normal();
    const std::string shown = full.string();
    switch (error) {
    case ENOENT:
        return shown + " : le dossier " + FirstMissingFolder(full) + " n'existe pas.";
    case ENOTDIR:
        return shown + " : un element du chemin n'est pas un dossier.";
    case EISDIR:
        return shown + " est un dossier.";
    case EACCES:
    case EPERM:
        return shown + " : pas le droit d'ecrire ici.";
    case EROFS:
        return shown + " : systeme de fichiers en lecture seule.";
    case EWOULDBLOCK:
    case EBUSY:
    case ETXTBSY:
        return Busy(shown, shown, "utilise");
    case ENXIO:
        return shown + " est un tube nomme sans lecteur.";
    case ENOSPC:
    case EDQUOT:
        return shown + " : disque plein.";
    case ENAMETOOLONG:
        return shown + " : nom trop long.";
    default:
        return "Impossible de creer " + shown + " (erreur " + ErrorName(error) + ").";
    }
}
