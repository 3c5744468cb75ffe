/*
 * Checks that what users see outside the core keeps up with its tables: the window's lists, shell
 * completion, help texts, man pages and metainfo. Each surface is turned into text or a list of
 * words by a helper and then compared with the rows from TableRows.h. Lists and completion must
 * match in content and order, while running text only has to contain each word. The last concern
 * is the serial line, which must accept each speed in the table.
 */
#include "ReceiveTexts.h"
#include "SenderTexts.h"
#include "SerialLink.h"
#include "TableRows.h"
#include "TermiosSettings.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    // A file that cannot be opened adds nothing, so the result is empty; the caller asserts on
    // that.
    text << file.rdbuf();
    return text.str();
}

// What a command prints on its standard output.
std::string Output(const std::string& command)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    // A pipe that cannot be opened reads as no output, which then fails the caller's comparison.
    if (!pipe)
        return output;
    char buffer[4096];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, got);
    pclose(pipe);
    return output;
}

void ExpectNamesEach(const std::string& surface, const std::vector<std::string>& words, const std::string& what)
{
    for (const std::string& word : words)
        EXPECT_NE(surface.find(word), std::string::npos) << what << " does not name " << word;
}

// The paragraph of an option in a help text: from its line to the next option's.
std::string OptionParagraph(const std::string& help, const std::string& option)
{
    const size_t start = help.find("\n  " + option);
    if (start == std::string::npos)
        return {};
    // The search starts one past the option's own line break, so that it finds the next option and
    // not this one. After the last option find gives npos, and substr stops at the end of the
    // text.
    return help.substr(start, help.find("\n  --", start + 1) - start);
}

// The items of one list of the receiver window's template.
std::vector<std::string> TemplateItems(int controlId)
{
    std::vector<std::string> items;
    // A template that cannot be read gives an empty object and so no items, which fails against a
    // table with rows.
    for (const QJsonValue control : WindowTemplate()["controls"].toArray())
        if (control["id"].toInt() == controlId)
            for (const QJsonValue item : control["items"].toArray())
                items.push_back(item.toString().toStdString());
    return items;
}

TEST(TableSurfaces, WindowListsOfferEveryRowInTheTablesOrder)
{
    EXPECT_EQ(TemplateItems(1011), ReleaseNames());
    EXPECT_EQ(TemplateItems(1009), SpeedTexts());
    EXPECT_EQ(TemplateItems(1013), InterfaceNames());
    EXPECT_EQ(TemplateItems(1006), ComNamesOfTable());
}

// What Tab offers for the value of `option`, as bash-completion would ask
// the script; each word as bash would insert it ("SB\ 87").
std::vector<std::string> Completions(const std::string& command, const std::string& option)
{
    const std::string script = TAVINEL_COMPLETION;
    // COMP_CWORD=2 points at the empty third word, the value being completed. complete -p prints
    // how the command is registered and sed cuts the function's name out of it; the shell then
    // calls that function in its own process, so COMPREPLY is still set for printf.
    const std::string request = "source '" + script + "' || exit 1\n"
        "COMP_WORDS=(" + command + " " + option + " '')\n"
        "COMP_CWORD=2\n"
        "$(complete -p " + command + " | sed -n 's/.* -F \\([^ ]*\\) .*/\\1/p')\n"
        "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
    std::vector<std::string> offered;
    // The quotes around the here-document's delimiter keep popen's shell from expanding the
    // request, leaving $(...) and ${...} to bash. The two flags keep the user's startup files from
    // changing the result.
    std::istringstream output(Output("bash --norc --noprofile -s <<'REQUEST'\n" + request + "REQUEST\n"));
    for (std::string line; std::getline(output, line);)
        offered.push_back(line);
    return offered;
}

std::vector<std::string> AsTyped(std::vector<std::string> words)
{
    // After the insertion the blank sits one place further on, so the search resumes at blank + 2.
    // In "SB 87" the blank at 2 moves to 3 and the search goes on from 4; from 3 it would find the
    // same blank for ever.
    for (std::string& word : words)
        for (size_t blank = word.find(' '); blank != std::string::npos; blank = word.find(' ', blank + 2))
            word.insert(blank, "\\");
    return words;
}

