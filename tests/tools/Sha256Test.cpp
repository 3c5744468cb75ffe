#include "Sha256.h"

#include "PtyPair.h"
#include "TempFolder.h"
#include "TestBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>

namespace {

struct DigestCase {
    const char* name;
    std::string message;
    const char* digest;
};

// The published test vectors, and the same bytes as a file and fed in pieces
// of every size a reader might hand over.
TEST(Sha256Test, MatchesThePublishedVectorsWholeInPiecesAndFromAFile)
{
    const DigestCase cases[] = {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"a million a", std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    TempFolder folder;
    for (const DigestCase& c : cases) {
        SCOPED_TRACE(c.name);
        Sha256 whole;
        whole.Add(c.message.data(), c.message.size());
        EXPECT_EQ(whole.HexDigest(), c.digest);

        for (size_t piece : {1u, 63u, 64u, 65u, 4096u}) {
            Sha256 pieces;
            for (size_t at = 0; at < c.message.size(); at += piece)
                pieces.Add(c.message.data() + at, std::min(piece, c.message.size() - at));
            EXPECT_EQ(pieces.HexDigest(), c.digest) << "pieces of " << piece;
        }

        const std::string path = folder.Path(c.name);
        WriteWholeFile(path, {c.message.begin(), c.message.end()});
        EXPECT_EQ(FileSha256(path), std::optional<std::string>(c.digest));
    }
}

// The digest so far leaves the stream going: the file's running sum is
// asked for after its reception, and must still be the sum of every byte.
TEST(Sha256Test, ADigestSoFarLeavesTheStreamGoing)
{
    Sha256 sum;
    EXPECT_EQ(sum.HexDigestSoFar(), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    sum.Add("abcdbcdecdefdefgefghfghighij", 28);
    sum.HexDigestSoFar();
    sum.Add("hijkijkljklmklmnlmnomnopnopq", 28);
    const char* twoBlocks = "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    EXPECT_EQ(sum.HexDigestSoFar(), twoBlocks);
    EXPECT_EQ(sum.HexDigestSoFar(), twoBlocks);
    EXPECT_EQ(sum.HexDigest(), twoBlocks);
}

TEST(Sha256Test, StartsAfreshAfterEachDigestAndFailsOnAMissingFile)
{
    Sha256 sum;
    sum.Add("abc", 3);
    sum.HexDigest();
    sum.Add("abc", 3);
    EXPECT_EQ(sum.HexDigest(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    TempFolder folder;
    EXPECT_EQ(FileSha256(folder.Path("missing")), std::nullopt);
    EXPECT_EQ(errno, ENOENT);
}

} // namespace
