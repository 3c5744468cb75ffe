/*
 * Checks the item lists in a dialog template, read as JSON, against the tables the program itself
 * uses. ListsOfTables builds the expected items for each control, ItemsOf takes the template's
 * items for the same control, and AddProblems adds a sentence for each difference. An empty result
 * means that all four lists match, order included.
 */
#include "DialogLists.h"

#include "PortName.h"
#include "ReleaseFraming.h"

#include <QJsonArray>

#include <algorithm>

namespace {

struct ListOfTable {
    int controlId;
    const char* what;
    std::vector<std::string> items;
};

// The id ties each table to its control in the template, so a control renumbered there must be
// renumbered here. The order here is also the order of the problems.
std::vector<ListOfTable> ListsOfTables()
{
    ListOfTable releases{1011, "the release list", {}};
    for (const ReleaseFraming& release : Releases())
        releases.items.emplace_back(release.name);
    ListOfTable speeds{1009, "the speed list", {}};
    for (uint32_t speed : LineSpeeds)
        speeds.items.push_back(SpeedText(speed));
    ListOfTable interfaces{1013, "the interface list", {}};
    for (LineInterface lineInterface : LineInterfaces)
        interfaces.items.emplace_back(InterfaceNameOf(lineInterface));
    return {releases, speeds, interfaces, {1006, "the port list", {ComNames.begin(), ComNames.end()}}};
}

// A control that is missing, or has no items, gives an empty list, so every item of its table is
// then reported as lacking.
std::vector<std::string> ItemsOf(const QJsonObject& dialog, int controlId)
{
    std::vector<std::string> items;
    for (const QJsonValue control : dialog["controls"].toArray())
        if (control["id"].toInt() == controlId)
            for (const QJsonValue item : control["items"].toArray())
                items.push_back(item.toString().toStdString());
    return items;
}

bool Holds(const std::vector<std::string>& items, const std::string& item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

std::string Quoted(const std::vector<std::string>& items)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "\"" : ", \"") + item + "\"";
    return text;
}

void AddProblems(const ListOfTable& list, const std::vector<std::string>& items, std::vector<std::string>& problems)
{
    const std::string named = std::string(list.what) + " (" + std::to_string(list.controlId) + ")";
    bool sameItems = true;
    for (const std::string& item : list.items)
        if (!Holds(items, item)) {
            problems.push_back(named + " lacks \"" + item + "\", which the table has");
            sameItems = false;
        }
    for (const std::string& item : items)
        if (!Holds(list.items, item)) {
            problems.push_back(named + " holds \"" + item + "\", which the table lacks");
            sameItems = false;
        }
    // Reached with the same items on both sides, so what differs is order or repetition: for a
    // table of A, B, both B, A and A, A, B end here. After a lacking or extra item this would only
    // repeat the news.
    if (sameItems && items != list.items)
        problems.push_back(named + " lists " + Quoted(items) + ", not once each in the table's order "
                           + Quoted(list.items));
}

} // namespace

std::vector<std::string> DialogListProblems(const QJsonObject& dialog)
{
    std::vector<std::string> problems;
    for (const ListOfTable& list : ListsOfTables())
        AddProblems(list, ItemsOf(dialog, list.controlId), problems);
    return problems;
}
