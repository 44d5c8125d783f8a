/*
 * Checks a data sheet's nodes and tree without ever showing the widget: conversions, display and
 * edit texts, hooks, names, indexes, folding, selection and update batches. Fixture tests start
 * from an empty sheet, add nodes and read the outcome back through the public interface. Errors
 * surface in two ways that the tests keep apart: an ENodeError thrown to the caller is caught by
 * errorOf, while one shown through the application's handler leaves its text in the scripted
 * messages and the call returns nullptr. Expected texts are Spanish, with a decimal comma and
 * day-month-year dates.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <functional>

#include "framework/util/fwUtils.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwDataSheetPrivate.h"
#include "platform/core/Currency.h"
#include "platform/core/FormatDateTime.h"
#include "tests/framework/forms/ui/DataSheetTestSupport.h"

using namespace talvo;

namespace {

// A sheet that is never shown; errors shown through the application's
// handler are answered by the scripted message service.
class DataSheetTest : public ::testing::Test {
protected:
    // Every node in pre-order, walked through the public tree.
    static QList<TfwDataSheetNode *> preOrder(TfwDataSheetNode *root)
    {
        // A node is appended before its children are visited, so its position in the list equals
        // the index the sheet should report for it, with the root at 0.
        QList<TfwDataSheetNode *> out;
        // The walk calls itself, which a lambda held in an auto variable cannot do by name; hence
        // the std::function captured by reference.
        std::function<void(TfwDataSheetNode *)> walk = [&](TfwDataSheetNode *n) {
            out << n;
            for (int i = 0; i < n->ChildCount(); ++i)
                walk(n->Child(i));
        };
        walk(root);
        return out;
    }

    // Captions of the visible rows from top to bottom. Rows leave out the root and whatever lies
    // under a collapsed node, so this differs from the pre-order list.
    QStringList rowCaptions() const
    {
        QStringList out;
        for (int r = 0; r < sheet.RowCount(); ++r)
            out << sheet.RowNode(r)->GetCaption();
        return out;
    }

    // Runs the action and returns the text of the ENodeError it throws. An empty result means
    // nothing was thrown; other exception types pass through and fail the test.
    template<class F> static QString errorOf(F &&action)
    {
        try {
            action();
        } catch (const ENodeError &e) {
            return e.message();
        }
        return QString();
    }

    // Members are destroyed in reverse order, so the log redirection and the scripted messages
    // both outlive the sheet and still cover errors raised while it is torn down.
    talvo::test::ScratchErrorLog m_log;
    TfwScriptedMessages messages;
    TfwDataSheet sheet;
};

// Expected amounts are parsed from text with a decimal point, so a value such as 0.3333 is never
// written as a binary fraction.
QVariant money(const char *text)
{
    return QVariant::fromValue(Currency::parse(QString::fromLatin1(text)));
}

} // namespace

// ---- Values and texts ---------------------------------------------------------

TEST(DataSheetNodeType, InputFieldsMapToNodesByMeaningNotByNumber)
{
    // The enumerators on both sides must be matched by name, since equal numbers can mean
    // different things. The last entry casts a raw 9 and expects the plain string type as the
    // fallback.
    const std::pair<TfwInputField::ValueType, TfwNodeType> cases[] = {
        {TfwInputField::vtText, ntString},
        {TfwInputField::vtList, ntList},
        {TfwInputField::vtInteger, ntInteger},
        {TfwInputField::vtFloat, ntFloat},
        {TfwInputField::vtCurrency, ntCurrency},
        {TfwInputField::vtBoolean, ntBoolean},
        {TfwInputField::vtDate, ntDate},
        // 7 is a text with a button among input fields and a heading among nodes.
        {TfwInputField::vtTextButton, ntButtonText},
        {TfwInputField::ValueType(9), ntString},
    };
    // The input type is printed as a number on failure, and EXPECT lets the remaining pairs run.
    for (const auto &[input, node] : cases)
        EXPECT_EQ(NodeTypeOfInputValue(input), node) << int(input);
}

TEST_F(DataSheetTest, FreshNodesShowTheirTypesEmptyValue)
{
    // The display text is what a row shows at rest and the edit text is what the editor starts
    // with; the two need not agree.
    struct Case {
        TfwNodeType type;
        QString display;
        QString edit;
        int buttonStyle;
        QStringList items;
    };
    // An integer's zero is displayed as nothing but edited as "0", while float and currency show
    // their zero. ButtonStyle is 2 for the two types that choose from a list, 1 for the text with
    // a button and 0 for the others. A boolean brings its own items, with "No" at position 0.
    const Case cases[] = {
        {ntString, "", "", 0, {}},
        {ntList, "", "", 2, {}},
        {ntInteger, "", "0", 0, {}},
        {ntFloat, "0", "0", 0, {}},
        {ntCurrency, "0", "0", 0, {}},
        {ntBoolean, "No", "No", 2, {"No", "Si"}},
        {ntDate, "", "", 0, {}},
        {ntGroup, "", "", 0, {}},
        {ntButtonText, "", "", 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        // The nodes share one sheet and one caption. That works because the name is empty, and
        // only non-empty names have to be unique.
        TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Caption"), QString(), c.type);
        // AddNode can return nullptr after a handled error, so the test stops here before
        // dereferencing the node.
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->ValueType(), c.type);
        EXPECT_EQ(n->GetDisplayText(), c.display);
        EXPECT_EQ(n->GetEditText(), c.edit);
        EXPECT_EQ(n->ButtonStyle, c.buttonStyle);
        EXPECT_EQ(n->Items(), c.items);
        EXPECT_TRUE(n->Enabled);
        EXPECT_FALSE(n->ReadOnly);
    }
}

TEST_F(DataSheetTest, TypedTextIsStoredInTheNodesType)
{
    struct Case {
        TfwNodeType type;
        QStringList items;
        QString typed;
        QVariant value;
        QString display;
    };
    // List text is matched ignoring case: "b" gives index 1, and unknown or empty text falls back
    // to item 0. Currency takes either a point or a comma as decimal separator, whereas a float
    // takes the comma alone. Unreadable numbers become 0 and unreadable dates the null date. A
    // string made only of blanks is displayed as a count, but the stored value keeps the blanks.
    const Case cases[] = {
        {ntList, {"A", "B"}, "b", 1, "B"},
        {ntList, {"A", "B"}, "c", 0, "A"},
        {ntList, {"A", "B"}, "", 0, "A"},
        {ntList, {}, "A", 0, ""},
        {ntBoolean, {}, "s", true, "Si"},
        {ntBoolean, {}, "SI", true, "Si"},
        {ntBoolean, {}, "x", false, "No"},
        {ntBoolean, {}, "", false, "No"},
        {ntCurrency, {}, "1.5", money("1.5"), "1,5"},
        {ntCurrency, {}, "1,5", money("1.5"), "1,5"},
        {ntCurrency, {}, "-0.0001", money("-0.0001"), "-0,0001"},
        {ntCurrency, {}, "abc", money("0"), "0"},
        {ntInteger, {}, "42", 42, "42"},
        {ntInteger, {}, "x", 0, ""},
        {ntFloat, {}, "2,25", 2.25, "2,25"},
        {ntFloat, {}, "2.25", 0.0, "0"}, // a point is not the decimal separator here
        {ntDate, {}, "15032024", QDate(2024, 3, 15), "15-03-2024"},
        {ntDate, {}, "1-2-2024", QDate(2024, 2, 1), "01-02-2024"},
        {ntDate, {}, "no es fecha", QDate(), ""},
        {ntString, {}, "Hola", "Hola", "Hola"},
        {ntString, {}, " ", " ", "[1 Espacio]"},
        {ntString, {}, "   ", "   ", "[3 Espacios]"},
        {ntString, {}, " a ", " a ", " a "},
        {ntButtonText, {}, "texto", "texto", "texto"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(int(c.type)).arg(c.typed).toStdString());
        TfwDataSheetNode *n = sheet.AddNode(QString(), QString(), c.type);
        // Items are replaced only when the case supplies some; assigning the empty list would wipe
        // the "No" and "Si" that a boolean node starts with.
        if (!c.items.isEmpty())
            n->Items() = c.items;
        n->SetText(c.typed);
        EXPECT_EQ(n->GetValue(), c.value);
        EXPECT_EQ(n->GetDisplayText(), c.display);
    }
}

TEST_F(DataSheetTest, DateShortcutsFollowTheUserDateReading)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Fecha"), QStringLiteral("Fecha"), ntDate);
    // H stands for today, M for tomorrow and A for yesterday, each resolved to a real date as soon
    // as the text is set, so the node stores a date and not the letter.
    n->SetText(QStringLiteral("H"));
    EXPECT_EQ(n->GetValue().toDate(), Today());
    n->SetText(QStringLiteral("M"));
    EXPECT_EQ(n->GetValue().toDate(), Today().addDays(1));
    n->SetText(QStringLiteral("A"));
    EXPECT_EQ(n->GetValue().toDate(), Today().addDays(-1));
    // The slash in the pattern is replaced by the date separator in use, so the text reads like
    // 15-03-2024 and not 15/03/2024.
    EXPECT_EQ(n->GetEditText(), FormatDate(QStringLiteral("dd/mm/yyyy"), Today().addDays(-1)));
    // Clearing the text stores the null date, whose edit text is empty.
    n->SetText(QString());
    EXPECT_EQ(n->GetValue().toDate(), QDate());
    EXPECT_EQ(n->GetEditText(), QString());
}

TEST_F(DataSheetTest, AssignedValuesAreConvertedToTheNodesType)
{
    struct Case {
        TfwNodeType type;
        QVariant in;
        QVariant out;
    };
    // SetValue accepts any variant and converts it before storing. A date node drops the time of a
    // QDateTime and turns 0 or unreadable text into the null date. An unreadable integer text
    // becomes 0, which is not the same as an invalid variant: that one stays invalid.
    const Case cases[] = {
        {ntString, 12, "12"},
        {ntString, 1.5, "1,5"},
        {ntString, QDate(2024, 3, 15), "15-03-2024"},
        {ntString, money("2.5"), "2,5"},
        {ntInteger, "7", 7},
        {ntInteger, 2.5, 2}, // ties go to the even neighbour
        {ntInteger, 3.5, 4},
        {ntInteger, "abc", 0},
        {ntInteger, QVariant(), QVariant()}, // unassigned stays unassigned
        {ntFloat, "1,25", 1.25},
        {ntFloat, money("0.1"), 0.1},
        {ntCurrency, 3, money("3")},
        {ntCurrency, "0,3333", money("0.3333")},
        {ntCurrency, 0.1, money("0.1")},
        {ntBoolean, 1, true},
        {ntBoolean, 0, false},
        {ntBoolean, "True", true},
        {ntBoolean, "quizá", false},
        {ntDate, QDateTime(QDate(2024, 5, 6), QTime(10, 0)), QDate(2024, 5, 6)},
        {ntDate, "06-05-2024", QDate(2024, 5, 6)},
        {ntDate, 0, QDate()},
        {ntDate, "mañana", QDate()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(int(c.type)).arg(c.in.toString()).toStdString());
        TfwDataSheetNode *n = sheet.AddNode(QString(), QString(), c.type);
        n->SetValue(c.in);
        EXPECT_EQ(n->GetValue(), c.out);
    }
}

TEST_F(DataSheetTest, IntegerShowsEmptyForZeroAndFormatsOtherValues)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Cantidad"), QStringLiteral("Cantidad"), ntInteger);
    EXPECT_EQ(n->GetDisplayText(), QString());
    EXPECT_EQ(n->GetEditText(), QStringLiteral("0"));
    n->SetValue(5);
    EXPECT_EQ(n->GetDisplayText(), QStringLiteral("5"));
    // The pattern is written with a comma for thousands and a point for decimals, but the output
    // uses the local separators: 12345 is shown as 12.345. The edit text ignores the pattern and
    // stays 12345, so the user never has to edit grouping characters.
    n->DisplayFormat = QStringLiteral("#,##0");
    n->SetValue(12345);
    EXPECT_EQ(n->GetDisplayText(), QStringLiteral("12.345"));
    EXPECT_EQ(n->GetEditText(), QStringLiteral("12345"));
    EXPECT_EQ(n->AsInteger(), 12345);

    TfwDataSheetNode *f = sheet.AddNode(QString(), QString(), ntFloat);
    f->DisplayFormat = QStringLiteral("0.00");
    EXPECT_EQ(f->GetDisplayText(), QStringLiteral("0,00")); // zero shows for floats
    f->SetValue(1.5);
    EXPECT_EQ(f->GetDisplayText(), QStringLiteral("1,50"));

    TfwDataSheetNode *c = sheet.AddNode(QString(), QString(), ntCurrency);
    c->DisplayFormat = QStringLiteral("#,##0.00");
    // The stored amount keeps its third decimal and only the display rounds. The half goes up
    // here, 1234.005 to 1.234,01, unlike assigning 2.5 to an integer node, which gives 2.
    c->SetValue(money("1234.005"));
    EXPECT_EQ(c->GetDisplayText(), QStringLiteral("1.234,01"));

    TfwDataSheetNode *d = sheet.AddNode(QString(), QString(), ntDate);
    // As with the numbers, the display pattern leaves the edit text alone: the row shows 2024-03
    // while the editor still holds the full date.
    d->DisplayFormat = QStringLiteral("yyyy/mm");
    d->SetValue(QDate(2024, 3, 15));
    EXPECT_EQ(d->GetDisplayText(), QStringLiteral("2024-03"));
    EXPECT_EQ(d->GetEditText(), QStringLiteral("15-03-2024"));
}

TEST_F(DataSheetTest, ListValueOutsideItsItemsReadsAsZero)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Lista"), QStringLiteral("Lista"), ntList);
    n->Items() = QStringList {QStringLiteral("A"), QStringLiteral("B")};
    // With two items the valid indexes are 0 and 1. The value reads as 0, yet the display text is
    // empty and not "A", so the number alone does not tell this state from a real choice of the
    // first item. Typing unknown text is different: it does select item 0.
    n->SetValue(7);
    EXPECT_EQ(n->GetValue(), QVariant(0));
    EXPECT_EQ(n->GetDisplayText(), QString());
    EXPECT_EQ(n->AsInteger(), 0);
    n->SetValue(1);
    EXPECT_EQ(n->GetValue(), QVariant(1));
    EXPECT_EQ(n->GetEditText(), QStringLiteral("B"));
}

TEST_F(DataSheetTest, SameValueTwiceRunsTheHooksOnce)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Importe"), QStringLiteral("Importe"), ntFloat);
    int validated = 0;
    int changed = 0;
    // The two counters separate validation, which runs before the value is stored, from the change
    // notice that follows.
    n->OnValidate = [&](TfwDataSheetNode *, QVariant &) { ++validated; };
    n->OnChange = [&](TfwDataSheetNode *) { ++changed; };
    n->SetValue(0); // the initial 0 already holds
    EXPECT_EQ(validated, 0);
    n->SetValue(2.5);
    // The comparison is made after conversion: the text "2,5" becomes 2.5, equals the stored value
    // and runs neither hook, whether it arrives through SetValue or SetText.
    n->SetValue(QStringLiteral("2,5"));
    n->SetText(QStringLiteral("2,5"));
    EXPECT_EQ(validated, 1);
    EXPECT_EQ(changed, 1);
    n->SetValue(QVariant()); // unassigning is a change
    EXPECT_EQ(changed, 2);
    EXPECT_FALSE(n->GetValue().isValid());
    EXPECT_EQ(n->GetDisplayText(), QString());
    n->SetValue(QVariant()); // after unassigned there is nothing to compare with
    EXPECT_EQ(changed, 3);
}

TEST_F(DataSheetTest, ValidateMayChangeOrRefuseTheValue)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Dto"), QStringLiteral("Dto"), ntInteger);
    int changed = 0;
    n->OnChange = [&](TfwDataSheetNode *) { ++changed; };
    // The hook receives the new value by reference, so it can rewrite it before it is stored.
    // Throwing refuses it: the old value stays and OnChange does not run.
    n->OnValidate = [](TfwDataSheetNode *, QVariant &v) {
        if (v.toInt() > 100)
            throw ENodeError(QStringLiteral("Descuento excesivo"));
        if (v.toInt() < 0)
            v = 0;
    };
    n->SetValue(10);
    EXPECT_EQ(n->GetValue(), QVariant(10));
    // The exception travels through SetText to the caller, and the 10 set before is still there.
    EXPECT_EQ(errorOf([&] { n->SetText(QStringLiteral("150")); }), QStringLiteral("Descuento excesivo"));
    EXPECT_EQ(n->GetValue(), QVariant(10));
    n->SetValue(-5);
    EXPECT_EQ(n->GetValue(), QVariant(0));
    // Only 10 and the -5 corrected to 0 were stored; the refused 150 does not count.
    EXPECT_EQ(changed, 2);
}

TEST_F(DataSheetTest, GroupNodesHaveNoValue)
{
    TfwDataSheetNode *g = sheet.AddNode(QStringLiteral("Grupo"), QStringLiteral("Grupo"), ntGroup);
    // Writing to a group throws, while reading it is allowed and gives an empty string, not an
    // invalid variant.
    EXPECT_EQ(errorOf([&] { g->SetValue(1); }), QStringLiteral("A ntGroup fwNode can't have a Value"));
    EXPECT_EQ(g->GetValue(), QVariant(QString()));
    EXPECT_EQ(g->GetDisplayText(), QString());
}

TEST_F(DataSheetTest, ButtonTextInvitesAClickOnlyWithAButtonEvent)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Vista"), QStringLiteral("Vista"), ntButtonText);
    EXPECT_EQ(n->GetEditText(), QString());
    int clicks = 0;
    n->OnButtonClick = [&](TfwDataSheetNode *) { ++clicks; };
    // The prompt belongs to the edit text alone and appears only while the value is empty and a
    // click handler is set. The display text stays empty, and a real value replaces the prompt.
    EXPECT_EQ(n->GetEditText(), QStringLiteral("Haga clic en botón »"));
    EXPECT_EQ(n->GetDisplayText(), QString());
    n->SetValue(QStringLiteral("Estandard"));
    EXPECT_EQ(n->GetEditText(), QStringLiteral("Estandard"));
}

TEST_F(DataSheetTest, TextHooksReplaceTheNodesOwnHandling)
{
    TfwDataSheetNode *n = sheet.AddNode(QStringLiteral("Filtro"), QStringLiteral("Filtro"), ntString);
    QStringList setTexts;
    n->OnSetText = [&](TfwDataSheetNode *, const QString &t) { setTexts << t; };
    // The hook gets the text the node has already prepared and a flag telling display from edit,
    // so it can decorate the text or replace it.
    n->OnGetText = [](TfwDataSheetNode *, QString &text, bool display) {
        text = (display ? QStringLiteral("D:") : QStringLiteral("E:")) + text;
    };
    n->SetText(QStringLiteral(">5"));
    EXPECT_EQ(setTexts, QStringList {QStringLiteral(">5")});
    EXPECT_EQ(n->GetValue(), QVariant(QString())); // the hook alone handled it
    // SetValue stores directly and does not depend on what OnSetText does with typed text.
    n->SetValue(QStringLiteral("x"));
    EXPECT_EQ(n->GetDisplayText(), QStringLiteral("D:x"));
    EXPECT_EQ(n->GetEditText(), QStringLiteral("E:x"));
}

// ---- Names --------------------------------------------------------------------

TEST_F(DataSheetTest, NamesAreIdentifiersUniqueIgnoringCase)
{
    TfwDataSheetNode *a = sheet.AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntString);
    // Names are compared over the whole tree, so the top-level addition and the child added below
    // it are both refused.
    EXPECT_EQ(errorOf([&] { sheet.AddNode(QStringLiteral("Otro"), QStringLiteral("CLIENTE"), ntString); }),
        QStringLiteral("Duplicated fwNode Name: CLIENTE"));
    EXPECT_EQ(errorOf([&] { sheet.AddChildNode(a, QStringLiteral("Otro"), ntString, QStringLiteral("cliente")); }),
        QStringLiteral("Duplicated fwNode Name: cliente"));
    // This name breaks the identifier rule twice: it starts with a digit and contains a space.
    EXPECT_EQ(errorOf([&] { sheet.AddNode(QStringLiteral("Mal"), QStringLiteral("1 mal"), ntString); }),
        QStringLiteral("Invalid fwNode Name: 1 mal"));
    EXPECT_EQ(sheet.ItemCount(), 2); // the refused nodes were not added

    // Empty names are exempt from the uniqueness rule, so several unnamed nodes can live together.
    EXPECT_NE(sheet.AddNode(QStringLiteral("Sin nombre 1"), QString(), ntString), nullptr);
    EXPECT_NE(sheet.AddNode(QStringLiteral("Sin nombre 2"), QString(), ntString), nullptr);
    EXPECT_EQ(sheet.ItemCount(), 4);

    a->SetName(QStringLiteral("Cliente")); // its own name again
    a->SetName(QStringLiteral("CLIENTE")); // a change of case is still its own name
    EXPECT_EQ(sheet.FindNode(QStringLiteral("cliente")), a);
    // Renaming releases the old name: it is no longer found, and a new node can take it a few
    // lines below.
    a->SetName(QStringLiteral("Proveedor"));
    EXPECT_EQ(sheet.FindNode(QStringLiteral("Cliente")), nullptr);
    EXPECT_EQ(sheet.NodeByName(QStringLiteral("proveedor")), a);
    EXPECT_NE(sheet.AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntString), nullptr);
    // FindNode reports a missing name with nullptr, while NodeByName throws.
    EXPECT_EQ(errorOf([&] { sheet.NodeByName(QStringLiteral("Nada")); }), QStringLiteral("Nada: fwNode not found."));
    EXPECT_EQ(sheet.IndexOfName(QStringLiteral("PROVEEDOR")), 1);
    // 0 is the root's index and also the answer for a name that is missing or empty, so callers
    // must read it as "not found".
    EXPECT_EQ(sheet.IndexOfName(QStringLiteral("Nada")), 0);
    EXPECT_EQ(sheet.IndexOfName(QString()), 0);
    // Name errors are thrown to the caller and never shown by the handler.
    EXPECT_TRUE(messages.messages.isEmpty());
}

// ---- Tree and indexes ---------------------------------------------------------------

TEST_F(DataSheetTest, ItemCountCountsTheRootAndGetItemWalksPreOrder)
{
    // An empty sheet counts 0 although its root exists and can be fetched. Once there are nodes
    // the root is counted too, so three nodes give 4 and the valid indexes are 0 to 3.
    EXPECT_EQ(sheet.ItemCount(), 0);
    EXPECT_EQ(sheet.GetItem(0), sheet.Root());
    sheet.AddNode(QStringLiteral("Uno"), QString(), ntString);
    sheet.AddNode(QStringLiteral("Dos"), QString(), ntString);
    sheet.AddNode(QStringLiteral("Tres"), QString(), ntString);
    EXPECT_EQ(sheet.ItemCount(), 4);
    EXPECT_EQ(sheet.GetItem(0), sheet.Root());
    EXPECT_EQ(sheet.GetItem(3)->GetCaption(), QStringLiteral("Tres"));
    EXPECT_EQ(errorOf([&] { sheet.GetItem(4); }), QStringLiteral("Índice de contorno no encontrado"));
    EXPECT_EQ(errorOf([&] { sheet.GetItem(-1); }), QStringLiteral("Índice de contorno no encontrado"));
}

TEST_F(DataSheetTest, IndexesFollowPreOrderWhenNodesAreAddedInTheMiddle)
{
    // Parents named by position in the add list (-1 = top level).
    const int parents[] = {-1, -1, 0, 0, 2, 1, -1, 5, 3, 0, 4, 6};
    // Nodes are kept in the order of addition, which soon differs from pre-order. Adding N2 below
    // N0, for instance, takes index 2 and moves N1 from 2 to 3.
    QList<TfwDataSheetNode *> added;
    for (int p : parents) {
        TfwDataSheetNode *parent = p < 0 ? nullptr : added[p];
        added << sheet.AddChildNode(parent, QStringLiteral("N%1").arg(added.size()), ntString);
        // After every add the indexes match a fresh pre-order walk.
        const QList<TfwDataSheetNode *> order = preOrder(sheet.Root());
        // The sizes must agree before the loop, which uses one index for both the walk and the
        // sheet.
        ASSERT_EQ(order.size(), sheet.ItemCount());
        for (int i = 0; i < order.size(); ++i) {
            ASSERT_EQ(order[i]->Index(), i);
            ASSERT_EQ(sheet.GetItem(i), order[i]);
        }
    }
    // Top-level nodes are at level 1, so the chain N0, N2, N4 puts N4 at level 3.
    EXPECT_EQ(added[4]->Level(), 3);
    EXPECT_EQ(added[4]->Parent(), added[2]);
}

TEST_F(DataSheetTest, ParentsDeeperThanTheLimitAreRefusedThroughTheHandler)
{
    // A null parent stands for the top level, so the first pass creates level 1 and each later one
    // hangs a group below the previous.
    TfwDataSheetNode *parent = nullptr;
    for (int level = 1; level <= 256; ++level) {
        parent = sheet.AddChildNode(parent, QStringLiteral("L%1").arg(level), ntGroup);
        ASSERT_NE(parent, nullptr) << level;
    }
    EXPECT_EQ(parent->Level(), 256);
    const int count = sheet.ItemCount();
    // The child would be at level 257. The handler shows the error, the call returns nullptr and
    // the count is unchanged.
    EXPECT_EQ(sheet.AddChildNode(parent, QStringLiteral("Demasiado"), ntString), nullptr);
    EXPECT_EQ(sheet.ItemCount(), count);
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Profundidad máxima de contorno excedida")});
}

TEST_F(DataSheetTest, ParentsOutsideTheSheetAreRefused)
{
    TfwDataSheetNode loose;
    EXPECT_EQ(loose.Index(), -1);
    // A node that belongs to no sheet has index -1 and is refused with an exception, unlike the
    // foreign node below, whose error goes through the handler.
    EXPECT_EQ(errorOf([&] { sheet.AddChildNode(&loose, QStringLiteral("Hijo"), ntString); }),
        QStringLiteral("Índice de contorno inválido"));

    // A node of another sheet is refused even when this sheet has its index.
    TfwDataSheet other;
    TfwDataSheetNode *foreign = other.AddNode(QStringLiteral("Ajeno"), QString(), ntGroup);
    sheet.AddNode(QStringLiteral("Propio"), QString(), ntGroup);
    EXPECT_EQ(sheet.AddChildNode(foreign, QStringLiteral("Hijo"), ntString), nullptr);
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Índice de contorno no encontrado")});
    // Each sheet still holds just its root and its own node.
    EXPECT_EQ(sheet.ItemCount(), 2);
    EXPECT_EQ(other.ItemCount(), 2);
}

TEST_F(DataSheetTest, RowsAreTheVisibleNodesAndCollapsedGroupsKeepChildGroupsFolded)
{
    sheet.BeginUpdate();
    TfwDataSheetNode *g1 = sheet.AddNode(QStringLiteral("G1"), QStringLiteral("G1"), ntGroup);
    TfwDataSheetNode *g11 = sheet.AddChildNode(g1, QStringLiteral("G11"), ntGroup);
    sheet.AddChildNode(g11, QStringLiteral("a"), ntString);
    sheet.AddChildNode(g1, QStringLiteral("b"), ntString);
    sheet.AddNode(QStringLiteral("c"), QString(), ntString);
    sheet.EndUpdate();
    // Groups start collapsed, so only the top level has rows at first. The indexes are G1 1, G11
    // 2, a 3, b 4 and c 5.
    EXPECT_EQ(rowCaptions(), (QStringList {"G1", "c"}));
    sheet.FullExpand();
    EXPECT_EQ(rowCaptions(), (QStringList {"G1", "G11", "a", "b", "c"}));

    QList<int> expanded;
    QList<int> collapsed;
    // The handlers are attached after FullExpand, so the lists record only the steps that follow.
    sheet.OnExpand = [&](TfwCustomDataSheet *, int index) { expanded << index; };
    sheet.OnCollapse = [&](TfwCustomDataSheet *, int index) { collapsed << index; };
    // Collapsing G1 also collapses G11, so expanding G1 again brings back G11 and b but not a.
    // Only G1's index 1 is reported; the nested fold raises no event.
    g1->Collapse();
    EXPECT_EQ(rowCaptions(), (QStringList {"G1", "c"}));
    EXPECT_FALSE(g11->Expanded());
    g1->Expand();
    EXPECT_EQ(rowCaptions(), (QStringList {"G1", "G11", "b", "c"}));
    EXPECT_EQ(collapsed, QList<int> {1});
    EXPECT_EQ(expanded, QList<int> {1});
    g1->Expand(); // already expanded: no event
    EXPECT_EQ(expanded, QList<int> {1});

    g1->Collapse();
    // A node cannot be expanded while its parent is collapsed; the error leaves the rows as they
    // were.
    EXPECT_EQ(errorOf([&] { g11->Expand(); }), QStringLiteral("El padre debe estar expandido"));
    EXPECT_EQ(rowCaptions(), (QStringList {"G1", "c"}));
}

TEST_F(DataSheetTest, AddingBelowAnExpandedParentAddsARow)
{
    TfwDataSheetNode *g = sheet.AddNode(QStringLiteral("G"), QString(), ntGroup);
    EXPECT_EQ(sheet.RowCount(), 1);
    // The child is stored but has no row until its parent is expanded.
    sheet.AddChildNode(g, QStringLiteral("hidden"), ntString);
    EXPECT_EQ(sheet.RowCount(), 1);
    g->Expand();
    sheet.AddChildNode(g, QStringLiteral("shown"), ntString);
    EXPECT_EQ(rowCaptions(), (QStringList {"G", "hidden", "shown"}));
}

// ---- Selection ---------------------------------------------------------------------

TEST_F(DataSheetTest, CollapsingTheParentOfTheCurrentNodeMakesTheParentCurrent)
{
    TfwDataSheetNode *g = sheet.AddNode(QStringLiteral("G"), QString(), ntGroup);
    TfwDataSheetNode *g2 = sheet.AddChildNode(g, QStringLiteral("G2"), ntGroup);
    TfwDataSheetNode *leaf = sheet.AddChildNode(g2, QStringLiteral("hoja"), ntString);
    sheet.FullExpand();
    sheet.SelectNode(leaf);
    EXPECT_EQ(sheet.CurrentNode(), leaf);
    EXPECT_EQ(sheet.GetSelectedItem(), 3);
    // The current node must have a visible row. G2 is hidden together with the leaf, so the
    // selection climbs past it to G.
    g->Collapse();
    EXPECT_EQ(sheet.CurrentNode(), g);
    EXPECT_EQ(sheet.GetSelectedItem(), 1);
    // Selecting a hidden node selects its nearest visible ancestor.
    sheet.SetSelectedItem(3);
    EXPECT_EQ(sheet.CurrentNode(), g);
}

TEST_F(DataSheetTest, SelectedItemErrors)
{
    EXPECT_EQ(sheet.GetSelectedItem(), 0);
    // Index 0 is an error on an empty sheet, but once there are nodes it selects the first one, as
    // the last step shows.
    EXPECT_EQ(errorOf([&] { sheet.SetSelectedItem(0); }), QStringLiteral("Selección inválida"));
    sheet.AddNode(QStringLiteral("a"), QString(), ntString);
    TfwDataSheetNode *b = sheet.AddNode(QStringLiteral("b"), QString(), ntString);
    EXPECT_EQ(errorOf([&] { sheet.SetSelectedItem(-1); }), QStringLiteral("Selección inválida"));
    // An index past the end gives the lookup error, not the "Selección inválida" used for negative
    // ones.
    EXPECT_EQ(errorOf([&] { sheet.SetSelectedItem(9); }), QStringLiteral("Índice de contorno no encontrado"));
    sheet.SetSelectedItem(2);
    EXPECT_EQ(sheet.CurrentNode(), b);
    sheet.SetSelectedItem(0); // the first node
    EXPECT_EQ(sheet.GetSelectedItem(), 1);
}

// ---- Update batches -----------------------------------------------------------------------

TEST_F(DataSheetTest, UpdateBatchesNestAndTheOutermostEndRenumbersAndSelects)
{
    sheet.BeginUpdate();
    sheet.BeginUpdate();
    TfwDataSheetNode *a = sheet.AddNode(QStringLiteral("a"), QStringLiteral("a"), ntString);
    TfwDataSheetNode *b = sheet.AddNode(QStringLiteral("b"), QStringLiteral("b"), ntString);
    EXPECT_EQ(sheet.CurrentNode(), nullptr); // no current node while updating
    // Had this call been remembered, b would be current after the batch; the outermost EndUpdate
    // selects a, the first node.
    sheet.SetSelectedItem(2); // ignored inside a batch
    sheet.EndUpdate();
    EXPECT_TRUE(sheet.IsUpdating());
    sheet.EndUpdate();
    EXPECT_FALSE(sheet.IsUpdating());
    EXPECT_EQ(sheet.CurrentNode(), a);
    sheet.SelectNode(b);
    // Were this to run the closing work again, the selection would jump back to a.
    sheet.EndUpdate(); // an unmatched end does nothing
    EXPECT_EQ(sheet.CurrentNode(), b);

    sheet.Clear();
    EXPECT_EQ(sheet.ItemCount(), 0);
    EXPECT_EQ(sheet.CurrentNode(), nullptr);
    EXPECT_EQ(sheet.FindNode(QStringLiteral("a")), nullptr);
    // Clear releases the names as well, so "a" can be used again, and the first node added becomes
    // current at once.
    EXPECT_NE(sheet.AddNode(QStringLiteral("a"), QStringLiteral("a"), ntString), nullptr);
    EXPECT_EQ(sheet.CurrentNode()->GetCaption(), QStringLiteral("a"));
}

TEST_F(DataSheetTest, RowHeightIsOddAndGrowsWithTheFont)
{
    struct Case {
        double points;
        int dpi;
        int height;
    };
    // 8pt at 96 dpi: 11 px -> 15.18 -> 15; 10pt: 13 px -> 17.94 -> 18, made odd 19.
    const Case cases[] = {{8, 96, 15}, {10, 96, 19}, {9, 72, 13}, {12, 120, 29}};
    for (const Case &c : cases) {
        QFont f;
        // The size is set in points and the dpi is passed in, so the result does not depend on the
        // screen. 9pt at 72 dpi is 9 px, 12.42, rounded to 12 and made odd 13; 12pt at 120 dpi is
        // 20 px, 27.6, rounded to 28 and made odd 29.
        f.setPointSizeF(c.points);
        EXPECT_EQ(TfwCustomDataSheet::RowHeightFor(f, c.dpi), c.height) << c.points << "pt " << c.dpi;
    }
}
