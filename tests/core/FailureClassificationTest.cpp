/*
 * Checks how failures are sorted into a FailureKind, which kinds of port failure are worth waiting
 * out, and how an error number is named. The functions are called directly with made-up paths and
 * error numbers, so no file or port is touched.
 */
#include "FailureClassification.h"

#include <gtest/gtest.h>

namespace {

TEST(FailureClassification, AFileFoundChangedIsNoSystemError)
{
    struct Case {
        const char* name;
        FileProblem problem;
        FailureKind kind;
    };
    const Case cases[] = {
        {"replaced", FileProblem::Replaced, FailureKind::DestinationReplaced},
        {"altered", FileProblem::Altered, FailureKind::DestinationAltered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error left from an earlier call says nothing of this failure.
        const ReceptionFailure failure = ClassifyFileFailure("out.bin", c.problem, 5);
        EXPECT_EQ(failure.kind, c.kind);
        // The 5 passed in must not come through: the problem found decides the kind, and the error
        // is reset to 0.
        EXPECT_EQ(failure.error, 0);
        EXPECT_EQ(failure.path, "out.bin");
    }
}

TEST(FailureClassification, NoPathIsNoDestination)
{
    // The empty path takes precedence over the error number passed with it.
    EXPECT_EQ(ClassifyCreationFailure("", 2).kind, FailureKind::NoDestination);
}

TEST(FailureClassification, OnlyAPortThatMayComeBackByItselfIsWaitedFor)
{
    struct Case {
        FailureKind kind;
        bool comesBack;
    };
    const Case cases[] = {
        {FailureKind::PortAbsent, true},         {FailureKind::PortVanished, true},
        {FailureKind::PortBusy, true},           {FailureKind::PortOfEndedSender, true},
        {FailureKind::PortAccessRefused, false}, {FailureKind::PortNotSerial, false},
        {FailureKind::PortSettingsRefused, false}, {FailureKind::PortUnexpected, false},
    };
    for (const Case& c : cases) {
        // The kind is traced by its numeric value, as these cases carry no name.
        SCOPED_TRACE(static_cast<int>(c.kind));
        EXPECT_EQ(PortMayComeBack(c.kind), c.comesBack);
    }
}

TEST(FailureClassification, ErrorNamesAreSymbolsOrNumbers)
{
    // A number without a symbol is given back as its decimal digits.
    EXPECT_EQ(ErrorName(987654), "987654");
}

} // namespace
