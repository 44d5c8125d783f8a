// The work-order card's controller without a window: the numbering of a new
// header saved alone (and given back when its save fails), the two line
// sets, the series rules, the customer and file fills, the warranty texts,
// the plate search, the refusals of closed documents and the phase change.
#include <gtest/gtest.h>

#include <QDateTime>
#include <functional>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/StopText.h"
#include "tests/support/CurrencyLiteral.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/WorkOrderCardBuilders.h"
#include "tests/support/WorkshopFindBuilders.h"
#include "tests/support/WorkshopBuilders.h"
#include "workorders/dmOT.h"
#include "workorders/kvOT002Base.h"

namespace talvo::workorders {
namespace {

using testsupport::C;

// A host that records the message bar and says which field has the focus.
class FxCardHost : public IWorkOrderCardHost {
public:
    QStringList bar;
    const dataset::Field *focused = nullptr;
    int saves = 0;
    void ShowMessageBar(const QString &text) override { bar << text; }
    bool IsActiveField(const dataset::Field *field) const override { return field && field == focused; }
    void FocusField(dataset::Field *field) override { focused = field; }
    void SavePendingEdits() override { ++saves; }
    QList<IWorkOrderProductLines *> ProductLines() override { return {}; }
    QList<IWorkOrderOperationLines *> OperationLines() override { return {}; }
};

class WorkOrderCardTest : public test::DataConnectionTest<WorkOrderCardTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("workorder_card"));
        test::writeCompany(*s_db, test::FxMasterCompany {});
    }
    void SetUp() override
    {
        test::DataConnectionTest<WorkOrderCardTest>::SetUp();
        ReloadCompanySettings(m_conn.get());
        test::clearWorkshop(*s_db);
        test::writeWorkshopCentre(*s_db, QStringLiteral("C1"), QStringLiteral("TALLER"));
        test::writeWorkshopCounter(*s_db, 43, 11, QStringLiteral("41"));
        test::writeCustomer(*s_db, {.code = 100, .name = QStringLiteral("Talleres Norte")});
        test::writeWorkOrderType(*s_db, QStringLiteral("GEN"));
    }
    void TearDown() override
    {
        test::DataConnectionTest<WorkOrderCardTest>::TearDown();
        ClearCompanySettings();
    }

    TWorkOrderCardEnvironment environment() const
    {
        return {.Company = 1,
            .User = 7,
            .CentroUsuario = QStringLiteral("C1"),
            .OTSerie = 11,
            .AlmacenCentral = QStringLiteral("CENTRAL"),
            .GrupoContableNegoTaller = QStringLiteral("TALLER"),
            .GrupoContableProd = QStringLiteral("PROD"),
            .SerieIVAExento = 9,
            .FileWord = QStringLiteral("Vehículo")};
    }
    // A card of `clase` on its own connection (another session when asked).
    TpcOT002Base *card(int clase = otcOrden, TfwConnection *connection = nullptr,
        const TWorkOrderCardEnvironment &env = TWorkOrderCardEnvironment {.Company = 0})
    {
        auto *c = new TpcOT002Base(
            m_owner.get(), connection ? connection : m_conn.get(), env.Company == 0 ? environment() : env);
        c->SetDocumentClass(clase);
        c->Card = &m_host;
        c->Ask = [this](const TfwRuleNote &note) {
            m_asked << note.Text;
            if (note.Kind != TfwRuleKind::Question)
                return 1;
            return m_answers.isEmpty() ? note.DefaultAnswer : m_answers.takeFirst();
        };
        return c;
    }
    // A new header with its type and customer.
    static void startNew(TpcOT002Base *c)
    {
        c->NewDocument();
        c->Header()->TipoOT->setValue(QStringLiteral("GEN"));
        c->Header()->VenCliente->setAsInteger(100);
    }
    // The same saved alone.
    static QString saveNew(TpcOT002Base *c)
    {
        startNew(c);
        c->Header()->Post();
        return c->Numero();
    }
    static QString stopText(const std::function<void()> &action) { return test::stopTextOf(action); }

    FxCardHost m_host;
    QStringList m_asked;
    QList<int> m_answers;
};

