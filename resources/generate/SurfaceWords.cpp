/*
 * Makes the named pieces of text that describe the program's releases, speeds, interfaces and
 * ports, all from the core's tables, so that texts filled from them follow a change in a table.
 * SurfaceWords gathers them in one map; the helpers above it each walk a table and shape its
 * entries as plain words, shell words, emphasised items or sentences. Nothing is kept between
 * calls.
 */
#include "SurfaceWords.h"

#include "OptionValues.h"
#include "PortName.h"
#include "ReleaseFraming.h"

#include <algorithm>
#include <vector>

namespace {

// The separator goes before each item once there is text: "a" and "b" with ", " give "a, b", and
// no items give an empty text.
std::string Joined(const std::vector<std::string>& items, const std::string& between)
{
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : between) + item;
    return text;
}

// A word bash reads back as itself: "SB 87" becomes 'SB 87'.
std::string ShellWord(const std::string& word)
{
    return word.find(' ') == std::string::npos ? word : "'" + word + "'";
}

// Called once with true and once with false, it splits the releases into two lists, each in the
// table's order.
std::vector<std::string> ReleaseNumbers(bool countFollows)
{
    std::vector<std::string> numbers;
    for (const ReleaseFraming& release : Releases())
        if (release.countFollows == countFollows)
            numbers.emplace_back(release.number);
    return numbers;
}

std::string ReleaseWords()
{
    std::vector<std::string> numbers;
    for (const ReleaseFraming& release : Releases())
        numbers.emplace_back(release.number);
    return Joined(numbers, " ");
}

// "*Tavinel 1.8* / *Tavinel 1.7*": the window's items, as scdoc emphasises them.
std::string ReleaseItems()
{
    std::vector<std::string> items;
    for (const ReleaseFraming& release : Releases())
        items.push_back("*" + std::string(release.name) + "*");
    return Joined(items, " / ");
}

// A fixed speed of 0 marks a release without one, which gets no sentence; if no release has one,
// the text is empty.
std::string FixedSpeedSentences()
{
    std::vector<std::string> sentences;
    for (const ReleaseFraming& release : Releases())
        if (release.fixedSpeed != 0)
            sentences.push_back("Release " + std::string(release.number) + " always runs at "
                                + SpeedText(release.fixedSpeed) + ".");
    return Joined(sentences, " ");
}

// Bare digits, unlike the SpeedText form that the slowest and fastest speeds take.
std::string SpeedWords()
{
    std::vector<std::string> speeds;
    for (uint32_t speed : LineSpeeds)
        speeds.push_back(std::to_string(speed));
    return Joined(speeds, " ");
}

std::vector<std::string> InterfaceNames()
{
    std::vector<std::string> names;
    for (LineInterface lineInterface : LineInterfaces)
        names.emplace_back(InterfaceNameOf(lineInterface));
    return names;
}

// Each name is quoted before joining, since the space between words is also the separator: FXI and
// SB 87 give FXI 'SB 87', two words and not three.
std::string InterfaceWords()
{
    std::vector<std::string> words;
    for (const std::string& name : InterfaceNames())
        words.push_back(ShellWord(name));
    return Joined(words, " ");
}

std::string InterfaceItems()
{
    std::vector<std::string> items;
    for (const std::string& name : InterfaceNames())
        items.push_back("*" + name + "*");
    return Joined(items, " / ");
}

// "FXI uses RTS/CTS handshaking, SB 87 none".
std::string InterfaceHandshakes()
{
    std::vector<std::string> handshakes;
    // SwitchesRtsOff is also what CSerialLink::Configure asks when it sets RTS, so the text says
    // what the link does.
    for (const std::string& name : InterfaceNames())
        handshakes.push_back(name + (SwitchesRtsOff(name) ? " none" : " uses RTS/CTS handshaking"));
    return Joined(handshakes, ", ");
}

} // namespace

SurfaceWordMap SurfaceWords()
{
    // Found by value, so the speeds may stand in any order, but there must be at least one: both
    // iterators are dereferenced below.
    const auto [slowest, fastest] = std::minmax_element(LineSpeeds.begin(), LineSpeeds.end());
    // FIRST_COM and LAST_COM, by contrast, are simply the ends of ComNames: that table must not be
    // empty, and its order decides them.
    return {
        {"RELEASES", ReleaseList()},
        {"RELEASE_WORDS", ReleaseWords()},
        {"RELEASE_ITEMS", ReleaseItems()},
        {"COUNTED_RELEASES", Listed(ReleaseNumbers(true))},
        {"COUNTLESS_RELEASES", Listed(ReleaseNumbers(false))},
        {"FIXED_SPEED_SENTENCES", FixedSpeedSentences()},
        {"SPEED_WORDS", SpeedWords()},
        {"FASTEST_SPEED", SpeedText(*fastest)},
        {"SLOWEST_SPEED", SpeedText(*slowest)},
        {"INTERFACES", Listed(InterfaceNames())},
        {"INTERFACE_WORDS", InterfaceWords()},
        {"INTERFACE_ITEMS", InterfaceItems()},
        {"INTERFACE_HANDSHAKES", InterfaceHandshakes()},
        {"COM_WORDS", Joined({ComNames.begin(), ComNames.end()}, " ")},
        {"FIRST_COM", ComNames.front()},
        {"LAST_COM", ComNames.back()},
    };
}
