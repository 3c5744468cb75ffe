/*
 * Answers from errno, so LastSystemError must be called before another library call changes it.
 */
#include "SystemError.h"

#include <cerrno>
#include <cstring>

std::string SystemErrorText(int error)
{
    return std::strerror(error);
}

int LastSystemError()
{
    return errno;
}

bool NameTaken(int error)
{
    return error == EEXIST;
}
