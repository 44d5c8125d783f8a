// A rental contract's life on PostgreSQL with the real billing: written,
// printed and confirmed (the deposit note), billed by a run, finished with
// one line rented again; the units in the rental ledger and the stock after
// each step; and a finish whose rent-again contract fails to be written,
// which leaves the contract current with no closing note and no meter
// changed.
#include <QDate>

#include "framework/data/fwSession.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/core/FormatSettings.h"
#include "rental/ContractBilling.h"
#include "rental/ContractCard.h"
#include "rental/ContractReturn.h"
#include "rental/RentalQueries.h"
#include "rental/dmALquilerDocumentos.h"
#include "sales/SalesEditor.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBillingBuilders.h"
#include "tests/support/RentalBuilders.h"
#include "tests/support/RentalContractBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"

#include <gtest/gtest.h>

namespace talvo::rental {
namespace {

// The card's window as the lifecycle needs it: the exit meters taken and
// the contract print prepared.
class PrintingHost final : public IRentalContractCardHost {
public:
    // The contract numbers handed over for printing, in order; a test compares the whole list, so
    // a second print would show.
    QStringList printed;
    void ShowMessageBar(const QString &) override { }
    bool IsActiveField(const dataset::Field *) const override { return false; }
    void FocusField(dataset::Field *) override { }
    void SavePendingEdits() override { }
    bool ChoosePostalCode(const QString &, TRentalPostalChoice &) override { return false; }
    // Answers that the meters were taken but stores no reading, so HORAS stays at the 100 written
    // in SetUp until a finish changes it.
    bool CaptureExitMeters(const QString &, int) override { return true; }
    bool PrintContract(const QString &numero) override
    {
        printed << numero;
        return true;
    }
    // Does nothing, because the tests prepare the finish with finishOn and run it themselves.
    void RunFinish(const QString &, const QString &, bool) override { }
    void PrintReturnReport(const QString &) override { }
    void OpenContract(const QString &) override { }
};

class RentalContractLifecycleTest : public test::DataConnectionTest<RentalContractLifecycleTest> {
protected:
    // Written once for the suite: these rows are shared by the tests, while contracts, notes and
    // stock are written anew in SetUp.
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_contract_life"));
        test::writeCompany(*s_db, {});
        test::writeVatTypes(*s_db, {{QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("5.2")}});
        test::writeWarehouse(*s_db, {.code = QStringLiteral("A1")});
    }

    void SetUp() override
    {
        DataConnectionTest::SetUp();
        setFormatSettings(FormatSettings::spanish());
        // Lifts the block that the failure test puts on rent-again contracts. If that test stops
        // at an assertion before lifting it, the block would otherwise remain in the shared
        // database.
        test::allowRentAgainContracts(*s_db);
        test::clearRentalBilling(*s_db);
        // Reads the company settings again through this test's connection, so values loaded
        // earlier are not used.
        ReloadCompanySettings(m_conn.get());
        test::writeCustomer(*s_db, {.code = 1, .name = QStringLiteral("Cliente Uno")});
        test::setCustomerContractTerms(*s_db, 1, 1, QStringLiteral("0"), 0);
        test::writeRentalPaymentMethod(*s_db, QStringLiteral("CONTADO"), 1);
        test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("A1"));
        test::writeContractCounter(*s_db, 1, QString());
        test::writeRentalProduct(*s_db, {.code = QStringLiteral("GRUA1")});
        // Five units bought are the whole stock of GRUA1, so the rented and available figures
        // checked later add up to 5.
        test::writeRentalMovement(*s_db, test::rentalPurchase(QStringLiteral("5"), QStringLiteral("2026-01-02")));
        // The starting reading: a completed finish moves it to 150, a failed one has to leave it
        // at 100.
        test::writeRentalMeter(*s_db, {.meter = QStringLiteral("HORAS"), .reading = QStringLiteral("100")});
        // Windows are recorded by class name and not opened. The opener is shared outside the test
        // and captures this fixture, so the previous one is kept and restored in TearDown.
        m_previousOpener = SetModuleWindowOpener([this](const QString &className, const QVariant &, bool) {
            m_opened << className;
            return QVariant();
        });
        m_process = new TpuFacturacionContratos(m_owner.get(), m_conn.get(), SessionContext(), salesEnvironment());
        // Records the question and answers 1, so no window is needed and the tests can check what
        // was asked.
        m_process->Ask = [this](const TfwRuleNote &note) {
            m_told << note.Text;
            return 1;
        };
    }

