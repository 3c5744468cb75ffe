#pragma once

#include <QJsonObject>

#include <string>
#include <vector>

// The receiver window's lists (releases, speeds, interfaces, ports) against
// the core's tables, both ways and in order. The template keeps its items,
// since the Windows build makes its resources from it on a machine where
// nothing of ours runs; each problem is one sentence naming the item.
std::vector<std::string> DialogListProblems(const QJsonObject& dialog);
