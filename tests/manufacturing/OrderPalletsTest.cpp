// The pallets of an output line: a new pallet's defaults and SSCC, the
// question when the line is palletised already, the unit change, the save
// checks, the cancel that gives the counter number back, deletion only with
// the right, the printed label and the list's renumbering.
#include <gtest/gtest.h>

#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvPR338.h"
#include "manufacturing/kvPR553.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/ProductionBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::manufacturing {
namespace {

// Drives TOrderPallets and PalletToReprint on one output line of order OP1, with 80 units of P1
// needed and produced. Tests call NewPallet, change the current row through Pallets(), then Save
// or Cancel, and compare the stored rows by SQL. The clock stands at 10:00 on 28 December 2026,
// which decides whether a typed hour lies in the future. Questions to the user arrive through
// callbacks, where the tests answer 1 for yes and 0 for no.
const QDateTime kPalletNow(QDate(2026, 12, 28), QTime(10, 0));

class OrderPalletsTest : public test::DataConnectionTest<OrderPalletsTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("production_order_pallets"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
        test::writeProductionProduct(*s_db, {.code = QStringLiteral("P1")});
        // CAJA is P1's sales unit and so the default of a new pallet; PACK has other figures
        // throughout, so that a change of unit shows in each field. The 2.33333 has one decimal
        // more than the currency field keeps and is read back as 2.3333.
        s_db->exec(QStringLiteral(
            "UPDATE Productos SET UnidadMedidaVenta = 'CAJA' WHERE Codigo = 'P1';"
            " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, CantPorEnvase, CantPorPalet, EAN)"
            " VALUES (1, 'P1', 'CAJA', 2.33333, 40, '8412345678905'), (1, 'P1', 'PACK', 6, 10, '8412345678912')"));
    }

    void SetUp() override
    {
        test::DataConnectionTest<OrderPalletsTest>::SetUp();
        // The manufacturer's number ends up inside each SSCC: after a leading 0 it gives the start
        // 08410000 that the first test expects.
        SetCompanyParameter(m_conn.get(), 1, QStringLiteral("NumeroEANFabricante"), QStringLiteral("8410000"));
        test::clearProductionOrders(*s_db);
        test::writeProductionOrder(*s_db, {.number = QStringLiteral("OP1"), .kit = QStringLiteral("P1")});
        test::writeOutputLine(*s_db, QStringLiteral("OP1"),
            {.product = QStringLiteral("P1"), .needed = QStringLiteral("80"), .produced = QStringLiteral("80")});
    }

    // The argument is the right to delete pallets, off unless a test asks for it. The clock is
    // replaced before Open, so nothing done on the line sees the real time. 100000 is the number
    // of the output line that SetUp writes.
    TOrderPallets *pallets(bool right = false)
    {
        auto *p = new TOrderPallets(m_owner.get(), m_conn.get(), 1, right);
        p->Now = [] { return kPalletNow; };
        p->Open(QStringLiteral("OP1"), 100000);
        return p;
    }
    QStringList rows(const QString &sql) { return testsupport::QueryRows(s_db->connection(), sql); }
    // Last number used by the SSCC counter, or an empty text while the counter has no row yet.
    QString counter()
    {
        const QStringList r = rows(QStringLiteral("SELECT UltimoUsado FROM Contadores WHERE Codigo = 28"));
        return r.isEmpty() ? QString() : r.first();
    }
};