    void TearDown() override
    {
        // Put back before the fixture goes away; the opener set in SetUp would otherwise point to
        // a destroyed object.
        SetModuleWindowOpener(m_previousOpener);
        DataConnectionTest::TearDown();
    }

    // The company, the VAT type GENERAL and the warehouse A1 have to agree with the rows written
    // for the suite.
    static sales::TSalesDocumentEnvironment salesEnvironment()
    {
        sales::TSalesDocumentEnvironment env;
        env.Company = 1;
        env.Settings.Decimales = 2;
        env.Settings.TipoIVA = QStringLiteral("GENERAL");
        env.Settings.GrupoContableNego = QStringLiteral("NEGO");
        env.Settings.GrupoContableProd = QStringLiteral("PROD");
        env.Settings.AlmacenCentral = QStringLiteral("A1");
        return env;
    }

    // A new contract of 2 May with two lines of GRUA1 (2 and 1 units, a
    // deposit of 40 each) and the first line's meter, printed and
    // confirmed; its number.
    QString writeAndConfirm()
    {
        // Created with m_owner as its owner, so it is not deleted here and outlives this method.
        TpcContratoAlquiler &c = *new TpcContratoAlquiler(m_owner.get(), m_conn.get(),
            {.Company = 1,
                .User = SessionContext().User,
                .CentroUsuario = QStringLiteral("C1"),
                .AlmacenCentral = QStringLiteral("A1"),
                .GrupoContableAlquiler = QStringLiteral("ALQ"),
                .AvisaLimiteCredito = false});
        c.Ask = [this](const TfwRuleNote &note) {
            m_told << note.Text;
            return 1;
        };
        // The host and the billing are set before the contract is used: printing goes through the
        // first, and the deposit note written on confirming goes through the second.
        c.Card = &m_host;
        c.Billing = RentalContractBillingOf(*m_process);
        c.NewContract();
        TdcALContratosCab &h = *c.Header();
        h.Fecha->setAsDateTime(QDate(2026, 5, 2).startOfDay());
        h.Hora->setAsInteger(1000);
        h.FechaPrevDevolucion->setAsDateTime(QDate(2026, 5, 12).startOfDay());
        h.VenCliente->setAsInteger(1);
        h.EntregaNombre->setAsString(QStringLiteral("Ana"));
        h.EntregaNIF->setAsString(QStringLiteral("00000000T"));
        h.EntregaTelefono->setAsString(QStringLiteral("600"));
        h.ServidoPor->setAsString(QStringLiteral("V1"));
        // The header is saved before the lines, which belong to its number.
        h.Post();
        for (const char *quantity : {"2", "1"}) {
            TdcALContratosLin &l = *c.Lines();
            l.Append();
            l.Producto->setAsString(QStringLiteral("GRUA1"));
            l.Descripcion->setAsString(QStringLiteral("Grua telescopica"));
            l.Almacen->setAsString(QStringLiteral("A1"));
            l.TipoIVA->setAsString(QStringLiteral("GENERAL"));
            l.IVA->setAsString(QStringLiteral("21"));
            l.GrupoContable->setAsString(QStringLiteral("ALQ"));
            l.Cantidad->setAsString(QLatin1String(quantity));
            l.CantAFacturar->setAsString(QLatin1String(quantity));
            l.Precio->setAsString(QStringLiteral("10"));
            l.TarifaPeriodo->setAsInteger(0);
            // The deposit is per unit: 2 x 40 + 1 x 40 = 120, the amount the deposit note has to
            // show.
            l.Fianza->setAsString(QStringLiteral("40"));
            l.Post();
        }
        const QString numero = c.Numero();
        test::writeContractLineMeter(*s_db, {.number = numero, .line = 1});
        // This one call prints through the host, asks whether to confirm and, with the answer 1,
        // confirms the contract and writes its deposit note.
        c.PrintContract();
        return numero;
    }

