/*
 * Reads option values and lists the accepted ones for messages. The readers return an empty
 * optional for a value they do not take and leave the wording of the refusal to the caller. The
 * lists are built from the tables of speeds, releases, interfaces and COM names, so a new table
 * entry shows up in the texts by itself.
 */
#include "OptionValues.h"

#include "PortName.h"
#include "ReleaseFraming.h"
#include "Translation.h"

#include <vector>

std::optional<uint32_t> ReadLineSpeed(const std::string& text)
{
    // Nine digits hold every speed with leading zeros and never overflow.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // Cannot throw after the checks above, and reads base 10 even with a leading zero: "09600" is
    // 9600, not octal.
    const auto speed = static_cast<uint32_t>(std::stoul(text));
    if (!IsLineSpeed(speed))
        return std::nullopt;
    return speed;
}

std::optional<ProtocolVariant> ReadRelease(const std::string& text)
{
    return VariantNumbered(text);
}

std::optional<LineInterface> ReadInterface(const std::string& text)
{
    return InterfaceNamed(text);
}

std::optional<std::string> ReadPortName(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    return ComNameAsWritten(text);
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string list;
    // Joins all but the last item: a, b and c give "a, b" here and "a, b or c" below. Writing at +
    // 1 avoids size() - 1, which would wrap on an empty list.
    for (size_t at = 0; at + 1 < items.size(); ++at)
        list += (at == 0 ? "" : ", ") + items[at];
    if (items.size() < 2)
        return items.empty() ? list : items.back();
    return Translation::Fill(Translation::Tr("%1 or %2"), {list, items.back()});
}

std::string SpeedList()
{
    std::vector<std::string> speeds;
    for (uint32_t speed : LineSpeeds)
        speeds.push_back(std::to_string(speed));
    return Listed(speeds);
}

std::string ReleaseList()
{
    std::vector<std::string> releases;
    for (const ReleaseFraming& release : Releases())
        releases.emplace_back(release.number);
    return Listed(releases);
}

std::string InterfaceList()
{
    std::vector<std::string> names;
    for (LineInterface lineInterface : LineInterfaces) {
        const std::string name(InterfaceNameOf(lineInterface));
        // A name with a space is quoted so that it reads as one value.
        names.push_back(name.find(' ') == std::string::npos ? name : '"' + name + '"');
    }
    return Listed(names);
}

std::string ComNameList()
{
    return Listed(std::vector<std::string>(ComNames.begin(), ComNames.end()));
}

std::string ReleaseChoices()
{
    std::string choices;
    for (const ReleaseFraming& release : Releases())
        choices += (choices.empty() ? "" : "|") + std::string(release.number);
    return choices;
}
