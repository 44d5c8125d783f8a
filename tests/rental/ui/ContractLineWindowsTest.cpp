// The grids of a rental contract offscreen at 1280x800 with scripted
// answers: the line grid's accessories and delete rule, the meters window in
// exit and return mode, the accumulated rentals' locks and last billing
// date, and the services of a finished contract.
#include "framework/data/fwExceptions.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/ContractLineRules.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "rental/ui/RentalArea.h"
#include "rental/ui/kvAL301L.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalCardBuilders.h"
#include "tests/support/RentalLineBuilders.h"
#include "tests/support/WorkshopBuilders.h"

namespace talvo::rental {
namespace {

// Fixture that opens the contract's windows on a real database while the message boxes are
// answered by script. Tests change contract states directly in the tables, so an open window may
// hold older data than the database.
class ContractLineWindowsTest : public test::AreaWindowTest<ContractLineWindowsTest, RegisterArea> {
protected:
    using Base = test::AreaWindowTest<ContractLineWindowsTest, RegisterArea>;
    static void SetUpTestSuite() { OpenAreaDatabase(QStringLiteral("rental_lines_ui")); }
    void SetUp() override
    {
        Base::SetUp();
        // Documents and masters of the previous test are both cleared before the VAT type, tariff
        // and product that the tests build on are written.
        test::clearRental(*s_db);
        test::clearRentalMasters(*s_db);
        test::writeRentalVatType(*s_db, QStringLiteral("G"), QStringLiteral("21"));
        test::writeRentalTariff(*s_db, {.code = QStringLiteral("T1")});
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("P1")});
    }

    // The meters window of line 1 of C-1 in a mode, shown.
    TkvAL301CO *openMeters(int mode)
    {
        // Key and mode are set before ShowModule, because showing the window already creates the
        // meter rows for that line. When this returns, the rows can be read from the table.
        auto *w = static_cast<TkvAL301CO *>(CreateModule(QStringLiteral("TkvAL301CO")));
        w->Link()->KeyValue = QVariantList {QStringLiteral("C-1"), 1};
        w->SetMode(mode);
        w->ShowModule();
        test::settle();
        return w;
    }
    // The test for an empty list is needed because last() may not be called on one.
    QString lastMessage() const { return boxes.messages.isEmpty() ? QString() : boxes.messages.last().text; }
    static QString refusal(const std::function<void()> &step)
    {
        // An empty result means that the step went through. Anything derived from std::exception
        // becomes text, so a wrong kind of failure shows up as a different message.
        try {
            step();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }
};

TEST_F(ContractLineWindowsTest, LineGridAddsAccessoriesAndKeepsCurrentLines)
{
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("ACC")});
    // Two ACC go with each P1, so the 3 units entered below bring 6 on the accessory line.
    test::writeRentalAccessory(*s_db, QStringLiteral("P1"), 1, QStringLiteral("ACC"), QStringLiteral("2"));
    // Offered for the user's line only, not for the accessory line.
    test::writeRentalAccessory(*s_db, QStringLiteral("ACC"), 0, QStringLiteral("TORNILLO"));
    for (const char *p : {"P1", "ACC"})
        test::stockRentalProductTo(*s_db, QLatin1String(p), QStringLiteral("A1"), 10);
    test::writeRentalContract(*s_db, {.lines = {}});
    test::completeRentalContractHeader(*s_db, QStringLiteral("C-1"));
    auto *grid = open<TkvAL301L>(QStringLiteral("TkvAL301L"), QStringLiteral("C-1"));
    EXPECT_FALSE(grid->HasLines());

    // The answer is queued before the post, since the question appears while Post is still
    // running.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    TdcALContratosLin *lines = grid->Lines();
    lines->Append();
    // Lines are numbered in steps of 10000; the accessory added by the post takes 20000.
    EXPECT_EQ(lines->Linea->AsInteger(), 10000);
    EXPECT_EQ(lines->Almacen->AsString(), QStringLiteral("A1"));
    lines->Producto->setAsString(QStringLiteral("P1"));
    lines->Cantidad->setAsCurrency(Currency::fromInt(3));
    lines->Post();
    // Exactly one question. ACC has an accessory of its own, and offering it would have raised the
    // count to 2.
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(lastMessage(), AccessoriesQuestion());
    EXPECT_EQ(test::rentalContractLines(*s_db, QStringLiteral("C-1")),
        (QStringList {QStringLiteral("10000|P1|Grua telescopica|3.00|3.00|0|12.00"),
            QStringLiteral("20000|ACC|Grua telescopica|6.00|6.00|0|12.00")}));
    EXPECT_FALSE(grid->AllProductsAreServices());

    // A current contract keeps its lines.
    test::setRentalContractState(*s_db, QStringLiteral("C-1"), ecVigente);
    // The state was changed in the table behind the grid's back, so the header is read again
    // before the delete rule is tried.
    grid->Header()->Refresh();
    grid->SelectRows();
    // The refusal is an abort without a dialog; its reason is shown in the grid's message bar.
    EXPECT_THROW(lines->Delete(), EAbort);
    EXPECT_EQ(
        grid->GetMessageBarText().trimmed(), QStringLiteral("No es posible Borrar una Contrato Vigente o Finalizado."));
    EXPECT_EQ(test::rentalContractLines(*s_db, QStringLiteral("C-1")).size(), 2);
}

