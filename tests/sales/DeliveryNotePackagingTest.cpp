// The packing of a delivery note: the SSCC and its check digit, the lines
// still to pack and the distribution check, the unit totals, the new package
// of "Confirmar" and the figures of line and package labels.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmConta.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/DeliveryNotePackaging.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"

namespace talvo::sales {
namespace {

using testsupport::C;

TEST(DeliveryNoteSSCC, CompositionAndCheckDigit)
{
    struct Case {
        QString manufacturer;
        qint64 counter;
        QString sscc;
    };
    // A code is "1", the manufacturer number padded to seven digits, the counter filling up to 17
    // digits, and the check digit. For 8412345 and 7, weights 3 and 1 alternating from the right
    // give 3 * 18 + 17 = 71, and 9 brings that to 80. Manufacturer "1" becomes 0000001.
    const QList<Case> cases {
        {QStringLiteral("8412345"), 7, QStringLiteral("184123450000000079")},
        {QStringLiteral("1"), 1, QStringLiteral("100000010000000013")},
        // A longer manufacturer number is kept whole and the counter takes
        // the digits left: still 18 digits.
        {QStringLiteral("84123456"), 7, QStringLiteral("184123456000000071")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.manufacturer.toStdString());
        const QString sscc = ComposeSSCC(c.manufacturer, c.counter);
        EXPECT_EQ(sscc, c.sscc);
        EXPECT_TRUE(GS1CheckDigitMatches(sscc));
    }
    EXPECT_THROW(ComposeSSCC(QString(), 1), MessageError);
    EXPECT_THROW(ComposeSSCC(QStringLiteral("84A"), 1), MessageError);

    EXPECT_FALSE(GS1CheckDigitMatches(QStringLiteral("184123450000000070")));
    // A letter gives false here, whereas composing or appending with a letter throws.
    EXPECT_FALSE(GS1CheckDigitMatches(QStringLiteral("18412345000000007X")));
    // The weighted sum of 00 is 0, a multiple of ten, so the digit has to be 0 and not 10.
    EXPECT_EQ(AppendGS1CheckDigit(QStringLiteral("00")), QStringLiteral("000"));
    EXPECT_THROW(AppendGS1CheckDigit(QStringLiteral("12a")), MessageError);
    EXPECT_EQ(WrongCheckDigitQuestion(QStringLiteral("SSCC")), QStringLiteral("SSCC: Valor Incorrecto"));
}

TEST(DeliveryNoteLabels, CountsCopiesAndPackageCodes)
{
    struct Count {
        const char *units;
        int labels;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.5001 is past the half
    // and gives 3. Negative units print no label.
    for (const Count &c : {Count {"2.5", 2}, Count {"3.5", 4}, Count {"-1", 0}, Count {"0", 0}, Count {"2.4999", 2},
             Count {"2.5001", 3}, Count {"7", 7}})
        EXPECT_EQ(LineLabelCount(C(c.units)), c.labels) << c.units;

    // Copies are accepted from 1 to 100. A value outside is replaced with 1 and not cut to the
    // nearest limit: 101 prints one copy, not 100.
    for (const auto &[copias, printed] : QList<std::pair<int, int>> {{0, 1}, {1, 1}, {100, 100}, {101, 1}, {-3, 1}})
        EXPECT_EQ(LabelCopies(copias), printed) << copias;

    const TPackageLabelCode full = PackageLabelCode(QStringLiteral("184123450000000079"));
    EXPECT_EQ(full.SSCC, QStringLiteral("00184123450000000079"));
    EXPECT_EQ(full.SSCCTexto, QStringLiteral("(00)184123450000000079"));
    const TPackageLabelCode empty = PackageLabelCode(QString());
    EXPECT_EQ(empty.SSCC, QStringLiteral("000"));
    EXPECT_EQ(empty.SSCCTexto, QStringLiteral("(00)0"));
    // With a letter inside there is no barcode value, and the text is something other than the
    // bracketed code. An empty SSCC is how a caller can tell this case.
    const TPackageLabelCode wrong = PackageLabelCode(QStringLiteral("18412A450000000079"));
    EXPECT_TRUE(wrong.SSCC.isEmpty());
    EXPECT_FALSE(wrong.SSCCTexto.isEmpty());
    EXPECT_FALSE(wrong.SSCCTexto.startsWith(QLatin1Char('(')));
}

TEST(DeliveryNoteTotals, UnitsInFirstOrderIgnoringCaseAndAllKept)
{
    // "Caja" and "CAJA" share one entry, 2 + 3 = 5, shown in the spelling that came first. The
    // grand total adds across units: 5 + 1.5 = 6.5. The first argument of PanelTexts sets the
    // number of blanks after the total.
    TTotalEnbalaje totals;
    totals.Add(QStringLiteral("Caja"), 2);
    totals.Add(QStringLiteral("KG"), 1.5);
    totals.Add(QStringLiteral("CAJA"), 3);
    const auto format = [](double v) { return QString::number(v); };
    EXPECT_EQ(totals.PanelTexts(5, format),
        (QStringList {QStringLiteral("Caja: 5"), QStringLiteral("KG: 1.5"), QStringLiteral("TOTAL:   6.5     ")}));
    EXPECT_EQ(totals.PanelTexts(10, format).last(), QStringLiteral("TOTAL:   6.5          "));
    // No cap on the units of measure.
    totals.Clear();
    for (int i = 0; i < 150; ++i)
        totals.Add(QStringLiteral("U%1").arg(i), 1);
    EXPECT_EQ(totals.Entries().size(), 150);
    // Exactly 150 also shows that Clear reset the grand total; otherwise the earlier 6.5 would
    // still be in it.
    EXPECT_EQ(totals.Grand(), 150);
}

class DeliveryNotePackagingTest : public test::DataConnectionTest<DeliveryNotePackagingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_note_packaging"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeCustomer(*s_db, test::FxMasterCustomer {});
        test::writeWarehouse(*s_db, test::FxWarehouse {});
        test::writeProduct(*s_db, test::FxProduct {});
    }

