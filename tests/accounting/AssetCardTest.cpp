// The fixed-asset card's rules without its window: codes, questions,
// accounts, the proposed instalment, the checks before a save and the
// cancellation of the amortisation.
#include "accounting/AssetCard.h"
#include "accounting/dmLDGCentros.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRuleNotes.h"
#include "platform/dataset/core/DataSet.h"
#include "tests/accounting/LedgerTestSupport.h"

namespace talvo {
namespace {

// Fixture that rebuilds the same small ledger before each test and attaches a card to one asset
// dataset. Tests act mostly on the dataset, and what the card would ask on screen ends up in
// `notes`, so a rule can be checked by its text, by the dataset's state and by the stored row.
class AssetCardTest : public test::LedgerTest<AssetCardTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("ldg_asset_card")); }
    void SetUp() override
    {
        test::LedgerTest<AssetCardTest>::SetUp();
        s_db->exec(QStringLiteral("DELETE FROM LDGInmovilizado"));
        s_db->clearTables({QStringLiteral("LDGAsientosLin"), QStringLiteral("LDGAsientosCab"),
            QStringLiteral("LDGEjercicios"), QStringLiteral("LDGCuentas")});
        test::writeFiscalYear(*s_db, {.year = 2023, .state = 1});
        test::writeFiscalYear(*s_db, {.year = 2024});
        // 21300005, 28200005 and 68200005 share their last five digits, so the two accounts
        // derived from the asset account exist and raise no warning. An account outside this list,
        // such as 68200009, counts as missing.
        test::writeAccounts(*s_db,
            {{.code = "2", .title = "Inmovilizado"}, {.code = "21", .title = "Material"},
                {.code = "213", .title = "Maquinaria"}, {.code = "2130", .title = "Maquinaria"},
                {.code = "21300005", .title = "Torno"}, {.code = "28200005", .title = "A.A. Torno"},
                {.code = "68200005", .title = "Dotación Torno"}});
        // Only the open year counts for the value proposed.
        test::writeJournalEntry(*s_db,
            {.year = 2023,
                .number = 2,
                .date = QDate(2023, 5, 1),
                .month = 5,
                .lines = {{.account = "21300005", .sign = "D", .amount = "700"},
                    {.account = "57200001", .sign = "H", .amount = "700"}}});
        // On 21300005 this leaves 1250.5 - 250.5 = 1000, the purchase value a new asset is
        // expected to propose. If the 700 of 2023 counted as well, it would be 1700.
        test::writeJournalEntry(*s_db,
            {.year = 2024,
                .number = 2,
                .date = QDate(2024, 2, 1),
                .month = 2,
                .lines = {{.account = "21300005", .sign = "D", .amount = "1250.5"},
                    {.account = "21300005", .sign = "H", .amount = "250.5"},
                    {.account = "57200001", .sign = "H", .amount = "1000"}}});
        assets = create<TdcLDGInmovilizado>(QStringLiteral("Assets"));
        TAssetCardContext context;
        // Stands in for the dialog. It records the text and the default answer, then returns the
        // next queued answer, or 1 (yes) when the queue is empty. A test that wants a refusal must
        // therefore queue a 0 before the call that asks.
        context.ask = [this](const TfwRuleNote &note) {
            notes << note.Text;
            defaults << note.DefaultAnswer;
            return answers.isEmpty() ? 1 : answers.takeFirst();
        };
        card = new TAssetCard(assets, assets, context);
        card->Attach();
    }
    // An asset written directly: code, pending value, last posted period.
    void writeAsset(int code, const char *pending, const char *lastPosted = "NULL")
    {
        s_db->exec(QStringLiteral("INSERT INTO LDGInmovilizado (Empresa, Codigo, Nombre, Estado, FechaCompra, "
                                  "ValorCompra, ValorPendiente, Anyos, Metodo, MetodoImporte, Periodicidad, "
                                  "CuentaInmovilizado, CuentaAcumulado, CuentaDotacion, UltimaFechaAmort) VALUES "
                                  "(1, %1, 'Torno', 0, '2024-01-01', 1000, %2, 4, 0, 250, 0, '21300005', "
                                  "'28200005', '68200005', %3)")
                       .arg(code)
                       .arg(QLatin1String(pending), QLatin1String(lastPosted)));
    }
    // Reads the table and not the dataset's buffer, so it shows what was really saved even while
    // the dataset holds unsaved edits.
    QString stored(int code, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM LDGInmovilizado WHERE Empresa = 1 AND Codigo = %2")
                         .arg(QLatin1String(column))
                         .arg(code))
            .toString();
    }

    TdcLDGInmovilizado *assets = nullptr;
    TAssetCard *card = nullptr;
    // Grows until a test clears it, so `value(0)` is the first note since the last clear. With no
    // note at all it gives an empty string, and the comparison fails without an index error.
    QStringList notes;
    QList<int> defaults;
    QList<int> answers;
};