TEST_F(ContractLineWindowsTest, MetersWindowTakesExitAndReturnReadings)
{
    test::writeRentalMeterType(*s_db, QStringLiteral("GASOIL"), 1);
    test::writeRentalMeterType(*s_db, QStringLiteral("HORAS"), 0);
    test::writeRentalMeterType(*s_db, QStringLiteral("REVISION"), 2);
    test::setRentalMeterTypeSteps(*s_db, QStringLiteral("HORAS"), QStringLiteral("100"), QStringLiteral("50"));
    // The next revision falls at 400 + 500 = 900 and the reading is 1000, so the exit row must
    // carry the warning with -100.
    test::writeRentalMeter(*s_db,
        {.product = QStringLiteral("P1"),
            .meter = QStringLiteral("HORAS"),
            .reading = QStringLiteral("1000"),
            .every = QStringLiteral("500"),
            .last = QStringLiteral("400")});
    test::writeRentalMeter(*s_db,
        {.product = QStringLiteral("P1"),
            .meter = QStringLiteral("GASOIL"),
            .kind = 1,
            .reading = QStringLiteral("50")});
    test::writeRentalMeter(*s_db,
        {.product = QStringLiteral("P1"),
            .meter = QStringLiteral("REVISION"),
            .kind = 2,
            .every = QStringLiteral("30")});
    test::writeRentalContract(*s_db, {.lines = {{.product = QStringLiteral("P1")}}});
    test::completeRentalContractHeader(*s_db, QStringLiteral("C-1"));

    // Exit: a row per meter but the revision one, stored at once.
    TkvAL301CO *exit = openMeters(0);
    EXPECT_EQ(test::rentalLineMeters(*s_db, QStringLiteral("C-1"), 1),
        (QStringList {QStringLiteral("GASOIL|50|||"),
            QStringLiteral("HORAS|1000|||ATENCIÓN: Pendiente de Revisión. Valor Excedido: -100")}));
    TdcALContratosLinContadores *meters = exit->Meters();
    EXPECT_TRUE(meters->ContEntrada->ReadOnly());
    EXPECT_THROW(meters->Append(), EAbort);
    // Rows come in the order of the meter code, so Last() is HORAS and First() is GASOIL.
    meters->Last();
    EXPECT_EQ(meters->CantIncluida->AsFloat(), 100);
    meters->Edit();
    EXPECT_TRUE(refusal([&] {
        meters->ContSalida->setAsFloat(900);
    }).contains(QStringLiteral("No puede ser inferior al valor de la ficha del Producto")));
    // The product's own reading of 1000 is the lowest exit value accepted; 900 was refused on
    // assignment.
    meters->ContSalida->setAsFloat(1000);
    exit->SelectRow();
    EXPECT_EQ(exit->ModalResult(), mrOk);
    test::settle();

    // Return: the exit is read-only; readings below it are refused and the
    // window wants all of them.
    test::setRentalContractState(*s_db, QStringLiteral("C-1"), ecVigente);
    TkvAL301CO *back = openMeters(1);
    meters = back->Meters();
    EXPECT_TRUE(meters->ContSalida->ReadOnly());
    meters->Last();
    meters->Edit();
    EXPECT_TRUE(refusal([&] {
        meters->ContEntrada->setAsFloat(900);
    }).contains(QStringLiteral("No puede ser inferior al valor de Salida")));
    meters->ContEntrada->setAsFloat(1175);
    meters->Post();
    // HORAS is complete but GASOIL has no return reading yet, so the window names that meter and
    // stays open for the corrections that follow.
    back->SelectRow();
    EXPECT_EQ(lastMessage(), QStringLiteral("Debe asignar el \"Valor Entrada\" en GASOIL"));
    meters->First();
    meters->Edit();
    // A level may come back lower than it left, so 20 after 50 is accepted, while HORAS refused
    // 900 after 1000. The edit is left open on purpose: SelectRow must store it before closing.
    meters->ContEntrada->setAsFloat(20);
    back->SelectRow();
    EXPECT_EQ(back->ModalResult(), mrOk);
    test::settle();
    const QStringList stored = test::rentalLineMeters(*s_db, QStringLiteral("C-1"), 1);
    ASSERT_EQ(stored.size(), 2);
    // A level meter counts what is missing, 50 - 20 = 30. For HORAS it is 1175 - 1000 = 175, less
    // the 100 included leaves 75, which in steps of 50 gives 1.5.
    EXPECT_TRUE(stored.at(0).startsWith(QStringLiteral("GASOIL|50|20|30.0000"))) << stored.at(0).toStdString();
    EXPECT_TRUE(stored.at(1).startsWith(QStringLiteral("HORAS|1000|1175|1.5000"))) << stored.at(1).toStdString();
}

