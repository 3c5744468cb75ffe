// Fills the installed surfaces from the core's tables and checks the window's
// template against them, at build time:
//
//   tavinel-surfaces fill TEMPLATE OUTPUT [NAME=WORDS...]
//   tavinel-surfaces check-dialog DIALOG.json STAMP
//
// fill replaces each @NAME@ of TEMPLATE by the tables' words, or by WORDS for
// the names given (the project's version); check-dialog writes STAMP when
// every list of the window holds the table's items once each, in order.
#include "DialogLists.h"
#include "SurfaceWords.h"
#include "TemplateFill.h"

#include <QJsonDocument>

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The whole file, or nothing, said on standard error, when it cannot be read.
std::optional<std::string> ReadSource(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        std::cerr << path << ": cannot be read\n";
        return std::nullopt;
    }
    std::stringstream read;
    read << file.rdbuf();
    return read.str();
}

bool WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return !file.fail();
}

int Fill(const std::vector<std::string>& arguments)
{
    const std::string& source = arguments[0];
    const std::optional<std::string> text = ReadSource(source);
    if (!text)
        return 1;
    SurfaceWordMap words = SurfaceWords();
    for (size_t at = 2; at < arguments.size(); ++at) {
        const size_t equals = arguments[at].find('=');
        words[arguments[at].substr(0, equals)] = equals == std::string::npos ? "" : arguments[at].substr(equals + 1);
    }
    const FilledTemplate filled = FillTemplate(*text, words);
    for (const std::string& name : filled.unknown)
        std::cerr << source << ": @" << name << "@ names nothing of the tables\n";
    if (!filled.unknown.empty())
        return 1;
    if (!WriteFile(arguments[1], filled.text)) {
        std::cerr << arguments[1] << ": cannot be written\n";
        return 1;
    }
    return 0;
}

int CheckDialog(const std::vector<std::string>& arguments)
{
    const std::string& source = arguments[0];
    const std::optional<std::string> text = ReadSource(source);
    if (!text)
        return 1;
    QJsonParseError error;
    const QJsonDocument dialog = QJsonDocument::fromJson(QByteArray::fromStdString(*text), &error);
    if (error.error != QJsonParseError::NoError) {
        std::cerr << source << ": not JSON at byte " << error.offset << ": " << error.errorString().toStdString()
                  << "\n";
        return 1;
    }
    const std::vector<std::string> problems = DialogListProblems(dialog.object());
    for (const std::string& problem : problems)
        std::cerr << source << ": " << problem << "\n";
    if (!problems.empty())
        return 1;
    return WriteFile(arguments[1], "") ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() >= 3 && arguments[0] == "fill")
        return Fill({arguments.begin() + 1, arguments.end()});
    if (arguments.size() == 3 && arguments[0] == "check-dialog")
        return CheckDialog({arguments.begin() + 1, arguments.end()});
    std::cerr << "usage: tavinel-surfaces fill TEMPLATE OUTPUT [NAME=WORDS...]\n"
                 "       tavinel-surfaces check-dialog DIALOG.json STAMP\n";
    return 2;
}
