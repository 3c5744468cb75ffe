#include "DestinationFile.h"

bool DestinationFile::Create(const std::string& path)
{
    if (Open(path, DestinationOpening::Replacing) && Empty())
        return true;
    Close();
    return false;
}

ReceptionFailure DestinationFile::Failure() const
{
    return ClassifyFileFailure(fullPath, problem, lastError);
}
