#pragma once

#include <optional>
#include <string>

// Sets or removes one environment variable for a test, and puts back what
// was there before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const std::string& name, const std::optional<std::string>& value);
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

private:
    static void Put(const std::string& name, const std::optional<std::string>& value);

    std::string name;
    std::optional<std::string> previous;
};