    void SetUp() override
    {
        test::DataConnectionTest<DeliveryNotePackagingTest>::SetUp();
        // Contents go before packages and lines before headers. The counters are emptied too, so
        // the last test can expect a complete SSCC, built with counter 1.
        s_db->exec(QStringLiteral("DELETE FROM AlbaranesVentasEmbalajesContenido; DELETE FROM AlbaranesVentasEmbalajes;"
                                  " DELETE FROM AlbaranesVentasLin; DELETE FROM AlbaranesVentasCab;"
                                  " DELETE FROM Contadores"));
        // Note N'1 (a quote in its number): line 10000 of 4 packs, 20000 of
        // 2 packs and of a larger pack size, 30000 without product, 40000 of
        // no packs.
        test::FxSalesHeader h;
        h.numero = QStringLiteral("N'1");
        test::writeSalesDocument(*s_db, h, {LineOf(10000), LineOf(20000), LineOf(30000, QString()), LineOf(40000)});
        s_db->exec(QStringLiteral(
            "UPDATE AlbaranesVentasLin SET Envases = 4, CantPorEnvase = 1, UnidadMedida = 'Caja' WHERE Linea = 10000;"
            "UPDATE AlbaranesVentasLin SET Envases = 2, CantPorEnvase = 6, UnidadMedida = 'KG' WHERE Linea = 20000;"
            "UPDATE AlbaranesVentasLin SET Envases = 5 WHERE Linea = 30000;"
            "UPDATE AlbaranesVentasLin SET Envases = 0 WHERE Linea = 40000"));
    }

    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }

