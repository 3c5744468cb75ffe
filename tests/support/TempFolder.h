#pragma once

#include "ScopedEnvironment.h"

#include <string>

// A temporary XDG_CONFIG_HOME whose port map points COMn at a path.
class TempPortMap {
public:
    TempPortMap();
    TempPortMap(const TempPortMap&) = delete;
    TempPortMap& operator=(const TempPortMap&) = delete;
    ~TempPortMap();

    void Point(const std::string& comName, const std::string& target);
    const std::string& Folder() const { return folder; }
    std::string EntryPath(const std::string& comName) const;

private:
    std::string folder;
    ScopedEnvironment configHome;
};

// A temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    // In `base` rather than the system's temporary folder.
    explicit TempFolder(const std::string& base);
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    std::string Path(const std::string& name) const { return folder + "/" + name; }

private:
    std::string folder;
};
