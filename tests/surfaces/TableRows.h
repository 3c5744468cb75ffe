#pragma once

#include "PortName.h"
#include "ReceptionSettings.h"
#include "ReleaseFraming.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

// The core's tables as the surfaces write them, for the tests that read a
// surface against them.

inline std::vector<std::string> ReleaseNumbers()
{
    std::vector<std::string> numbers;
    for (const ReleaseFraming& release : Releases())
        numbers.emplace_back(release.number);
    return numbers;
}

// "Tavinel 1.8": as the window's list names them.
inline std::vector<std::string> ReleaseNames()
{
    std::vector<std::string> names;
    for (const ReleaseFraming& release : Releases())
        names.emplace_back(release.name);
    return names;
}

inline std::vector<std::string> SpeedNumbers()
{
    std::vector<std::string> speeds;
    for (uint32_t speed : LineSpeeds)
        speeds.push_back(std::to_string(speed));
    return speeds;
}

// "115200 bps": as the window's list names them.
inline std::vector<std::string> SpeedTexts()
{
    std::vector<std::string> speeds;
    for (uint32_t speed : LineSpeeds)
        speeds.push_back(SpeedText(speed));
    return speeds;
}

inline std::vector<std::string> InterfaceNames()
{
    std::vector<std::string> names;
    for (LineInterface lineInterface : LineInterfaces)
        names.emplace_back(InterfaceNameOf(lineInterface));
    return names;
}

inline std::vector<std::string> ComNamesOfTable()
{
    return {ComNames.begin(), ComNames.end()};
}

// The receiver window's template, as the sources hold it.
inline QJsonObject WindowTemplate()
{
    QFile file(TAVINEL_SOURCE_DIR "/resources/dialogs/102.json");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}