// The first save numbers the header alone by counter 43 in the series of
// the user's centre, with the centre's warehouse; the counter moves on.
TEST_F(WorkOrderCardTest, ANewOrderIsNumberedAtItsFirstSaveAndStoredAlone)
{
    TpcOT002Base *c = card();
    c->NewDocument();
    EXPECT_EQ(c->Header()->Serie->AsInteger(), 11);
    EXPECT_EQ(c->Header()->Almacen->AsString(), QStringLiteral("TALLER")) << "the centre's, not AlmacenCentral";
    EXPECT_TRUE(c->Header()->Numero->AsString().isEmpty()) << "no number before the save";
    c->Header()->TipoOT->setValue(QStringLiteral("GEN"));
    c->Header()->VenCliente->setAsInteger(100);
    c->Header()->Post();
    EXPECT_EQ(c->Numero(), QStringLiteral("42"));
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 11), QStringLiteral("42"));
    EXPECT_EQ(test::countWorkOrderHeaders(*s_db, 2, QStringLiteral("42")), 1);
    EXPECT_TRUE(test::readWorkOrderLines(*s_db, 2, QStringLiteral("42")).isEmpty());
    EXPECT_EQ(test::readWorkOrderHeaderRow(*s_db, 2, QStringLiteral("42")).value("vennombre").toString(),
        QStringLiteral("Talleres Norte"));
}

// Two sessions with new orders of one series open at once: each save takes
// the next number, none twice.
TEST_F(WorkOrderCardTest, TwoSessionsSavingNewOrdersGetConsecutiveNumbers)
{
    TfwConnection other;
    other.Open();
    TpcOT002Base *first = card();
    TpcOT002Base *second = card(otcOrden, &other);
    startNew(first);
    startNew(second);
    for (TpcOT002Base *c : {second, first})
        c->Header()->Post();
    EXPECT_EQ(second->Numero(), QStringLiteral("42"));
    EXPECT_EQ(first->Numero(), QStringLiteral("43"));
    EXPECT_EQ(test::readWorkOrderKeys(*s_db), (QStringList {"2 42", "2 43"}));
    delete second;
}

// A first save refused before its write (a required column) or by the
// database (the number is already held) leaves the counter where it was and
// the header new without a number, for another try that takes the next one.
TEST_F(WorkOrderCardTest, ARefusedFirstSaveGivesItsNumberBack)
{
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("42")});
    TpcOT002Base *c = card();
    c->NewDocument();
    c->Header()->VenCliente->setAsInteger(100);
    EXPECT_NE(stopText([&] { c->Header()->Post(); }).indexOf(QStringLiteral("Tipo OT")), -1);
    EXPECT_TRUE(c->Header()->Numero->AsString().trimmed().isEmpty()) << "no placeholder left";
    c->Header()->TipoOT->setValue(QStringLiteral("GEN"));
    EXPECT_FALSE(stopText([&] { c->Header()->Post(); }).isEmpty());
    EXPECT_EQ(test::workshopCounterLastUsed(*s_db, 43, 11), QStringLiteral("41"));
    EXPECT_EQ(c->Header()->State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(c->Header()->Numero->AsString().trimmed().isEmpty());
    test::writeWorkshopCounter(*s_db, 43, 11, QStringLiteral("42"));
    c->Header()->Post();
    EXPECT_EQ(c->Numero(), QStringLiteral("43"));
}

// Operations and products are two sets of one table: each numbers by 10 000
// after its own last line and shows only its own kind.
TEST_F(WorkOrderCardTest, OperationAndProductLinesAreTwoSetsOfOneTable)
{
    TpcOT002Base *c = card();
    const QString numero = saveNew(c);
    for (TdcOTOrdenLin *lines : {c->Operations(), c->Products(), c->Products()}) {
        lines->DataSet()->Append();
        lines->Descripcion->setValue(QStringLiteral("x"));
        lines->Facturacion->setAsInteger(0);
        lines->GrupoContable->setValue(QStringLiteral("TALLER"));
        lines->Post();
    }
    EXPECT_EQ(test::readWorkOrderLines(*s_db, 2, numero), (QStringList {"0/10000", "1/10000", "1/20000"}));
    c->ReloadDocument();
    EXPECT_EQ(c->Operations()->DataSet()->RecordCount(), 1);
    EXPECT_EQ(c->Products()->DataSet()->RecordCount(), 2);
    EXPECT_EQ(c->Document()->NextLineNumber(TWorkOrderDocument::OperationsSet), 20000);
}