TEST(TableSurfaces, CompletionOffersEveryRow)
{
    for (const char* command : {"tavinel-send", "tavinel-receive"}) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Completions(command, "--release"), ReleaseNumbers());
        EXPECT_EQ(Completions(command, "--speed"), SpeedNumbers());
        EXPECT_EQ(Completions(command, "--interface"), AsTyped(InterfaceNames()));
    }
    EXPECT_EQ(Completions("tavinel-send", "--virtual"), ComNamesOfTable());
    EXPECT_EQ(Completions("tavinel-port", "map"), ComNamesOfTable());
}

struct ToolHelp {
    const char* tool;
    std::string text;
};

TEST(TableSurfaces, ToolHelpNamesEveryRow)
{
    const ToolHelp helps[] = {{"tavinel-receive", ReceiveText::Usage()}, {"tavinel-send", SenderText::Usage()}};
    for (const ToolHelp& help : helps) {
        SCOPED_TRACE(help.tool);
        ExpectNamesEach(OptionParagraph(help.text, "--release"), ReleaseNumbers(), "--release's paragraph");
        ExpectNamesEach(OptionParagraph(help.text, "--speed"), SpeedNumbers(), "--speed's paragraph");
        ExpectNamesEach(OptionParagraph(help.text, "--interface"), InterfaceNames(), "--interface's paragraph");
        // The first line of the help text has to name the releases too, apart from the option's
        // paragraph.
        ExpectNamesEach(help.text.substr(0, help.text.find('\n')), ReleaseNumbers(), "the usage line");
    }
}

// A built man page's source, without the zero-width breaks ("1.\&8") that
// keep a sentence from ending inside a number.
std::string ManPage(const std::string& page)
{
    std::string text = Output("gzip -dc '" TAVINEL_MAN_DIR "/" + page + ".gz'");
    // The search goes on from the place of the cut, since the text behind it has moved up: "1.\&8"
    // becomes "1.8".
    for (size_t at = text.find("\\&"); at != std::string::npos; at = text.find("\\&", at))
        text.erase(at, 2);
    return text;
}

TEST(TableSurfaces, ManPagesNameEveryRow)
{
    for (const char* page : {"tavinel.1", "tavinel-receive.1", "tavinel-send.1"}) {
        SCOPED_TRACE(page);
        const std::string text = ManPage(page);
        // gzip's failure shows only as empty text, so this stops with one clear failure instead of
        // one for each missing word.
        ASSERT_FALSE(text.empty());
        ExpectNamesEach(text, ReleaseNumbers(), page);
        ExpectNamesEach(text, InterfaceNames(), page);
        // The window's page gives the speeds as a range, from the fastest
        // to the slowest.
        ExpectNamesEach(text, {SpeedNumbers().front(), SpeedNumbers().back()}, page);
    }
    // This page is held to the full list of speeds, not just to the two ends of the range.
    const std::string receive = ManPage("tavinel-receive.1");
    ExpectNamesEach(receive, SpeedNumbers(), "tavinel-receive.1");
}

// The serial link sets the line to every speed of the table.
TEST(TableSurfaces, TheLinkTakesEverySpeed)
{
    // Only a termios structure is filled in, so no serial device is needed.
    termios settings{};
    cfmakeraw(&settings);
    for (uint32_t speed : LineSpeeds) {
        SCOPED_TRACE(speed);
        EXPECT_TRUE(ConfigureLine(settings, speed, std::string(InterfaceName::Fxi)));
    }
}

TEST(TableSurfaces, MetainfoNamesEveryRow)
{
    const std::string text = FileText(TAVINEL_METAINFO);
    ASSERT_FALSE(text.empty());
    ExpectNamesEach(text, ReleaseNumbers(), "the metainfo");
    ExpectNamesEach(text, InterfaceNames(), "the metainfo");
}

} // namespace