TEST_F(OrderPalletsTest, NewPalletsTakeTheirDefaultsAndTheQuestionComesWhenTheLineIsCovered)
{
    TOrderPallets *p = pallets();
    int labels = 0;
    p->OnNewPalletSaved = [&labels] { ++labels; };
    EXPECT_EQ(p->UnitChoices(), (QStringList {QStringLiteral("CAJA"), QStringLiteral("PACK")}));
    int asked = 0;
    // Checks the wording each time it is asked and says yes; the count shows later whether the
    // question came at all.
    const TfwAsk yes = [&asked](const TfwRuleNote &note) {
        ++asked;
        EXPECT_EQ(note.Text,
            QStringLiteral("Ya se han paletizado todas las unidades producidas ¿Seguro que desea añadir un nuevo "
                           "palet?"));
        return 1;
    };
    p->Ask = yes;
    ASSERT_TRUE(p->NewPallet());
    // No pallet exists yet, so nothing is covered and the first one is added without a question.
    EXPECT_EQ(asked, 0);
    TdcOrdenesProduccionPalets *d = p->Pallets();
    EXPECT_EQ(d->NumeroOrden->AsInteger(), 1);
    EXPECT_EQ(d->UnidadMedidaVenta->AsString(), QStringLiteral("CAJA"));
    EXPECT_EQ(d->EAN14->AsString(), QStringLiteral("8412345678905"));
    EXPECT_EQ(d->CantPorPalet->AsInteger(), 40);
    EXPECT_EQ(d->UnidadesPorUnidadMedida->AsCurrency().toDouble(), 2.3333);
    // An SSCC has 18 digits: the leading digit, the manufacturer's number, a serial number and a
    // check digit.
    EXPECT_EQ(d->SSCC->AsString().size(), 18);
    EXPECT_TRUE(d->SSCC->AsString().startsWith(QStringLiteral("08410000")));
    // The number is taken from the counter when the pallet is started, but stays held until Save,
    // so that Cancel can still return it.
    EXPECT_TRUE(p->HeldNumber().IsHeld());
    d->Ubicacion->setAsString(QStringLiteral("A-1"));
    // True enters the end of manufacture, false the start. Only the end is given here, and Save
    // copies it to the empty start, so both are stored as 09:00.
    p->EnterTime(true, QStringLiteral("9"));
    // Save answers true for a new pallet and false for an edited one, and only the first calls
    // OnNewPalletSaved.
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(labels, 1);
    EXPECT_FALSE(p->HeldNumber().IsHeld());
    // Saving an edit of a saved pallet prints nothing.
    d->Edit();
    d->Comentario->setAsString(QStringLiteral("revisado"));
    EXPECT_FALSE(p->Save());
    EXPECT_EQ(labels, 1);
    // The start took the end.
    EXPECT_EQ(rows(QStringLiteral("SELECT NumeroOrden, Estado, Ubicacion, FechaInicioFabricacion,"
                                  " FechaFinFabricacion FROM OrdenesProduccionPalets")),
        QStringList {QStringLiteral("1|0|A-1|2026-12-28T09:00:00.000|2026-12-28T09:00:00.000")});

    // 40 x 2.3333 = 93.332 covers the 80 needed: the question comes; No adds nothing.
    p->Ask = [&asked](const TfwRuleNote &) {
        ++asked;
        return 0;
    };
    EXPECT_FALSE(p->NewPallet());
    EXPECT_EQ(asked, 1);
    // After a No the dataset must not be left with a half-made row waiting to be posted.
    EXPECT_NE(p->Pallets()->State(), dataset::DataSetState::Insert);
    p->Ask = yes;
    ASSERT_TRUE(p->NewPallet());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(d->NumeroOrden->AsInteger(), 2);
    // The second pallet takes over the location of the first and starts at 9:00, the hour at which
    // the first one ended.
    EXPECT_EQ(d->Ubicacion->AsString(), QStringLiteral("A-1"));
    EXPECT_EQ(d->FechaInicioFabricacion->AsDateTime(), QDateTime(kPalletNow.date(), QTime(9, 0)));
    // Choosing another unit brings its figures.
    d->UnidadMedidaVenta->setAsString(QStringLiteral("PACK"));
    EXPECT_EQ(d->CantPorPalet->AsInteger(), 10);
    EXPECT_EQ(d->EAN14->AsString(), QStringLiteral("8412345678912"));
    // A unit the product does not have clears the code and both quantities, so the figures of PACK
    // do not stay under another unit's name.
    p->ChangeUnit(QStringLiteral("NADA"));
    EXPECT_EQ(d->EAN14->AsString(), QString());
    EXPECT_EQ(d->CantPorPalet->AsInteger(), 0);
    EXPECT_EQ(d->UnidadesPorUnidadMedida->AsCurrency().toDouble(), 0);
}