    // Each entry reads line|packs assigned|packs pending, in the order OpenPending gives, which is
    // part of what is tested. A new component is opened at each call, so packages inserted with
    // SQL in between are seen.
    QStringList pending()
    {
        auto *ext
            = TfwDataComponent::Create<TdcAlbaranesVentasLinExt>(nullptr, QString(), m_conn.get(), SessionContext());
        std::unique_ptr<TdcAlbaranesVentasLinExt> owner(ext);
        ext->OpenPending(1, QStringLiteral("N'1"));
        QStringList out;
        for (ext->First(); !ext->Eof(); ext->Next())
            out << QStringLiteral("%1|%2|%3")
                       .arg(ext->Linea->AsInteger())
                       .arg(ext->CALEnvasesAsignados->AsFloat())
                       .arg(ext->CALEnvasesPendientes->AsFloat());
        return out;
    }

    // Packages are written straight to the tables, past the rules of the components. ON CONFLICT
    // lets a second call with the same position add another line to the same package.
    void pack(int pos, int linea, double envases)
    {
        s_db->exec(QStringLiteral("INSERT INTO AlbaranesVentasEmbalajes (Empresa, Numero, Pos) VALUES (1, 'N''1', %1)"
                                  " ON CONFLICT DO NOTHING;"
                                  "INSERT INTO AlbaranesVentasEmbalajesContenido (Empresa, Numero, Pos, Linea,"
                                  " Cantidad) VALUES (1, 'N''1', %1, %2, %3)")
                       .arg(pos)
                       .arg(linea)
                       .arg(envases));
    }
};

TEST_F(DeliveryNotePackagingTest, PendingLinesAndTheDistributionCheck)
{
    // Larger packs first; the line without product and the one of no packs
    // are left out; a product line of 0 packs counts as not packed.
    EXPECT_EQ(pending(), (QStringList {QStringLiteral("20000|0|2"), QStringLiteral("10000|0|4")}));
    EXPECT_EQ(UnpackedLines(m_conn.get(), 1, QStringLiteral("N'1")), (QList<int> {10000, 20000, 40000}));

    // Partly packed stays with the rest; fully packed leaves the list.
    pack(10000, 10000, 1.5);
    pack(10000, 20000, 2);
    EXPECT_EQ(pending(), (QStringList {QStringLiteral("10000|1.5|2.5")}));
    EXPECT_EQ(UnpackedLines(m_conn.get(), 1, QStringLiteral("N'1")), (QList<int> {10000, 40000}));
    pack(20000, 10000, 2.5);
    EXPECT_EQ(pending(), QStringList());
    EXPECT_EQ(UnpackedLines(m_conn.get(), 1, QStringLiteral("N'1")), (QList<int> {40000}));
}

