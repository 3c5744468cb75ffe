/*
 * Checks the two steps that join the surfaces to the core's tables: comparing the window
 * template's lists with the tables, and putting the tables' words into a text template. Both tests
 * walk an array of cases. The first damages a fresh copy of the real template in one way per case
 * and compares the problems found with those expected, in number and in order. The second compares
 * the filled text and the names reported as unknown.
 */
#include "DialogLists.h"
#include "OptionValues.h"
#include "SurfaceWords.h"
#include "TableRows.h"
#include "TemplateFill.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// The template with the items of one list replaced.
QJsonObject WithItems(QJsonObject dialog, int controlId, const std::vector<std::string>& items)
{
    // toArray and toObject give copies, so a changed control has to be stored back in the array,
    // and the array in the dialog, or the change is lost.
    QJsonArray controls = dialog["controls"].toArray();
    for (qsizetype at = 0; at < controls.size(); ++at) {
        QJsonObject control = controls[at].toObject();
        if (control["id"].toInt() != controlId)
            continue;
        QJsonArray list;
        for (const std::string& item : items)
            list.append(QString::fromStdString(item));
        control["items"] = list;
        controls[at] = control;
    }
    dialog["controls"] = controls;
    return dialog;
}

// Puts each problem on a line of its own, for the message of a failed count.
std::string Joined(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems)
        text += problem + "\n";
    return text;
}

// One way to damage the template: change takes the dialog by value and returns the altered copy.
struct DialogCase {
    const char* name;
    std::function<QJsonObject(QJsonObject)> change;
    // Words each problem found must hold, one problem each; none for a
    // template in step with the tables.
    std::vector<std::string> problems;
};

// What stops the build: each list read both ways and in order, the
// problem naming the list and the item.
TEST(SurfaceGeneration, TheWindowsListsAreReadAgainstTheTablesBothWaysAndInOrder)
{
    // The expected lists come from the tables themselves, so a new row needs no edit here. The
    // lambdas below hold these vectors by reference and run before the test returns.
    const std::vector<std::string> releases = ReleaseNames();
    const std::vector<std::string> speeds = SpeedTexts();
    const std::vector<std::string> ports = ComNamesOfTable();
    const DialogCase cases[] = {
        {"as written", [](QJsonObject dialog) { return dialog; }, {}},
        {"a release missing",
         [&](QJsonObject dialog) { return WithItems(dialog, 1011, {releases.begin(), releases.end() - 1}); },
         {"the release list (1011) lacks \"" + releases.back() + "\""}},
        {"a speed the table lacks",
         [&](QJsonObject dialog) {
             std::vector<std::string> items = speeds;
             items.push_back("300 bps");
             return WithItems(dialog, 1009, items);
         },
         {"the speed list (1009) holds \"300 bps\", which the table lacks"}},
        {"two ports swapped",
         [&](QJsonObject dialog) {
             std::vector<std::string> items = ports;
             // The items are still the same set, so neither reading for missing items nor for
             // extra ones can find this; the comparison of order has to.
             std::swap(items[0], items[1]);
             return WithItems(dialog, 1006, items);
         },
         {"the port list (1006) lists \"" + ports[1] + "\", \"" + ports[0]}},
        {"an interface twice",
         [](QJsonObject dialog) {
             std::vector<std::string> items = InterfaceNames();
             // The first interface now stands at both ends. No item is missing or foreign, so
             // again the whole sequence is what differs.
             items.push_back(items.front());
             return WithItems(dialog, 1013, items);
         },
         {"the interface list (1013) lists"}},
        {"the speed list emptied", [](QJsonObject dialog) { return WithItems(dialog, 1009, {}); },
         std::vector<std::string>(speeds.size(), "the speed list (1009) lacks")},
    };
    for (const DialogCase& dialogCase : cases) {
        SCOPED_TRACE(dialogCase.name);
        const std::vector<std::string> problems = DialogListProblems(dialogCase.change(WindowTemplate()));
        // The count must match before the loop below uses one index for both vectors. Emptying the
        // speed list, for example, must give one problem for each speed.
        ASSERT_EQ(problems.size(), dialogCase.problems.size()) << Joined(problems);
        for (size_t at = 0; at < problems.size(); ++at)
            EXPECT_NE(problems[at].find(dialogCase.problems[at]), std::string::npos) << problems[at];
    }
}

struct FillCase {
    const char* name;
    std::string text;
    std::string filled;
    std::vector<std::string> unknown;
};

// A placeholder is @ and capitals; the shell's "$@" and "${list[@]}" and an
// address's "@" are text.
TEST(SurfaceGeneration, ATemplateGetsTheTablesWordsAndAMisspeltNameIsCaught)
{
    const SurfaceWordMap words = SurfaceWords();
    // In the second case the two signs in the middle close one name and open the next. A misspelt
    // name stays in the text as written and is reported without its signs.
    const FillCase cases[] = {
        {"a name", "release @RELEASES@.", "release " + ReleaseList() + ".", {}},
        {"two names side by side", "@FIRST_COM@@LAST_COM@",
         std::string(ComNames.front()) + ComNames.back(), {}},
        {"a misspelt name", "release @RELEASE@.", "release @RELEASE@.", {"RELEASE"}},
        {"the shell's own", "\"$@\" \"${COMPREPLY[@]}\"", "\"$@\" \"${COMPREPLY[@]}\"", {}},
        {"an address", "contact@tavinel.example", "contact@tavinel.example", {}},
        {"a lone sign at the end", "@", "@", {}},
    };
    for (const FillCase& fillCase : cases) {
        SCOPED_TRACE(fillCase.name);
        const FilledTemplate filled = FillTemplate(fillCase.text, words);
        EXPECT_EQ(filled.text, fillCase.filled);
        EXPECT_EQ(filled.unknown, fillCase.unknown);
    }
}

} // namespace