TEST_F(OrderPalletsTest, CancellingANewPalletGivesItsNumberBack)
{
    TOrderPallets *p = pallets();
    ASSERT_TRUE(p->NewPallet());
    // One pallet is saved first so that the counter has a known value to return to.
    ASSERT_TRUE(p->Save());
    const QString before = counter();
    // The saved pallet holds 40 x 2.3333 = 93.332 units, more than the 80 needed, so the second
    // one needs a yes.
    p->Ask = [](const TfwRuleNote &) { return 1; };
    ASSERT_TRUE(p->NewPallet());
    EXPECT_NE(counter(), before);
    p->Cancel();
    // Compared as numbers, so leading zeros in the stored text make no difference.
    EXPECT_EQ(counter().toLongLong(), before.toLongLong());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionPalets")), QStringList {QStringLiteral("1")});
}

TEST_F(OrderPalletsTest, SaveRefusalsLeaveTheRowInEdit)
{
    TOrderPallets *p = pallets();
    ASSERT_TRUE(p->NewPallet());
    // A start of 8:00 with the end still empty: Save does not fill in the end from the start, it
    // refuses.
    p->EnterTime(false, QStringLiteral("8"));
    try {
        p->Save();
        ADD_FAILURE() << "a start without end is later than the end";
    } catch (const MessageError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("La Hora Fin de Fabricación no puede ser superior")));
    }
    // The refused row is still being inserted, so the user can correct it and save again without
    // starting another pallet.
    EXPECT_EQ(p->Pallets()->State(), dataset::DataSetState::Insert);
    // 11:00 comes after the start but also after the fixed 10:00 of the clock, so it passes the
    // first check and fails the second.
    p->EnterTime(true, QStringLiteral("11"));
    try {
        p->Save();
        ADD_FAILURE() << "an end after now";
    } catch (const MessageError &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("La Hora del Fin de Fabricación no puede ser superior a la fecha del Sistema"));
    }
    // Three digits are refused as soon as they are entered, before any Save; one, two or four
    // digits are taken, as in 8, 11 and 0930.
    EXPECT_THROW(p->EnterTime(true, QStringLiteral("730")), MessageError);
    // 09:30 lies between the start at 8:00 and now at 10:00, so both checks pass.
    p->EnterTime(true, QStringLiteral("0930"));
    EXPECT_TRUE(p->Save());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionPalets")), QStringList {QStringLiteral("1")});
}

TEST_F(OrderPalletsTest, DeletionOnlyWithTheRight)
{
    TOrderPallets *p = pallets(false);
    ASSERT_TRUE(p->NewPallet());
    ASSERT_TRUE(p->Save());
    // Without the right Delete answers false and throws nothing, and the row stays.
    EXPECT_FALSE(p->Delete());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionPalets")), QStringList {QStringLiteral("1")});
    // A second object opened on the same line finds the saved pallet; only the right differs from
    // the first.
    TOrderPallets *holder = pallets(true);
    EXPECT_TRUE(holder->Delete());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM OrdenesProduccionPalets")), QStringList {QStringLiteral("0")});
}

TEST_F(OrderPalletsTest, LabelsAndRenumbering)
{
    // The gaps in 2, 5, 9 give Renumber something to close. Each SSCC ends in its pallet's first
    // number, padded to four digits, so a row can be recognised after its number has changed. Only
    // pallet 2 starts with its label printed.
    for (const int order : {2, 5, 9})
        test::writePallet(*s_db, QStringLiteral("OP1"),
            {.order = order,
                .sscc = QStringLiteral("08410000000000%1").arg(order, 4, 10, QLatin1Char('0')),
                .state = order == 2 ? 1 : 0});
    TOrderPallets *p = pallets();
    ASSERT_TRUE(p->LocateFirstWithoutLabel());
    EXPECT_EQ(p->Pallets()->NumeroOrden->AsInteger(), 5);
    p->MarkLabelPrinted();
    // Marking the same pallet twice does no harm: the mark does not move on to another row, and
    // pallet 9 is still found without a label.
    p->MarkLabelPrinted();
    ASSERT_TRUE(p->LocateFirstWithoutLabel());
    EXPECT_EQ(p->Pallets()->NumeroOrden->AsInteger(), 9);
    p->MarkLabelPrinted();
    EXPECT_FALSE(p->LocateFirstWithoutLabel());

    const QString sql = QStringLiteral("SELECT NumeroOrden, SSCC FROM OrdenesProduccionPalets ORDER BY NumeroOrden");
    // 2, 5, 9 become 1, 2, 3 in the same order, each keeping its SSCC. A second run finds nothing
    // to close and changes nothing.
    p->Renumber();
    const QStringList once = rows(sql);
    EXPECT_EQ(once,
        (QStringList {QStringLiteral("1|084100000000000002"), QStringLiteral("2|084100000000000005"),
            QStringLiteral("3|084100000000000009")}));
    p->Renumber();
    EXPECT_EQ(rows(sql), once);
}