// The series: refused once the document is saved or numbered; the exempt
// series gives the exempt VAT regime; a customer's own series forces the
// series of a new document (and empties a typed number), not of a saved one.
TEST_F(WorkOrderCardTest, SeriesRules)
{
    TpcOT002Base *c = card();
    TdcOTOrdenCab *h = c->Header();
    c->NewDocument();
    h->TipoOT->setValue(QStringLiteral("GEN"));
    h->Numero->setValue(QStringLiteral("T-1"));
    EXPECT_EQ(stopText([&] { h->Serie->setAsInteger(12); }), TpcOT002Base::SerieNumeradaText);
    h->Numero->Clear();
    h->Serie->setAsInteger(9);
    EXPECT_EQ(h->RegimenIVA->AsInteger(), 2);
    h->Serie->setAsInteger(11);

    test::setWorkshopCustomerColumns(*s_db, 100, {{QStringLiteral("Serie"), 5}});
    h->Numero->setValue(QStringLiteral("T-2"));
    h->VenCliente->setAsInteger(100);
    EXPECT_EQ(h->Serie->AsInteger(), 5);
    EXPECT_TRUE(h->Numero->AsString().isEmpty());
    test::writeWorkshopCounter(*s_db, 43, 5, QStringLiteral("7"));
    h->Post();
    EXPECT_EQ(c->Numero(), QStringLiteral("8"));

    h->Edit();
    EXPECT_EQ(stopText([&] { h->Serie->setAsInteger(11); }), TpcOT002Base::SerieNumeradaText);
    h->VenCliente->setAsInteger(100);
    EXPECT_EQ(h->Serie->AsInteger(), 5) << "a saved document keeps its series";
    h->Cancel();

    c->NewDocument();
    h->Serie->setAsInteger(0);
    EXPECT_NE(stopText([&] { h->Post(); }).indexOf(QStringLiteral("No puede quedarse sin rellenar.")), -1);
}

// The customer fills the header; FacturarA names who is invoiced: itself,
// or another customer whose tax id is not copied and whose terms fill only
// what the document does not hold.
TEST_F(WorkOrderCardTest, CustomerFillAndTheInvoicedCustomer)
{
    test::writeCustomer(*s_db, {.code = 200, .name = QStringLiteral("Flota Sur"), .paymentMethod = QString()});
    test::setWorkshopCustomerColumns(*s_db, 100,
        {{QStringLiteral("NIF"), QStringLiteral("B11111111")}, {QStringLiteral("Tarifa"), QStringLiteral("T1")},
            {QStringLiteral("Telefono1"), QStringLiteral("600")}});
    test::setWorkshopCustomerColumns(*s_db, 200,
        {{QStringLiteral("FacturarA"), 100}, {QStringLiteral("NIF"), QStringLiteral("B22222222")},
            {QStringLiteral("Tarifa"), QStringLiteral("T2")}});
    struct Case {
        int customer;
        const char *heldTariff; // the header's Tarifa before the customer
        int invoiced;
        const char *nif;
        const char *tariff;
        const char *name;
    };
    const Case cases[] = {
        {100, "", 100, "B11111111", "T1", "Talleres Norte"},
        {100, "OLD", 100, "B11111111", "T1", "Talleres Norte"},
        {200, "", 100, "", "T2", "Flota Sur"},
        {200, "OLD", 100, "", "OLD", "Flota Sur"},
    };
    TpcOT002Base *c = card();
    TdcOTOrdenCab *h = c->Header();
    for (const Case &k : cases) {
        c->NewDocument();
        h->Tarifa->setValue(QString::fromLatin1(k.heldTariff));
        h->VenCliente->setAsInteger(k.customer);
        EXPECT_EQ(h->FraCliente->AsInteger(), k.invoiced) << k.customer;
        EXPECT_EQ(h->NIF->AsString(), QString::fromLatin1(k.nif)) << k.customer;
        EXPECT_EQ(h->Tarifa->AsString(), QString::fromLatin1(k.tariff)) << k.customer << " " << k.heldTariff;
        EXPECT_EQ(h->VenNombre->AsString(), QString::fromLatin1(k.name));
        EXPECT_FALSE(c->CustomerDataChanged()) << "a fill is no edit by hand";
        h->Cancel();
    }
}

