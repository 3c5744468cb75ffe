/*
 * Turns the raw error of a failed port opening, file creation or write into a ReceptionFailure
 * that holds the kind, the error number and the facts its words need. The error tables come from
 * the functions of ErrorKinds.h. The kind is settled first, since it decides what else is looked
 * up: holders for a busy port or destination, the missing folder for an absent one.
 */
#include "FailureClassification.h"

#include "ErrorKinds.h"
#include "FileHolders.h"
#include "PathText.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Only System lets the error number decide; Replaced and Altered are kinds in themselves, whatever
// `error` holds.
FailureKind FileProblemKind(FileProblem problem, int error)
{
    switch (problem) {
    case FileProblem::Replaced: return FailureKind::DestinationReplaced;
    case FileProblem::Altered: return FailureKind::DestinationAltered;
    case FileProblem::System: break;
    }
    return WriteKind(error);
}

// The deepest folder above `path` that is missing; a dangling link's own
// folder is there, so the link's target is followed for it.
std::string FirstMissingFolder(const fs::path& path)
{
    // Both the link test and the climb below treat a failed lookup as "not there" instead of
    // throwing.
    std::error_code ignored;
    fs::path leaf = path;
    if (fs::is_symlink(path, ignored)) {
        const fs::path target = fs::read_symlink(path, ignored);
        // A relative target counts from the link's own folder: /a/link to ../b/f gives /b/f. One
        // link is followed, not a chain.
        leaf = (target.is_absolute() ? target : path.parent_path() / target).lexically_normal();
    }
    fs::path missing = leaf.parent_path();
    // Climbs while the parent is missing too. For /a/b/c/f with only /a present, /a/b/c gives way
    // to /a/b, whose parent exists, so /a/b is returned. The root has no relative part, which ends
    // the climb.
    while (missing.has_relative_path() && !fs::exists(missing.parent_path(), ignored))
        missing = missing.parent_path();
    return TextOf(missing);
}

// Makes the path absolute and folds "." and ".." by text alone, so the file need not exist; if
// that fails, the path comes back as given.
std::string FullPath(const std::string& path)
{
    std::error_code ignored;
    const fs::path full = fs::absolute(PathOf(path), ignored);
    return full.empty() ? path : TextOf(full.lexically_normal());
}

} // namespace

ReceptionFailure ClassifyPortFailure(const PortOpenFailure& failure, const SystemPaths& system)
{
    ReceptionFailure classified;
    const FailureKind unknown = failure.step == PortOpenStep::Configuring ? FailureKind::PortSettingsRefused
                                                                          : FailureKind::PortUnexpected;
    classified.kind = PortKind(failure, system).value_or(unknown);
    classified.error = failure.error;
    classified.route = failure.route;
    if (classified.kind == FailureKind::PortBusy)
        classified.holders = OtherHolders(failure.route.openedPath);
    // Comes last, as this record is all the function gets: kind, error and route must already be
    // in it.
    AddPortContext(classified);
    return classified;
}

ReceptionFailure ClassifyCreationFailure(const std::string& path, int error)
{
    ReceptionFailure classified;
    classified.error = error;
    if (path.empty()) {
        classified.kind = FailureKind::NoDestination;
        return classified;
    }
    classified.path = FullPath(path);
    // Windows refuses a folder as it refuses a file it may not write.
    std::error_code ignored;
    classified.kind = fs::is_directory(PathOf(classified.path), ignored) ? FailureKind::DestinationIsFolder
                                                                 : CreationKind(error);
    if (classified.kind == FailureKind::FolderMissing)
        classified.missingFolder = FirstMissingFolder(PathOf(classified.path));
    if (classified.kind == FailureKind::DestinationBusy)
        classified.holders = OtherHolders(classified.path);
    return classified;
}

ReceptionFailure ClassifyFileFailure(const std::string& fullPath, FileProblem problem, int error)
{
    ReceptionFailure classified;
    classified.kind = FileProblemKind(problem, error);
    // Replaced and Altered carry 0, so no unrelated error number is kept with them.
    classified.error = problem == FileProblem::System ? error : 0;
    classified.path = fullPath;
    return classified;
}

bool PortMayComeBack(FailureKind kind)
{
    // A kind not listed here counts as one that will not come back.
    return kind == FailureKind::PortAbsent || kind == FailureKind::PortVanished
        || kind == FailureKind::PortBusy || kind == FailureKind::PortOfEndedSender;
}