TEST_F(OrderPalletsTest, ReprintFindsThePalletBySSCCAndCorrectsItsBoxes)
{
    test::writePallet(
        *s_db, QStringLiteral("OP1"), {.order = 3, .sscc = QStringLiteral("084100000000001235"), .boxes = 40});
    QStringList told;
    const TfwAsk ask = [&told](const TfwRuleNote &note) {
        told << note.Text;
        return 1;
    };
    QList<TfwTextQuestion> questions;
    const auto answer = [&questions](std::optional<QString> value) {
        return TfwAskText([&questions, value](const TfwTextQuestion &q) {
            questions << q;
            return value;
        });
    };
    const QString boxes = QStringLiteral("SELECT CantPorPalet FROM OrdenesProduccionPalets");

    // Typed through the mask: the blanks are not part of the code.
    const std::optional<TFoundPallet> same = PalletToReprint(
        m_conn.get(), 1, QStringLiteral("0 8410 0000 0000 0123 5"), ask, answer(QStringLiteral("40")));
    ASSERT_TRUE(same);
    EXPECT_EQ(same->Numero, QStringLiteral("OP1"));
    EXPECT_EQ(same->Linea, 100000);
    EXPECT_EQ(same->NumeroOrden, 3);
    EXPECT_EQ(same->Producto, QStringLiteral("P1"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_EQ(questions.first().Caption, QStringLiteral("Palet"));
    EXPECT_EQ(questions.first().Prompt, QStringLiteral("Cantidad de Cajas en Palet"));
    // The question offers the boxes stored now, so accepting it as it stands changes nothing.
    EXPECT_EQ(questions.first().Value, QStringLiteral("40"));

    const std::optional<TFoundPallet> changed
        = PalletToReprint(m_conn.get(), 1, QStringLiteral("084100000000001235"), ask, answer(QStringLiteral("36")));
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->CantPorPalet, 36);
    // The corrected number is returned and also stored, so a later reprint starts from 36.
    EXPECT_EQ(rows(boxes), QStringList {QStringLiteral("36")});

    EXPECT_THROW(
        PalletToReprint(m_conn.get(), 1, QStringLiteral("084100000000001235"), ask, answer(QStringLiteral("3x"))),
        MessageError);
    // Cancelling gives no pallet. The row read after it still has 36, so neither the bad text nor
    // the cancel wrote anything.
    EXPECT_FALSE(PalletToReprint(m_conn.get(), 1, QStringLiteral("084100000000001235"), ask, answer(std::nullopt)));
    EXPECT_EQ(rows(boxes), QStringList {QStringLiteral("36")});

    // The code is well formed: its weighted digits add up to 3+8+12+1+3+2+9 = 38, which makes the
    // check digit 2. What is tried is therefore a pallet that does not exist, and that is told
    // through the callback, not thrown.
    EXPECT_FALSE(
        PalletToReprint(m_conn.get(), 1, QStringLiteral("184100000000001232"), ask, answer(QStringLiteral("1"))));
    EXPECT_EQ(told, QStringList {QStringLiteral("184100000000001232: No encontrado")});
    try {
        // Once the blanks are dropped nothing is left, so this counts as an empty field and
        // throws, unlike an unknown code.
        PalletToReprint(m_conn.get(), 1, QStringLiteral("   "), ask, answer(QStringLiteral("1")));
        ADD_FAILURE();
    } catch (const MessageError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nº SSCC: No puede quedarse sin rellenar."));
    }
}

} // namespace
} // namespace talvo::manufacturing