TEST_F(DeliveryNotePackagingTest, ConfirmMakesOnePackageAfterTheLastWithItsContents)
{
    auto *packages
        = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajes>(nullptr, QString(), m_conn.get(), SessionContext());
    auto *contents = TfwDataComponent::Create<TdcAlbaranesVentasEmbalajesContenido>(
        nullptr, QString(), m_conn.get(), SessionContext());
    std::unique_ptr<TfwDataComponent> ownPackages(packages), ownContents(contents);
    pack(30000, 20000, 1);
    packages->SelectWhere(1, QStringList {QStringLiteral("Numero")}, 0, QStringLiteral("Pos"),
        QVariantList {QStringLiteral("N'1")}, QStringList {QStringLiteral("=")});
    int made = 0;
    // The count shows how often a code is drawn. It must stay 0 when nothing is assigned, so that
    // no number is spent without a package.
    const auto sscc = [&made] { return QStringLiteral("SSCC%1").arg(++made); };

    // Nothing assigned: nothing written.
    EXPECT_FALSE(ConfirmPackage(
        m_conn.get(), *packages, *contents, QStringLiteral("N'1"), {{.Linea = 10000, .Envases = 0}}, sscc));
    EXPECT_EQ(made, 0);

    ASSERT_TRUE(ConfirmPackage(m_conn.get(), *packages, *contents, QStringLiteral("N'1"),
        {{.Linea = 10000, .Envases = 3}, {.Linea = 40000, .Envases = 0}, {.Linea = 20000, .Envases = 1}}, sscc));
    // The new position is 30000 + 10000 = 40000. The type -1 stands for NULL in the row inserted
    // with SQL; the confirmed package has 0. The entry with 0 packs leaves no content row.
    EXPECT_EQ(rows(QStringLiteral("SELECT Pos, COALESCE(TipoEmbalaje, -1), EAN FROM AlbaranesVentasEmbalajes"
                                  " ORDER BY Pos")),
        (QStringList {QStringLiteral("30000|-1|"), QStringLiteral("40000|0|SSCC1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Pos, Linea, Cantidad FROM AlbaranesVentasEmbalajesContenido"
                                  " WHERE Pos = 40000 ORDER BY Linea")),
        (QStringList {QStringLiteral("40000|10000|3"), QStringLiteral("40000|20000|1")}));

    // More packs than the line has: refused, the whole package rolled back.
    try {
        ConfirmPackage(
            m_conn.get(), *packages, *contents, QStringLiteral("N'1"), {{.Linea = 10000, .Envases = 9}}, sscc);
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_TRUE(
            e.message().endsWith(QStringLiteral(": El valor no puede ser superior al campo \"Cantidad Total\" ")))
            << e.message().toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasEmbalajes")), QStringList {QStringLiteral("2")});
    try {
        // A negative amount is not skipped as 0 is: it is refused with an exception.
        ConfirmPackage(
            m_conn.get(), *packages, *contents, QStringLiteral("N'1"), {{.Linea = 10000, .Envases = -1}}, sscc);
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": El valor no puede ser inferior o igual a 0")))
            << e.message().toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasEmbalajes")), QStringList {QStringLiteral("2")});
    // The open dataset must agree with the table after both rollbacks; a package left over in
    // memory would raise the count above 2.
    EXPECT_EQ(packages->DataSet()->RecordCount(), 2);
}

TEST_F(DeliveryNotePackagingTest, NextSSCCDrawsCounterTwentyEight)
{
    auto *counters = TfwDataComponent::Create<TdcContadores>(nullptr, QString(), m_conn.get(), SessionContext());
    std::unique_ptr<TdcContadores> own(counters);
    const QString first = NextSSCC(*counters, QStringLiteral("8412345"), QDate(2026, 8, 3), 1);
    const QString second = NextSSCC(*counters, QStringLiteral("8412345"), QDate(2026, 8, 3), 1);
    EXPECT_EQ(first.size(), 18);
    EXPECT_TRUE(first.startsWith(QStringLiteral("18412345")));
    EXPECT_TRUE(GS1CheckDigitMatches(first));
    EXPECT_NE(first, second);
    EXPECT_EQ(
        rows(QStringLiteral("SELECT COUNT(*) FROM Contadores WHERE Codigo = 28")), QStringList {QStringLiteral("1")});
    // A bad manufacturer number draws no number.
    EXPECT_THROW(NextSSCC(*counters, QStringLiteral("X"), QDate(2026, 8, 3), 1), MessageError);
    // mid(8, 9) skips the leading 1 and the seven manufacturer digits and takes the counter
    // without the check digit. The refused call lies between the two draws, so a difference of 1
    // shows that it used up no number.
    EXPECT_EQ(NextSSCC(*counters, QStringLiteral("8412345"), QDate(2026, 8, 3), 1).mid(8, 9).toInt(),
        second.mid(8, 9).toInt() + 1);
}