TEST_F(ContractLineWindowsTest, MeterReadingsStayWhenTheCallerRollsBack)
{
    test::writeRentalMeterType(*s_db, QStringLiteral("HORAS"), 0);
    test::writeRentalMeter(
        *s_db, {.product = QStringLiteral("P1"), .meter = QStringLiteral("HORAS"), .reading = QStringLiteral("70")});
    test::writeRentalContract(*s_db, {.lines = {{.product = QStringLiteral("P1")}}});
    test::completeRentalContractHeader(*s_db, QStringLiteral("C-1"));
    auto *lines = create<TdcALContratosLin>();
    lines->SelectByPKOrRaise(QVariantList {QStringLiteral("C-1"), 1});
    {
        // The caller's work on the session connection is undone; the
        // window's readings are not.
        TfwTransaction work(*m_conn);
        auto *w = static_cast<TkvAL301CO *>(CreateModule(QStringLiteral("TkvAL301CO"), lines));
        w->Link()->KeyValue = QVariantList {QStringLiteral("C-1"), 1};
        w->SetMode(0);
        w->ShowModule();
        test::settle();
        w->SelectRow();
        EXPECT_EQ(w->ModalResult(), mrOk);
        test::settle();
    }
    // The reading survives the rollback, so the window does not write within the caller's
    // transaction. Code that opens it cannot count on its own rollback to remove the readings.
    EXPECT_EQ(test::rentalLineMeters(*s_db, QStringLiteral("C-1"), 1), QStringList {QStringLiteral("HORAS|70|||")});
}

TEST_F(ContractLineWindowsTest, AccumulatedRentalsFollowTheirContractAndNotes)
{
    test::writeWorkshopDeliveryNote(*s_db, QStringLiteral("AV1"), QStringLiteral("Cliente"), 2);
    test::writeRentalContract(*s_db, {.lines = {{.product = QStringLiteral("P1")}, {.product = QStringLiteral("P1")}}});
    test::writeRentalPeriod(*s_db, {.line = 1, .date = QStringLiteral("2026-03-31"), .note = QStringLiteral("AV1")});
    test::writeRentalPeriod(*s_db, {.line = 1, .date = QStringLiteral("2026-04-30")});
    test::writeRentalPeriod(*s_db, {.line = 2, .date = QStringLiteral("2026-04-30")});
    test::setRentalContractColumn(
        *s_db, QStringLiteral("C-1"), QStringLiteral("FechaUltimaFacturacion"), QStringLiteral("2026-04-30"));
    test::completeRentalContractHeader(*s_db, QStringLiteral("C-1"));

    // In edition no row is touched.
    auto *first = open<TkvAL301LA>(QStringLiteral("TkvAL301LA"), QVariantList {QStringLiteral("C-1"), 1});
    TdcALContratosAlquileres *rows = first->Rentals();
    EXPECT_EQ(refusal([&] { rows->Append(); }), ContractNotCurrentText());

    test::setRentalContractState(*s_db, QStringLiteral("C-1"), ecVigente);
    // The contract is current now, so the contract's lock no longer applies and the row's own lock
    // answers: the first row is the one with the note.
    rows->First();
    EXPECT_EQ(refusal([&] { rows->Edit(); }), InvoicedRentalText());
    // Deleting the newest row moves the last billing date back to the one
    // left; deleting a line's only row clears it.
    rows->Last();
    rows->Delete();
    EXPECT_EQ(test::rentalContractColumn(*s_db, QStringLiteral("C-1"), QStringLiteral("FechaUltimaFacturacion")),
        QStringLiteral("2026-03-31 00:00:00"));
    first->close();
    auto *second = open<TkvAL301LA>(QStringLiteral("TkvAL301LA"), QVariantList {QStringLiteral("C-1"), 2});
    second->Rentals()->Delete();
    EXPECT_EQ(
        test::rentalContractColumn(*s_db, QStringLiteral("C-1"), QStringLiteral("FechaUltimaFacturacion")), QString());
}

TEST_F(ContractLineWindowsTest, FinishedContractTakesNoServices)
{
    test::writeRentalContract(*s_db, {.state = ecFinalizado, .lines = {}});
    // Gives the grid an existing row, so that Edit is tried on a real service and not on an empty
    // set.
    test::writeRentalContractService(*s_db, {.line = 10000});
    auto *grid = open<TkvAL301S>(QStringLiteral("TkvAL301S"), QStringLiteral("C-1"));
    TdcALContratoServicios *services = grid->Services();
    EXPECT_EQ(refusal([&] { services->Append(); }), ServicesOfFinishedContractText());
    EXPECT_EQ(refusal([&] { services->Edit(); }), ServicesOfFinishedContractText());
}

} // namespace
} // namespace talvo::rental