TEST(AssetCardRules, ProposedInstalmentByMethod)
{
    // Methods 0 and 5 divide the base by the years, rounded to two decimals: 1000 / 3 = 333.33.
    // Methods 1 and 2 give a percentage that ignores the base, so 8 years yield 100 / 8 = 12.5
    // despite the adjustment of 800. Zero years yield 0 where a division would fail.
    const struct {
        int method;
        int years;
        const char *purchase;
        const char *adjustment;
        const char *proposed;
    } cases[] = {
        {3, 4, "1000", "0", "100"}, // 1 000 / (1 + 2 + 3 + 4)
        {4, 4, "1000", "0", "100"},
        {0, 4, "1000", "0", "250"},
        {5, 3, "1000", "0", "333.33"},
        {0, 4, "1000", "800", "200"}, // the adjustment is the base
        {1, 3, "1000", "0", "33.33"}, // a percentage
        {2, 8, "1000", "800", "12.5"},
        {0, 0, "1000", "0", "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProposedMethodAmount(c.method, c.years, Currency::parse(QLatin1String(c.purchase)),
                      Currency::parse(QLatin1String(c.adjustment)), 2),
            Currency::parse(QLatin1String(c.proposed)))
            << c.method << ' ' << c.years;
    // The leading 213 gives way to 282 or 682 and the remaining digits stay. A code shorter than
    // the requested length is filled with zeros on the right: 2130 becomes 2820 and then 28200000.
    EXPECT_EQ(AccumulatedAccountFor(QStringLiteral("21300005"), 8), "28200005");
    EXPECT_EQ(ExpenseAccountFor(QStringLiteral("21300005"), 8), "68200005");
    EXPECT_EQ(AccumulatedAccountFor(QStringLiteral("2130"), 8), "28200000");
    // Conditions 1 and 2 are exact opposites. An asset is finished when nothing is pending and it
    // had a purchase value, so one whose purchase value is still 0 counts as unfinished.
    EXPECT_EQ(AssetStateCondition(1), "NOT (ValorPendiente = 0 AND ValorCompra <> 0)");
    EXPECT_EQ(AssetStateCondition(2), "(ValorPendiente = 0 AND ValorCompra <> 0)");
    EXPECT_EQ(AssetStateCondition(0), QString());
}

// Setting the asset account alone must fill the other two accounts, the name, both values and the
// instalment. The new code is one past the stored 7.
TEST_F(AssetCardTest, ANewAssetFillsFromItsAssetAccount)
{
    writeAsset(7, "1000");
    assets->OpenAndAppend();
    EXPECT_EQ(assets->Codigo->AsInteger(), 8);
    EXPECT_EQ(assets->FechaCompra->AsDateTime().date(), QDate::currentDate());
    // The dot stands for as many zeros as the eight digits need: 213, then 0000, then 5.
    assets->CuentaInmovilizado->setText(QStringLiteral("213.5"));
    EXPECT_EQ(assets->CuentaInmovilizado->AsString(), "21300005");
    EXPECT_EQ(assets->CuentaAcumulado->AsString(), "28200005");
    EXPECT_EQ(assets->CuentaDotacion->AsString(), "68200005");
    EXPECT_EQ(assets->Nombre->AsString(), "Torno");
    EXPECT_EQ(assets->ValorCompra->AsCurrency(), Currency::fromInt(1000));
    EXPECT_EQ(assets->ValorPendiente->AsCurrency(), Currency::fromInt(1000));
    EXPECT_EQ(assets->MetodoImporte->AsCurrency(), Currency::fromInt(25)); // method 2 over 4 years
    // A change of method recalculates the instalment at once: 1000 / (1 + 2 + 3 + 4) = 100.
    assets->Metodo->setAsInteger(3);
    EXPECT_EQ(assets->MetodoImporte->AsCurrency(), Currency::fromInt(100));
    assets->Post();
    EXPECT_TRUE(notes.isEmpty()) << notes.join(u'|').toStdString();
    EXPECT_EQ(stored(8, "CuentaDotacion"), "68200005");

    // The first asset of a company is number 1.
    s_db->exec(QStringLiteral("DELETE FROM LDGInmovilizado"));
    assets->Append();
    EXPECT_EQ(assets->Codigo->AsInteger(), 1);
    assets->Cancel();
}

