/*
 * Saves a variable, changes it, and restores it on destruction; an empty optional means unset,
 * both ways.
 */
#include "ScopedEnvironment.h"

#include <cstdlib>

ScopedEnvironment::ScopedEnvironment(const std::string& name,
                                     const std::optional<std::string>& value)
    : name(name)
{
    // Copied before Put, as setenv may invalidate the pointer.
    if (const char* old = std::getenv(name.c_str()))
        previous = old;
    Put(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    Put(name, previous);
}

void ScopedEnvironment::Put(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name.c_str(), value->c_str(), 1);
    else
        unsetenv(name.c_str());
}
