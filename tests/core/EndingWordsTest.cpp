#include "EndingWords.h"

#include <gtest/gtest.h>

namespace {

// Each ending's words, as both windows and the desktop notice show them:
// a failed destination brings a message box naming its path, and the notice
// names the file wherever one was touched.
TEST(EndingWords, EachEndingHasItsNoticeAndOnlyAFailedDestinationItsMessageBox)
{
    struct Case {
        ReceptionEnding ending;
        const char* summary;
        bool messageBox;
        bool namesFile;
    };
    const Case cases[] = {
        {ReceptionEnding::Complete, "Reception terminee", false, true},
        {ReceptionEnding::Stopped, "Reception arretee", false, true},
        {ReceptionEnding::ReadFailed, "Erreur de reception", false, true},
        {ReceptionEnding::WriteFailed, "Erreur d'ecriture du fichier", true, true},
        {ReceptionEnding::PortNotOpened, "Erreur d'ouverture du port de communication", false, false},
        {ReceptionEnding::FileNotCreated, "Erreur de creation du fichier", false, true},
        {ReceptionEnding::FileCheckFailed, "Erreur de verification du fichier", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        ReceptionResult result;
        result.ending = c.ending;
        result.failure = ReceptionFailure{.kind = FailureKind::DiskFull, .path = "/data/recu.bin"};
        const EndingWords words = EndingWords::Of(result);
        EXPECT_EQ(words.noticeSummary, c.summary);
        EXPECT_EQ(words.noticeNamesFile, c.namesFile);
        EXPECT_FALSE(words.outcome.empty());
        if (c.messageBox)
            EXPECT_NE(words.fileError.find("/data/recu.bin"), std::string::npos) << words.fileError;
        else
            EXPECT_EQ(words.fileError, "");
    }
}

} // namespace