// A missing account is only a warning: the typed 682.9 is still expanded to 68200009 and kept in
// the field. The asset has a pending value and no posted period, so Edit asks nothing and the
// first note is the account's.
TEST_F(AssetCardTest, AMissingAccountWarnsAndStays)
{
    writeAsset(1, "1000");
    ASSERT_TRUE(assets->SelectByPK(1));
    assets->Edit();
    assets->CuentaDotacion->setText(QStringLiteral("682.9"));
    EXPECT_EQ(notes.value(0), "la Cuenta: 68200009 No Existe");
    EXPECT_EQ(assets->CuentaDotacion->AsString(), "68200009");
    assets->Cancel();
}

TEST_F(AssetCardTest, TheCodeBoxMovesAndNeverRenumbers)
{
    writeAsset(1, "1000");
    writeAsset(2, "1000");
    ASSERT_TRUE(assets->SelectByPK(1));
    assets->Edit();
    // Typing an existing code while editing leaves the edit and shows that asset. The code is a
    // way to move, so asset 1 isn't renumbered.
    assets->Codigo->setAsInteger(2);
    EXPECT_EQ(assets->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(assets->Codigo->AsInteger(), 2);
    assets->Edit();
    // An unknown code gives a note and the field returns to 2. The row count afterwards proves
    // that no asset 9 was created.
    assets->Codigo->setAsInteger(9);
    EXPECT_EQ(notes.value(0), "Codigo Inexistente: 9");
    EXPECT_EQ(assets->Codigo->AsInteger(), 2);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGInmovilizado")).toInt(), 2);
    // A new asset typed with an existing code shows that asset.
    assets->Append();
    assets->Codigo->setAsInteger(1);
    EXPECT_EQ(assets->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(assets->Codigo->AsInteger(), 1);
}

TEST_F(AssetCardTest, AnAmortisedOrFinishedAssetAsksBeforeAChange)
{
    writeAsset(1, "750", "'2024-01-31'");
    writeAsset(2, "0");
    writeAsset(3, "1000");
    // Asset 1 has a posted period, asset 2 has nothing pending, and asset 3 has neither condition
    // and so must open without a question.
    const struct {
        int code;
        const char *question; // nullptr: none
    } cases[] = {
        {1, "ATENCION: Ya se han efectuado Amortizaciones de esta ficha. ¿Confirma Cambio?"},
        {2, "ATENCION: Ficha Cancelada. ¿Confirma Cambio?"},
        {3, nullptr},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(assets->SelectByPK(c.code));
        notes.clear();
        answers = {0};
        // "No" leaves the asset browsing, silently.
        try {
            // A refused Edit may end in EAbort, which is swallowed here. Another kind of exception
            // would still fail the test.
            assets->Edit();
        } catch (const EAbort &) {
        }
        if (!c.question) {
            EXPECT_TRUE(notes.isEmpty()) << c.code;
            EXPECT_EQ(assets->State(), dataset::DataSetState::Edit);
            assets->Cancel();
            continue;
        }
        EXPECT_EQ(notes.value(0), QString::fromUtf8(c.question));
        // `defaults` isn't cleared between cases as `notes` is, so the latest entry is the one
        // that belongs to this question.
        EXPECT_EQ(defaults.last(), 0) << "No is the default";
        EXPECT_EQ(assets->State(), dataset::DataSetState::Browse) << c.code;
        answers = {1};
        assets->Edit();
        EXPECT_EQ(assets->State(), dataset::DataSetState::Edit) << c.code;
        assets->Cancel();
    }
}

TEST_F(AssetCardTest, RefusalsOfAmountsDatesAndMissingValues)
{
    writeAsset(1, "1000");
    ASSERT_TRUE(assets->SelectByPK(1));
    assets->Edit();
    // A negative amount is refused when the field is set, before any Post, and the purchase value
    // checked afterwards is still 1000.
    for (TfwBCDField *f : {assets->ValorCompra, assets->ValorAjuste, assets->MetodoImporte})
        EXPECT_TRUE(
            test::RaisedText([&] { f->setAsCurrency(Currency::fromInt(-5)); }).contains("No puede ser Negativo"))
            << f->FieldName().toStdString();
    EXPECT_EQ(assets->ValorCompra->AsCurrency(), Currency::fromInt(1000));
    // Value and adjustment lead the pending value; the instalment follows the base.
    assets->ValorCompra->setAsCurrency(Currency::fromInt(1200));
    EXPECT_EQ(assets->ValorPendiente->AsCurrency(), Currency::fromInt(1200));
    // Method 0 over 4 years: 1200 / 4 = 300.
    EXPECT_EQ(assets->MetodoImporte->AsCurrency(), Currency::fromInt(300));

    // The adjustment must be later than the purchase, and the same day is refused too. The rule is
    // tried from both sides: first by setting the adjustment date, then by moving the purchase
    // date up to it. The refused field keeps its earlier content.
    const QString dates = QStringLiteral("La Fecha de Ajuste no puede ser inferior o igual a la fecha de Compra");
    EXPECT_EQ(test::RaisedText([&] { assets->FechaAjuste->setAsDateTime(QDate(2024, 1, 1).startOfDay()); }), dates);
    EXPECT_TRUE(assets->FechaAjuste->IsNull());
    assets->FechaAjuste->setAsDateTime(QDate(2024, 7, 1).startOfDay());
    EXPECT_EQ(test::RaisedText([&] { assets->FechaCompra->setAsDateTime(QDate(2024, 7, 1).startOfDay()); }), dates);
    EXPECT_EQ(assets->FechaCompra->AsDateTime().date(), QDate(2024, 1, 1));

    // An adjustment date without a value, a value without a date, no purchase date.
    const QString missing = QStringLiteral("No puede quedarse sin rellenar.");
    // The adjustment date set above is still there and its value is empty, so the message must
    // name ValorAjuste. The next steps reverse the pair.
    EXPECT_EQ(test::RaisedText([&] { assets->Post(); }), FieldErrorText(assets->ValorAjuste, missing, assets->Codigo));
    assets->FechaAjuste->Clear();
    // The adjustment takes the place of the 1200 as base: 800 pending, and 800 / 4 = 200 as
    // instalment.
    assets->ValorAjuste->setAsCurrency(Currency::fromInt(800));
    EXPECT_EQ(assets->ValorPendiente->AsCurrency(), Currency::fromInt(800));
    EXPECT_EQ(assets->MetodoImporte->AsCurrency(), Currency::fromInt(200));
    EXPECT_EQ(test::RaisedText([&] { assets->Post(); }), FieldErrorText(assets->FechaAjuste, missing, assets->Codigo));
    // With the adjustment's date and value both empty that pair is consistent again, which leaves
    // the purchase date as the one missing value.
    assets->ValorAjuste->Clear();
    assets->FechaCompra->Clear();
    EXPECT_EQ(test::RaisedText([&] { assets->Post(); }), FieldErrorText(assets->FechaCompra, missing, assets->Codigo));
    assets->Cancel();
    EXPECT_EQ(stored(1, "ValorCompra").toDouble(), 1000.0);
}

TEST_F(AssetCardTest, CancellingEndsTheAmortisationUntilANewAdjustment)
{
    writeAsset(1, "1000");
    ASSERT_TRUE(assets->SelectByPK(1));
    EXPECT_EQ(card->CancelActionCaption(), "Cancelar Amortización");
    // One refusal is queued: the first call consumes it and changes nothing. The second call finds
    // the queue empty, gets a yes and writes to the table without a Post by the test.
    answers = {0};
    card->CancelAmortization();
    EXPECT_EQ(notes.value(0), "¿Confirma que no desea no realizar más amortizaciones de esta ficha de inmovilizado?");
    EXPECT_EQ(stored(1, "ValorPendiente").toDouble(), 1000.0);
    card->CancelAmortization();
    EXPECT_EQ(stored(1, "ValorPendiente").toDouble(), 0.0);
    // The first ten characters are the date part of the stored text, without any time.
    EXPECT_EQ(QDate::fromString(stored(1, "LibreFecha1").left(10), Qt::ISODate), QDate::currentDate());
    EXPECT_EQ(card->CancelActionCaption(), "Descancelar");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGInmovilizado WHERE ") + AssetStateCondition(1)).toInt(), 0);

    notes.clear();
    // On a cancelled asset the action doesn't undo anything; it only tells the user which two
    // fields to fill.
    card->CancelAmortization();
    EXPECT_EQ(notes.value(0),
        "Si desea volver a activar esta ficha de inmovilizado, deberá rellenar o cambiar los campos \"Fecha Ajuste\" "
        "y \"Valor Ajuste\"");

    // A new adjustment makes it pending again.
    answers = {1};
    // The asset is finished, so this Edit asks first and needs the yes queued above. Date and
    // value must both be set before Post, and the date must fall after the purchase on 2024-01-01.
    assets->Edit();
    assets->FechaAjuste->setAsDateTime(QDate(2025, 1, 1).startOfDay());
    assets->ValorAjuste->setAsCurrency(Currency::fromInt(400));
    assets->Post();
    EXPECT_EQ(card->CancelActionCaption(), "Cancelar Amortización");
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM LDGInmovilizado WHERE ") + AssetStateCondition(1)).toInt(), 1);
}

} // namespace
} // namespace talvo