    // Only prepares the finish; the caller runs Accept and then Finish. It shares the billing and
    // the answers of m_process.
    TpcFinalizarContrato *finishOn(const QString &numero, const QDate &date)
    {
        auto *f = new TpcFinalizarContrato(m_owner.get(), m_conn.get(), SessionContext());
        f->Numero = numero;
        f->Ask = m_process->Ask;
        f->Billing = RentalContractBillingOf(*m_process);
        f->Values = {.Fecha = date,
            .Hora = QStringLiteral("09:30"),
            .DevueltoPor = QStringLiteral("Ana"),
            .RecepcionadoPor = QStringLiteral("V1")};
        return f;
    }

    // Rented units, a slash, then available units. The query is made afresh on each call, so it
    // shows the state after the last step.
    QString stock()
    {
        TALGetStock s(nullptr, m_conn.get());
        s.Execute(1, QStringLiteral("GRUA1"), QStringLiteral("A1"));
        return s.Alquilado.toString(0) + QLatin1Char('/') + s.Disponible().toString(0);
    }

    PrintingHost m_host;
    TpuFacturacionContratos *m_process = nullptr;
    QStringList m_told;
    QStringList m_opened;
    TfwModuleWindowOpener m_previousOpener;
};

TEST_F(RentalContractLifecycleTest, NewConfirmedRunAndFinishedWithALineRentedAgain)
{
    const QString numero = writeAndConfirm();
    EXPECT_EQ(m_host.printed, QStringList {numero});
    EXPECT_TRUE(m_told.contains(TpcContratoAlquiler::ConfirmarText));
    // No services: the question is not put.
    EXPECT_FALSE(m_told.contains(TpcContratoAlquiler::FacturarServiciosText));
    // The first part is the contract's state: 1 once confirmed, 2 once finished.
    EXPECT_EQ(test::billingContractState(*s_db, numero).section(u'|', 0, 0), QStringLiteral("1"));
    const QStringList deposit = test::billingNotes(*s_db);
    // Asserted because the lines are then looked up by the number at the start of the first note.
    ASSERT_EQ(deposit.size(), 1);
    EXPECT_TRUE(test::billingNoteLines(*s_db, deposit.first().section(u'|', 0, 0))
                    .contains(QStringLiteral("Fianza|1.00|120.00|120.00|3")))
        << test::billingNoteLines(*s_db, deposit.first().section(u'|', 0, 0)).join(u'\n').toStdString();
    // One row per contract line: the line, 1 for going out or 0 for coming back, the warehouse,
    // the units and the date. With 3 of the 5 units out, the stock reads "3/2".
    const QStringList out {QStringLiteral("1|1|A1|2.00|2026-05-02"), QStringLiteral("2|1|A1|1.00|2026-05-02")};
    EXPECT_EQ(test::contractMovements(*s_db, numero), out);
    EXPECT_EQ(stock(), QStringLiteral("3/2"));

    // The run bills the days up to 6 May; the units stay out.
    m_process->ComputeRentals(numero, 0, false, QDate(2026, 5, 6));
    // The rentals are computed first, as the note is made from them; both calls take the same
    // contract and closing date.
    m_process->CreateDeliveryNote(numero, false, QDate(2026, 5, 6));
    // The deposit note and the one from the run. Billing by itself moves no units, so the ledger
    // and the stock must not change.
    EXPECT_EQ(test::billingNotes(*s_db).size(), 2);
    EXPECT_EQ(test::contractMovements(*s_db, numero), out);
    EXPECT_EQ(stock(), QStringLiteral("3/2"));

    // Returned on 9 May, one unit of the second line rented again.
    test::setContractLineRentAgain(*s_db, numero, 2, QStringLiteral("1"));
    TpcFinalizarContrato &f = *finishOn(numero, QDate(2026, 5, 9));
    // Accept comes before Finish and has to succeed, otherwise the results below would mean
    // nothing.
    ASSERT_TRUE(f.Accept());
    // Finish returns the number of the contract written for what is rented again.
    const QString next = f.Finish();
    ASSERT_FALSE(next.isEmpty());
    EXPECT_EQ(test::billingContractState(*s_db, numero).section(u'|', 0, 0), QStringLiteral("2"));
    EXPECT_EQ(test::billingNotes(*s_db).size(), 3);
    // Both lines come back in full on 9 May, also the one rented again: its unit is returned here
    // and goes out the same day under the new contract.
    EXPECT_EQ(test::contractMovements(*s_db, numero),
        (QStringList {QStringLiteral("1|1|A1|2.00|2026-05-02"), QStringLiteral("1|0|A1|2.00|2026-05-09"),
            QStringLiteral("2|1|A1|1.00|2026-05-02"), QStringLiteral("2|0|A1|1.00|2026-05-09")}));
    // The new contract keeps the line number 2 from the old one. One unit is out again, so the
    // stock is 1 rented and 4 available.
    EXPECT_EQ(test::contractMovements(*s_db, next), QStringList {QStringLiteral("2|1|A1|1.00|2026-05-09")});
    EXPECT_EQ(stock(), QStringLiteral("1/4"));
    EXPECT_EQ(
        test::rentalMeterReading(*s_db, QStringLiteral("GRUA1"), QStringLiteral("HORAS")), QStringLiteral("150.00"));
    // The new contract is not confirmed yet, state 0, and NumeroAnterior links it to the finished
    // one, though its unit already counts as rented.
    EXPECT_EQ(test::contractRow(*s_db, next, QStringLiteral("Estado, NumeroAnterior")), QStringLiteral("0|") + numero);
}

