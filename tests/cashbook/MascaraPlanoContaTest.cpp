// The masks of the chart of accounts as a pure rule.

#include "cashbook/MascaraPlanoConta.h"

#include <gtest/gtest.h>

namespace {

struct CasoFilho {
    const char* mae;
    const char* mascara;
    // The number of the last group, or -1 when the mask is no direct child.
    int grupo;
};

TEST(MascaraPlanoConta, ADirectChildIsTheParentAPointAndOneNumber)
{
    // Whole groups count, not the text's beginning: "3.10" starts with "3.1" but gives -1. A
    // grandchild, an empty group and letters give -1 too, while blanks around the mask are
    // dropped, so " 3.1.05 " gives 5.
    const CasoFilho casos[] = {
        {"3.1", "3.1.01", 1},   {"3.1", "3.1.9", 9},     {"3.1", "3.1.10", 10}, {"3.1", "3.10", -1},
        {"3.1", "3.10.01", -1}, {"3.1", "3.1.01.02", -1}, {"3.1", "3.1.", -1},  {"3.1", "3.1.ab", -1},
        {"3", "3.1", 1},        {"3", "4.1", -1},        {"3.1", " 3.1.05 ", 5},
    };
    for (const CasoFilho& c : casos)
        EXPECT_EQ(MascaraPlanoConta::grupoFilho(QString::fromLatin1(c.mae), QString::fromLatin1(c.mascara)), c.grupo)
            << c.mae << " / " << c.mascara;
}

TEST(MascaraPlanoConta, AMaskHoldsItselfAndItsSubAccountsByWholeGroups)
{
    struct Caso {
        const char* mae;
        const char* mascara;
        bool dentro;
    };
    // "3_1" and "3.%" would match as SQL LIKE patterns; here "_" and "%" are plain characters and
    // hold nothing.
    const Caso casos[] = {
        {"3.1", "3.1", true},        {"3.1", "3.1.01.01", true}, {"3.1", "3.10", false}, {"3.1", "3.10.01", false},
        {"3", "30", false},          {"3", "3.10", true},        {"3.1", "3", false},    {"3.1 ", " 3.1.01", true},
        {"3_1", "3.1.01", false},    {"3.%", "3.1", false},      {"4", "3.1", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(MascaraPlanoConta::mesmaOuAbaixo(QString::fromLatin1(c.mae), QString::fromLatin1(c.mascara)),
                  c.dentro)
            << c.mae << " / " << c.mascara;
    // one level up, to the top: exactly the masks that hold it
    QStringList acima;
    // The loop ends because the parent of the top mask "3" is empty; any other answer there would
    // keep it running.
    for (QString m = QStringLiteral("3.1.01.01"); !m.isEmpty(); m = MascaraPlanoConta::mae(m))
        acima << m;
    EXPECT_EQ(acima, (QStringList{"3.1.01.01", "3.1.01", "3.1", "3"}));
}

struct CasoProxima {
    const char* mae;
    QStringList filhas;
    const char* proxima;
};

TEST(MascaraPlanoConta, TheNextMaskIsTheGreatestGroupPlusOneWithAtLeastTwoDigits)
{
    // Groups are compared as numbers: as text "99" is greater than "100", and the next after both
    // would be 100 again instead of 101. Two digits are a minimum for the new group, whatever the
    // width of its sisters: after "3.1" comes "3.02", and after "3.1.99" comes "3.1.100". With no
    // children the count starts at 01.
    const CasoProxima casos[] = {
        {"3.1.06", {}, "3.1.06.01"},
        {"3.1.02", {"3.1.02.01", "3.1.02.15", "3.1.02.09"}, "3.1.02.16"},
        {"4.1.01.06", {"4.1.01.06.01"}, "4.1.01.06.02"},
        {"3.1", {"3.1.9"}, "3.1.10"},
        {"3.1", {"3.1.99"}, "3.1.100"},
        {"3.1", {"3.1.99", "3.1.100"}, "3.1.101"},
        // one-digit groups of the seeded second level
        {"3", {"3.1"}, "3.02"},
        {"4", {"4.1", "4.2"}, "4.03"},
        // a grandchild or a cousin does not count
        {"3.1", {"3.1.01", "3.10.50", "3.1.01.77"}, "3.1.02"},
        // a group that is no number is skipped
        {"3.1", {"3.1.xx", "3.1.04"}, "3.1.05"},
    };
    for (const CasoProxima& c : casos)
        EXPECT_EQ(MascaraPlanoConta::proxima(QString::fromLatin1(c.mae), c.filhas), QString::fromLatin1(c.proxima))
            << c.mae;
}

TEST(MascaraPlanoConta, TheLevelIsTheNumberOfGroups)
{
    // An empty mask has no groups, so it is level 0 and not 1, as counting points and adding one
    // would give.
    EXPECT_EQ(MascaraPlanoConta::nivel(QString()), 0);
    EXPECT_EQ(MascaraPlanoConta::nivel(QStringLiteral("3")), 1);
    EXPECT_EQ(MascaraPlanoConta::nivel(QStringLiteral("3.1.01")), 3);
    EXPECT_EQ(MascaraPlanoConta::nivel(QStringLiteral("4.1.01.06.01")), 5);
}

} // namespace
