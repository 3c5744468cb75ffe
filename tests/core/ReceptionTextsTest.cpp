/*
 * Pins the exact wording of the status line, both while bytes arrive and after each ending. A
 * change to any of these texts has to be made here as well.
 */
#include "ReceptionTexts.h"

#include <gtest/gtest.h>

namespace {

TEST(ReceptionTexts, NumbersInTheStatusLine)
{
    EXPECT_EQ(ReceptionText::Progress(1024, 10000), "Reception: 1024/10000 Octets Recus");
    EXPECT_EQ(ReceptionText::Progress(0, 0), "Reception: 0/0 Octets Recus");
    // Past 32 bits: a sequence is counted in 64.
    EXPECT_EQ(ReceptionText::Progress(4294968320, 4294967295),
              "Reception: 4294968320/4294967295 Octets Recus");
    EXPECT_EQ(ReceptionText::ReceivedCount(10000), "10000 octets");
    // The highest unsigned 32-bit value; handled as a signed 32-bit number it would print as -1.
    EXPECT_EQ(ReceptionText::ReceivedCount(4294967295), "4294967295 octets");
}

TEST(ReceptionTexts, WhatEachEndingLeavesInTheStatusLine)
{
    // Complete and Stopped share one text, so the status line alone does not tell them apart.
    struct Case {
        ReceptionEnding ending;
        const char* text;
    };
    const Case cases[] = {
        {ReceptionEnding::Complete, "Termine"},
        {ReceptionEnding::Stopped, "Termine"},
        {ReceptionEnding::ReadFailed, "Erreur de reception"},
        {ReceptionEnding::PortNotOpened, "Erreur d'ouverture du port de communication"},
        {ReceptionEnding::FileNotCreated, "Erreur de creation du fichier"},
        // A message box says why; the line is left as it was.
        {ReceptionEnding::WriteFailed, ""},
        {ReceptionEnding::FileCheckFailed, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // For the two endings that leave the line alone, the expected text is empty, and so is the
        // trace above.
        EXPECT_EQ(ReceptionText::Ending(c.ending), c.text);
    }
}

} // namespace