// A customer column typed by hand offers to update the customer's card at
// the save; "Sí" copies the header's data back.
TEST_F(WorkOrderCardTest, ACustomerColumnTypedByHandOffersToUpdateTheCustomer)
{
    TpcOT002Base *c = card();
    startNew(c);
    c->Header()->VenTelefono->setValue(QStringLiteral("699"));
    EXPECT_TRUE(c->CustomerDataChanged());
    m_answers = {1};
    c->Header()->Post();
    EXPECT_TRUE(m_asked.contains(
        QStringLiteral("¿Desea actualizar la ficha del cliente con los nuevos datos introducidos en esta orden?")));
    const QVariantMap row = test::readWorkOrderHeaderRow(*s_db, 2, c->Numero());
    EXPECT_EQ(row.value("ventelefono").toString(), QStringLiteral("699"));
    EXPECT_FALSE(c->CustomerDataChanged());
}

// The warranty check on the file's end date against the document's date:
// a change tells in or out of warranty, no change tells nothing.
TEST_F(WorkOrderCardTest, WarrantyTexts)
{
    const QString in = QStringLiteral("Vehículocon Garantia Vigente");
    const QString out
        = QStringLiteral("Vehículo sin Garantia Vigente. Revise que las líneas el Cliente a Facturar sea el correcto");
    struct Case {
        QDate end;
        int before;
        QString told;
        int after;
    };
    const QDate date(2026, 3, 10);
    const Case cases[] = {
        {QDate(2026, 3, 10), 0, in, 1},
        {QDate(2027, 1, 1), 1, QString(), 1},
        {QDate(2026, 3, 9), 1, out, 0},
        {QDate(), 1, out, 0},
        {QDate(), 0, QString(), 0},
    };
    TpcOT002Base *c = card();
    TdcOTOrdenCab *h = c->Header();
    for (const Case &k : cases) {
        c->NewDocument();
        h->EnGarantia->setAsInteger(k.before);
        h->FechaFinGarantia->setValue(k.end.isValid() ? QVariant(QDateTime(k.end, QTime())) : QVariant());
        m_asked.clear();
        h->Fecha->setValue(QDateTime(date, QTime()));
        EXPECT_EQ(m_asked.value(0), k.told) << k.end.toString().toStdString();
        EXPECT_EQ(h->EnGarantia->AsInteger(), k.after);
        h->Cancel();
    }
}

// The plate: typed while no file is chosen, it finds the file and fills the
// file block and its customer; an unknown plate is told and stays; with a
// file chosen it cannot be changed here.
TEST_F(WorkOrderCardTest, ThePlateFindsTheFile)
{
    test::writeWorkshopFile(*s_db,
        {.id = QStringLiteral("F-7"),
            .customer = 100,
            .description = QStringLiteral("Furgoneta blanca"),
            .registration = QStringLiteral("1234ABC")});
    TpcOT002Base *c = card();
    TdcOTOrdenCab *h = c->Header();
    c->NewDocument();
    h->Matricula->setValue(QStringLiteral("9999ZZZ"));
    EXPECT_NE(m_asked.value(0).indexOf(QStringLiteral("9999ZZZ")), -1);
    EXPECT_EQ(h->Matricula->AsString(), QStringLiteral("9999ZZZ"));
    EXPECT_TRUE(h->Expediente->AsString().isEmpty());

    h->Matricula->setValue(QStringLiteral("1234ABC"));
    EXPECT_EQ(h->Expediente->AsString(), QStringLiteral("F-7"));
    EXPECT_EQ(h->Descripcion->AsString(), QStringLiteral("Furgoneta blanca"));
    EXPECT_EQ(h->VenCliente->AsInteger(), 100);
    EXPECT_EQ(h->VenNombre->AsString(), QStringLiteral("Talleres Norte"));

    EXPECT_EQ(stopText([&] { h->Matricula->setValue(QStringLiteral("5555BBB")); }),
        QStringLiteral("No es posible modificar el campo \"") + h->Matricula->DisplayLabel()
            + QStringLiteral("\" desde aqui."));
    EXPECT_EQ(h->Matricula->AsString(), QStringLiteral("1234ABC"));
}