TEST_F(RentalContractLifecycleTest, AFailureWritingTheRentAgainContractLeavesTheContractCurrent)
{
    const QString numero = writeAndConfirm();
    m_process->ComputeRentals(numero, 0, false, QDate(2026, 5, 6));
    m_process->CreateDeliveryNote(numero, false, QDate(2026, 5, 6));
    // The notes and the contract counter are taken after the run and before the finish, to compare
    // with after the failure.
    const int notes = int(test::billingNotes(*s_db).size());
    const QString counter = test::contractCounterLast(*s_db, 1);
    test::setContractLineRentAgain(*s_db, numero, 1, QStringLiteral("2"));
    // Blocked only now, when the first contract is written and billed, so that the failure falls
    // inside Finish.
    test::failRentAgainContracts(*s_db);
    TpcFinalizarContrato &f = *finishOn(numero, QDate(2026, 5, 9));
    ASSERT_TRUE(f.Accept());
    // Forgets the windows opened so far, so the last check sees just those of the failed finish.
    m_opened.clear();
    // The error has to reach the caller and not be swallowed along the way.
    EXPECT_ANY_THROW(f.Finish());
    test::allowRentAgainContracts(*s_db);

    // Still current and billed up to 6 May, the date of the run; the finish date of 9 May has left
    // no trace.
    EXPECT_EQ(test::billingContractState(*s_db, numero), QStringLiteral("1|2026-05-06"));
    EXPECT_EQ(test::billingNotes(*s_db).size(), notes);
    EXPECT_EQ(
        test::rentalMeterReading(*s_db, QStringLiteral("GRUA1"), QStringLiteral("HORAS")), QStringLiteral("100.00"));
    // The two rows of going out and no return, so the three units still count as rented.
    EXPECT_EQ(test::contractMovements(*s_db, numero),
        (QStringList {QStringLiteral("1|1|A1|2.00|2026-05-02"), QStringLiteral("2|1|A1|1.00|2026-05-02")}));
    // The number taken for the contract that could not be written is undone too, so it leaves no
    // gap.
    EXPECT_EQ(test::contractCounterLast(*s_db, 1), counter);
    // Nothing is shown for a finish that did not happen.
    EXPECT_EQ(m_opened, QStringList());
}

} // namespace
} // namespace talvo::rental