TEST_F(DeliveryNotePackagingTest, PackagesFollowTheNoteWithPositionsCodesAndTheEDIGuard)
{
    TfwScriptedMessages messages;
    QStringList confirmations;
    QList<bool> confirmAnswers;
    // The callback answers the questions a field asks and records their text and default button.
    // It takes the answers in order and declines once they run out.
    SetFieldConfirmation([&](const QString &text, int defaultButton) {
        confirmations << text + QStringLiteral("/") + QString::number(defaultButton);
        return confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
    });
    TDeliveryNotePackages rules(nullptr, m_conn.get(), 1, nullptr);
    // The questions of the rules go through the message window, where the scripted messages answer
    // them, apart from the field confirmations above.
    rules.Ask = WindowAsk();
    rules.Manufacturer = [] { return QStringLiteral("8412345"); };
    rules.Today = [] { return QDate(2026, 8, 3); };
    ASSERT_TRUE(rules.SelectNote(QStringLiteral("N'1")));
    TdcAlbaranesVentasEmbalajes *p = rules.Packages;
    EXPECT_TRUE(p->IsEmpty());

    // Positions: after the current package.
    p->Append();
    // The code is still empty, so it is filled in without a question; counter 1 gives
    // 184123450000000017.
    rules.NewSSCC();
    p->Post();
    p->Append();
    p->Post();
    p->First();
    p->Append();
    // The position comes from the current package, 10000 + 10000, even though 20000 is already
    // taken, whereas ConfirmPackage goes after the last one. The append is therefore cancelled and
    // not posted.
    EXPECT_EQ(p->Pos->AsInteger(), 20000);
    p->Cancel();
    EXPECT_EQ(rows(QStringLiteral("SELECT Pos, Numero, TipoEmbalaje, TipoCodigoEAN, COALESCE(EAN, '')"
                                  " FROM AlbaranesVentasEmbalajes ORDER BY Pos")),
        (QStringList {QStringLiteral("10000|N'1|0|0|184123450000000017"), QStringLiteral("20000|N'1|0|0|")}));

    // A typed code with a wrong check digit: accepted keeps it, cancelled
    // keeps the previous value.
    p->First();
    p->Edit();
    confirmAnswers = {false};
    EXPECT_THROW(p->EAN->setAsString(QStringLiteral("184123450000000010")), dataset::Abort);
    EXPECT_EQ(p->EAN->AsString(), QStringLiteral("184123450000000017"));
    confirmAnswers = {true};
    p->EAN->setAsString(QStringLiteral("184123450000000010"));
    EXPECT_EQ(p->EAN->AsString(), QStringLiteral("184123450000000010"));
    EXPECT_EQ(confirmations,
        (QStringList {QStringLiteral("SSCC: Valor Incorrecto/2"), QStringLiteral("SSCC: Valor Incorrecto/2")}));
    // A right one asks nothing.
    p->EAN->setAsString(QStringLiteral("184123450000000079"));
    EXPECT_EQ(confirmations.size(), 2);
    // The button over a code asks before replacing it; No keeps it.
    messages.answer(TfwScriptedMessages::result(mrNo));
    rules.NewSSCC();
    EXPECT_EQ(p->EAN->AsString(), QStringLiteral("184123450000000079"));
    EXPECT_TRUE(messages.texts().contains(TDeliveryNotePackages::ReplaceQuestion()));
    p->Post();

    // A note sent by EDI: No leaves everything; Yes clears the dispatch.
    s_db->exec(QStringLiteral("UPDATE AlbaranesVentasCab SET EDINumExpedicion = 5, EDIFechaExpedicion = '2026-01-01'"));
    // The dispatch columns were changed with SQL behind the open header; without Refresh the rules
    // would still see a note that was not sent.
    rules.Cab->Refresh();
    messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_THROW(p->Delete(), dataset::Abort);
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasEmbalajes")), QStringList {QStringLiteral("2")});
    messages.answer(TfwScriptedMessages::result(mrYes));
    p->Delete();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesVentasEmbalajes")), QStringList {QStringLiteral("1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(EDINumExpedicion, 0), COALESCE(EDIFechaExpedicion::text, '')"
                                  " FROM AlbaranesVentasCab")),
        QStringList {QStringLiteral("0|")});
    // One question for each attempt at deleting, the refused one and the accepted one.
    EXPECT_EQ(int(messages.texts().count(TDeliveryNotePackages::EDIQuestion())), 2);
    // The callback holds references to local variables of this test, so it has to be removed
    // before they go out of scope.
    SetFieldConfirmation(nullptr);
}

} // namespace
} // namespace talvo::sales