// The brand gives its warranty data; a missing brand zeroes it.
TEST_F(WorkOrderCardTest, TheBrandGivesItsWarrantyData)
{
    test::writeWorkshopBrand(*s_db, QStringLiteral("SEAT"), 300, 400, 500, QStringLiteral("42.5"));
    TpcOT002Base *c = card();
    TdcOTOrdenCab *h = c->Header();
    c->NewDocument();
    h->Marca->setValue(QStringLiteral("SEAT"));
    EXPECT_EQ(h->ClienteGarantia->AsInteger(), 300);
    EXPECT_EQ(h->ProveedorGarantia->AsInteger(), 400);
    EXPECT_EQ(h->CodigoClienteInterno->AsInteger(), 500);
    EXPECT_EQ(h->PrecioManodeObraGarantia->AsCurrency(), C("42.5"));
    h->Marca->setValue(QStringLiteral("NADA"));
    EXPECT_EQ(h->ClienteGarantia->AsInteger(), 0);
    EXPECT_EQ(h->PrecioManodeObraGarantia->AsCurrency(), C("0"));
}

// Documents in a closed state refuse edits and deletes with their text in
// the message bar and no further message; typing in Numero (to move to
// another document) is still allowed.
TEST_F(WorkOrderCardTest, ClosedDocumentsRefuseChangesButNotTypingANumber)
{
    struct Case {
        int clase;
        int estado;
        QString text;
    };
    const Case cases[] = {
        {2, 1,
            QStringLiteral("No es posible modificar/borrar una OT Cerrada. Si desea modificarla primero debera "
                           "retrocerderla.")},
        {2, 2, QStringLiteral("No es posible modificar/borrar una OT en el Histórico.")},
        {1, 1, QStringLiteral("No es posible modificar/borrar una un Presupuesto en el Histórico.")},
        {0, 1, QStringLiteral("No es posible modificar/borrar una Cita Procesada.")},
        {0, 2, QStringLiteral("No es posible modificar/borrar una Cita Anulada.")},
    };
    for (const Case &k : cases) {
        test::writeWorkOrder(*s_db, {.clase = k.clase, .number = QStringLiteral("D-1"), .state = k.estado});
        TpcOT002Base *c = card(k.clase);
        c->SelectDocument(QVariantList {k.clase, QStringLiteral("D-1")});
        m_host.bar.clear();
        m_host.focused = nullptr;
        EXPECT_EQ(stopText([&] { c->Header()->Edit(); }), QStringLiteral("<abort>"));
        EXPECT_EQ(m_host.bar, QStringList {k.text}) << k.clase << "/" << k.estado;
        m_host.bar.clear();
        EXPECT_EQ(stopText([&] { c->Header()->Delete(); }), QStringLiteral("<abort>"));
        EXPECT_EQ(m_host.bar, QStringList {k.text});
        EXPECT_EQ(test::countWorkOrderHeaders(*s_db, k.clase, QStringLiteral("D-1")), 1);

        m_host.focused = c->Header()->Numero;
        EXPECT_NO_THROW(c->Header()->Edit());
        c->Header()->Cancel();
        test::clearWorkshop(*s_db);
    }
    EXPECT_TRUE(TpcOT002Base::ClosedChangeText(2, 0).isEmpty());
    EXPECT_TRUE(TpcOT002Base::ClosedChangeText(1, 2).isEmpty());
}

// Typing a number moves the card: an existing one of the class is shown, a
// missing one on a saved document is told and the document stays; another
// class's document is refused.
TEST_F(WorkOrderCardTest, TypingANumberMovesToThatDocument)
{
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("A-1")});
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("A-2")});
    test::writeWorkOrder(*s_db, {.clase = 1, .number = QStringLiteral("P-1")});
    TpcOT002Base *c = card();
    TdcOTOrdenCab *h = c->Header();
    c->SelectDocument(QVariantList {2, QStringLiteral("A-1")});
    h->Edit();
    h->Numero->setValue(QStringLiteral("A-2"));
    EXPECT_EQ(c->Numero(), QStringLiteral("A-2"));
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);
    h->Edit();
    h->Numero->setValue(QStringLiteral("A-9"));
    EXPECT_EQ(m_asked.value(0), TpcOT002Base::NumeroInexistenteText + QStringLiteral("A-9"));
    EXPECT_EQ(c->Numero(), QStringLiteral("A-2"));
    EXPECT_EQ(m_host.focused, h->Numero);

    c->NewDocument();
    h->Numero->setValue(QStringLiteral("A-1"));
    EXPECT_EQ(c->Numero(), QStringLiteral("A-1"));
    EXPECT_EQ(h->State(), dataset::DataSetState::Browse);

    m_asked.clear();
    c->SelectDocument(QVariantList {1, QStringLiteral("P-1")});
    EXPECT_EQ(m_asked, QStringList {TpcOT002Base::ClaseIncorrectaText});
    EXPECT_TRUE(h->IsEmpty());
}

// The phase dialog: forward without a question, backward asked (No keeps
// the phase), cancel keeps it; a closed order still changes its phase.
TEST_F(WorkOrderCardTest, PhaseChange)
{
    test::writeWorkOrder(*s_db, {.number = QStringLiteral("F-1"), .state = 1});
    TpcOT002Base *c = card();
    c->SelectDocument(QVariantList {2, QStringLiteral("F-1")});
    struct Case {
        QList<int> answers;
        int phase;
        bool asked;
    };
    const Case cases[] = {
        {{3}, 3, false},
        {{1, 0}, 3, true},
        {{1, 1}, 1, true},
        {{-1}, 1, false},
        {{1}, 1, false},
    };
    for (const Case &k : cases) {
        m_answers = k.answers;
        m_asked.clear();
        c->ChangePhase();
        EXPECT_EQ(m_asked.value(0), QStringLiteral("Seleccione la Nueva Fase"));
        EXPECT_EQ(m_asked.size() == 2, k.asked) << m_asked.join('|').toStdString();
        EXPECT_EQ(test::readWorkOrderHeaderRow(*s_db, 2, QStringLiteral("F-1")).value("entregado").toInt(), k.phase);
    }
    EXPECT_EQ(TpcOT002Base::PhaseText(1), QStringLiteral("En Depósito"));
}

// An open order whose KM is below its file's is not printed; a closed one,
// or a file without Km, is.
TEST_F(WorkOrderCardTest, PrintingRefusedWhenKmIsBelowTheFiles)
{
    test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-1")});
    struct Case {
        int estado;
        int fileKm;
        int km;
        bool refused;
    };
    const Case cases[] = {
        {0, 5000, 4999, true},
        {0, 5000, 5000, false},
        {0, 0, 10, false},
        {1, 5000, 10, false},
    };
    for (const Case &k : cases) {
        test::clearWorkshop(*s_db);
        test::writeWorkshopFile(*s_db, {.id = QStringLiteral("F-1")});
        test::setWorkshopFileColumns(*s_db, QStringLiteral("F-1"), {{QStringLiteral("Km"), k.fileKm}});
        test::writeWorkOrder(
            *s_db, {.number = QStringLiteral("K-1"), .state = k.estado, .file = QStringLiteral("F-1")});
        test::setWorkOrderColumns(*s_db, 2, QStringLiteral("K-1"), {{QStringLiteral("KM"), k.km}});
        TpcOT002Base *c = card();
        c->SelectDocument(QVariantList {2, QStringLiteral("K-1")});
        const QString text = stopText([&] { c->CheckPrintable(); });
        EXPECT_EQ(text.contains(QStringLiteral(" no puede ser inferior al de la ficha")), k.refused)
            << k.estado << " " << k.fileKm << " " << k.km << " " << text.toStdString();
    }
}

} // namespace
} // namespace talvo::workorders
