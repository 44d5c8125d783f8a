// The rental tables' rules on PostgreSQL: the validation of tariffs,
// contracts, quotes, services and calculated periods with their fields,
// texts and order; times of day; meter types and repairs; the checks before
// a product or service is used; the meters' figures and reading texts.
#include <QDate>
#include <QDateTime>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "rental/RentalRules.h"
#include "rental/dmALquiler.h"
#include "rental/dmALquilerDocumentos.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/RentalBuilders.h"

namespace talvo::rental {
namespace {

// The refusal a post raises, of either kind; empty when the row was
// written.
QString postRefusal(TfwDataComponent &dc)
{
    // Cancel in both handlers takes the row out of insert state, so callers can test State() and
    // IsEmpty() afterwards to learn whether a row was really written. An exception of another type
    // is not turned into text: it leaves the function with the edit still open and fails the test.
    try {
        dc.Post();
    } catch (const EfwDCError &e) {
        dc.Cancel();
        return e.message();
    } catch (const EStop &e) {
        dc.Cancel();
        return e.message();
    }
    return QString();
}

// One column's value of a case: name and text (empty: NULL).
struct Value {
    // Column name looked up through QLatin1String, whereas the text below is read as UTF-8 and may
    // carry accents.
    const char *field;
    const char *text;
};

// Assigns the values in list order, so a rule that runs on assignment sees only the columns placed
// before it. Numbers and dates go in as text and are converted by the field.
void setValues(TfwDataComponent &dc, const QList<Value> &values)
{
    for (const Value &v : values) {
        dataset::Field *f = dc.DataSet()->FieldByName(QLatin1String(v.field));
        // Reads the first character, so the text may be empty but not a null pointer. Only a
        // zero-length text becomes NULL; two blanks are assigned as they stand, which the case of
        // the blank ObservacionesRecepcion depends on.
        if (*v.text)
            f->setValue(QString::fromUtf8(v.text));
        else
            f->Clear();
    }
}

// Fixture with one database for the whole suite and fresh rental rows for each test. The documents
// and the tariff start without lines or prices, so that a test can append its own under line
// number 1.
class RentalTablesTest : public test::DataConnectionTest<RentalTablesTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("rental_tables"));
        // Both parameters come back later as presets: TipoIVA=G is the VAT type of a new service,
        // and AlmacenCentral=CEN is the warehouse of a new TdcALProductosRevision record.
        test::writeCompany(*s_db, {.parameters = {QStringLiteral("TipoIVA=G"), QStringLiteral("AlmacenCentral=CEN")}});
    }
    void SetUp() override
    {
        // The base runs first because m_conn is used right after it. The settings are then cleared
        // and loaded again through that connection, so that values cached by an earlier test do
        // not carry over.
        DataConnectionTest::SetUp();
        ClearCompanySettings();
        ReloadCompanySettings(m_conn.get());
        CurrentUserId = 7;
        // The database outlives the single test, so rows left by the one before are removed before
        // the same product, contract, quote and tariff are written again.
        test::clearRental(*s_db);
        test::writeRentalProduct(*s_db, {});
        test::writeRentalContract(*s_db, {.lines = {}});
        test::writeRentalQuote(*s_db, {.number = QStringLiteral("P-1"), .lines = {}});
        test::writeRentalTariff(*s_db, {.prices = {}});
    }
    void TearDown() override
    {
        ClearCompanySettings();
        DataConnectionTest::TearDown();
    }

    // A new line of contract C-1 or quote P-1 for GRUA1, price and quantity
    // 0, ready to post.
    template<class T> T *newLine(const char *number)
    {
        auto *line = create<T>();
        line->OpenAndAppend();
        line->Numero->setAsString(QLatin1String(number));
        // The line number is fixed at 1, and number plus line identify the row. A caller that
        // posts several lines on one document must delete each written row before asking for the
        // next one.
        line->Linea->setAsInteger(1);
        line->Producto->setAsString(QStringLiteral("GRUA1"));
        line->GrupoContable->setAsString(QStringLiteral("GEN"));
        return line;
    }
};

// Each rule of the contract and quote lines with its field and text; the
// first failing rule stops the post, in the order the rules are kept.
TEST_F(RentalTablesTest, LineRulesInTheirOrder)
{
    // One set of values is tried on both kinds of line, with a refusal expected for each, since
    // some rules hold for contract lines only.
    struct Case {
        QList<Value> values;
        const char *contract; // the contract line's refusal; "" accepted
        const char *quote; // the same on a quote line
    };
    const char *const ok = "";
    // A case with two faults fixes the order of the rules: Precio -1 with Cantidad -1 must name
    // the price, and Imdemnizacion -3 with CantidadARealquilar 9 over a quantity of 0 must name
    // the compensation. Quantity 0 is refused only when there is a price, so 0 and 0 pass.
    const Case cases[] = {
        {{{"Precio", "0"}, {"Cantidad", "0"}}, ok, ok},
        {{{"Precio", "5"}, {"Cantidad", "0"}}, "Cantidad: No puede ser 0 (Producto: GRUA1)",
            "Cantidad: No puede ser 0 (Producto: GRUA1)"},
        {{{"Precio", "-1"}, {"Cantidad", "-1"}}, "Precio: No puede ser Negativo (Producto: GRUA1)",
            "Precio: No puede ser Negativo (Producto: GRUA1)"},
        {{{"Cantidad", "-1"}}, "Cantidad: No puede ser Negativo (Producto: GRUA1)",
            "Cantidad: No puede ser Negativo (Producto: GRUA1)"},
        {{{"Cantidad", "2"}, {"CantidadARealquilar", "-1"}, {"Fianza", "-1"}},
            "Cant. a Realquilar: No puede ser Negativo (Producto: GRUA1)",
            "Fianza: No puede ser Negativo (Producto: GRUA1)"},
        {{{"Fianza", "-1"}, {"Minimo", "-1"}}, "Fianza: No puede ser Negativo (Producto: GRUA1)",
            "Fianza: No puede ser Negativo (Producto: GRUA1)"},
        {{{"CantAFacturar", "-1"}, {"Minimo", "-1"}}, "Cant. a Facturar: No puede ser Negativo (Producto: GRUA1)",
            "Cant. a Facturar: No puede ser Negativo (Producto: GRUA1)"},
        {{{"Minimo", "-2"}}, "Und. Mínima Periodo: No puede ser Negativo (Producto: GRUA1)",
            "Und. Mínima Periodo: No puede ser Negativo (Producto: GRUA1)"},
        {{{"Cantidad", "2"}, {"CantidadARealquilar", "2"}}, ok, ok},
        {{{"Cantidad", "2"}, {"CantidadARealquilar", "3"}},
            "Cant. a Realquilar: El valor de este campo no puede ser superior al campo Cantidad (Producto: GRUA1)", ok},
        {{{"Imdemnizacion", "-3"}, {"CantidadARealquilar", "9"}},
            "Imdemnización: No puede ser Negativo (Producto: GRUA1)", ok},
        {{{"Imdemnizacion", "5"}, {"ObservacionesRecepcion", "  "}},
            "Observaciones Recepción: No puede quedarse sin rellenar. (Producto: GRUA1)", ok},
        {{{"Imdemnizacion", "5"}, {"ObservacionesRecepcion", "Golpe"}}, ok, ok},
        {{{"TarifaPeriodo", "1"}, {"PeriodoMinimo", "0"}},
            "Periodo Mínimo: El valor de este campo no puede ser inferior al campo Tarifa Periodo (Producto: GRUA1)",
            "Periodo Mínimo: El valor de este campo no puede ser inferior al campo Tarifa Periodo (Producto: GRUA1)"},
        {{{"TarifaPeriodo", "1"}, {"PeriodoMinimo", "2"}}, ok, ok},
    };
    for (const Case &c : cases) {
        TdcALContratosLin *contract = newLine<TdcALContratosLin>("C-1");
        setValues(*contract, c.values);
        EXPECT_EQ(postRefusal(*contract), QString::fromUtf8(c.contract)) << c.contract;
        if (contract->State() == dataset::DataSetState::Browse && !contract->IsEmpty())
            contract->Delete();
        // The quote gets the same values less the three columns that are tested for contracts
        // only. They are held back by name, because FindField here asks the contract's dataset.
        // For example, Cantidad 2, CantidadARealquilar -1 and Fianza -1 reach the quote as
        // Cantidad 2 and Fianza -1, so it is the deposit that is refused there.
        QList<Value> quoteValues;
        for (const Value &v : c.values)
            if (contract->DataSet()->FindField(QLatin1String(v.field))
                && QLatin1String(v.field) != QLatin1String("CantidadARealquilar")
                && QLatin1String(v.field) != QLatin1String("Imdemnizacion")
                && QLatin1String(v.field) != QLatin1String("ObservacionesRecepcion"))
                quoteValues << v;
        TdcALPresupuestosLin *quote = newLine<TdcALPresupuestosLin>("P-1");
        setValues(*quote, quoteValues);
        EXPECT_EQ(postRefusal(*quote), QString::fromUtf8(c.quote)) << c.quote;
        if (quote->State() == dataset::DataSetState::Browse && !quote->IsEmpty())
            quote->Delete();
    }
}

// The other tables' rules: tariff prices, services of both documents and
// calculated rental periods.
TEST_F(RentalTablesTest, TariffServiceAndPeriodRules)
{
    // Posts one price line of T1 and returns its refusal. An accepted line is deleted again, so
    // each call starts from a tariff without prices.
    const auto tariffLine = [this](const char *period, const char *minimum) {
        auto *line = create<TdcALTarifasLin>();
        line->OpenAndAppend();
        line->Codigo->setAsString(QStringLiteral("T1"));
        setValues(*line, {{"Periodo", period}, {"MinimoPeriodo", minimum}, {"Precio", "12"}});
        const QString refusal = postRefusal(*line);
        if (refusal.isEmpty())
            line->Delete();
        return refusal;
    };
    EXPECT_EQ(tariffLine("1", "0"),
        QStringLiteral("Mínimo Período: El valor de este campo no puede ser inferior al campo Período (Código: T1)"));
    EXPECT_EQ(tariffLine("1", "2"), QString());
    // Equal values pass: the minimum may match the period but not be lower, as 0 under 1 is in the
    // first call.
    EXPECT_EQ(tariffLine("0", "0"), QString());

    struct Case {
        QList<Value> values;
        const char *refusal;
    };
    // As on the document lines, the price is checked before the quantity, and a quantity of 0 is
    // accepted as long as the price is 0 too.
    const Case services[] = {
        {{{"Precio", "-1"}, {"Cantidad", "0"}}, "Precio: No puede ser Negativo (Código Servicio: LIMP)"},
        {{{"Precio", "4"}, {"Cantidad", "0"}}, "Cantidad: No puede ser 0 (Código Servicio: LIMP)"},
        {{{"Precio", "0"}, {"Cantidad", "0"}}, ""},
        {{{"Precio", "4"}, {"Cantidad", "2"}}, ""},
    };
    for (const Case &c : services) {
        auto *contract = create<TdcALContratoServicios>();
        auto *quote = create<TdcALPresupuestosServicios>();
        // The casts give both pointers the shared base type, which a braced list in a range loop
        // needs. The same steps and expected texts then serve contract and quote.
        for (TdcALDocumentoServicios *s :
            {static_cast<TdcALDocumentoServicios *>(contract), static_cast<TdcALDocumentoServicios *>(quote)}) {
            s->OpenAndAppend();
            s->Numero->setAsString(s == contract ? QStringLiteral("C-1") : QStringLiteral("P-1"));
            s->Linea->setAsInteger(1);
            s->Codigo->setAsString(QStringLiteral("LIMP"));
            s->Descripcion->setAsString(QStringLiteral("Limpieza"));
            s->Coste->setAsCurrency(Currency());
            s->GrupoContable->setAsString(QStringLiteral("GEN"));
            // Fecha is filled on the contract's service only; the quote's service must be accepted
            // without it.
            if (s == contract)
                s->Fecha->setAsDateTime(QDateTime(QDate(2026, 3, 2), QTime()));
            setValues(*s, c.values);
            EXPECT_EQ(postRefusal(*s), QString::fromUtf8(c.refusal)) << c.refusal;
            if (s->State() == dataset::DataSetState::Browse && !s->IsEmpty())
                s->Delete();
        }
    }

    // Stricter than lines and services: a calculated period with quantity 0 is refused even when
    // its price is 0.
    const Case periods[] = {
        {{{"Precio", "-1"}, {"Cantidad", "0"}}, "Precio: No puede ser Negativo (Nº Contrato: C-1)"},
        {{{"Precio", "0"}, {"Cantidad", "0"}}, "Cantidad: No puede ser 0 (Nº Contrato: C-1)"},
        {{{"Precio", "10"}, {"Cantidad", "1"}}, ""},
    };
    test::writeRentalContract(*s_db, {.number = QStringLiteral("C-2")});
    for (const Case &c : periods) {
        auto *p = create<TdcALContratosAlquileres>();
        p->OpenAndAppend();
        setValues(*p,
            {{"Numero", "C-1"}, {"Linea", "1"}, {"Fecha", "2026-03-31"}, {"ImporteSeguro", "0"},
                {"ImporteAlquiler", "0"}, {"Importe", "0"}});
        // The case's values follow the common ones, which alone would leave price and quantity
        // without a value.
        setValues(*p, c.values);
        EXPECT_EQ(postRefusal(*p), QString::fromUtf8(c.refusal)) << c.refusal;
    }
}

// A contract's return and a quote's delivery are not before the document's
// date; either may be empty.
TEST_F(RentalTablesTest, HeaderDatesAndTimesOfDay)
{
    struct Case {
        // Chooses the class under test and with it the column that receives the later date:
        // FechaDevolucion on a contract, FechaEntrega on a quote.
        bool contract;
        const char *later; // FechaDevolucion or FechaEntrega; "" none
        const char *refusal;
    };
    // The document's date is 2026-03-02 in every case. The same day passes, the day before is
    // refused, and an empty date is not compared.
    const Case cases[] = {
        {true, "2026-03-02", ""},
        {true, "2026-03-01",
            "Fecha Devolución: El valor de este campo no puede ser inferior al campo Fecha Contrato (Nº Contrato: "
            "C-9)"},
        {true, "", ""},
        {false, "2026-03-01",
            "Fecha Prev. Entrega: El valor de este campo no puede ser inferior al campo Fecha Presupuesto (Nº "
            "Presupuesto: C-9)"},
        {false, "2026-03-05", ""},
    };
    for (const Case &c : cases) {
        // Both branches are cast to the common base, as the conditional operator needs one type
        // for its two results.
        TdcALDocumentoCab *head = c.contract ? static_cast<TdcALDocumentoCab *>(create<TdcALContratosCab>())
                                             : static_cast<TdcALDocumentoCab *>(create<TdcALPresupuestosCab>());
        head->OpenAndAppend();
        setValues(*head,
            {{"Numero", "C-9"}, {"Serie", "1"}, {"Fecha", "2026-03-02"}, {"Centro", "C1"}, {"VenCliente", "100"},
                {"FraCliente", "100"}, {"FormaPago", "CON"}, {"TipoFra", "0"}, {"GrupoContable", "GEN"},
                {"Almacen", "A1"}});
        setValues(*head, {{c.contract ? "FechaDevolucion" : "FechaEntrega", c.later}});
        EXPECT_EQ(postRefusal(*head), QString::fromUtf8(c.refusal)) << c.refusal;
        if (head->State() == dataset::DataSetState::Browse && !head->IsEmpty())
            head->Delete();
    }

    // Hours x 100 + minutes: 2400 and 1260 are no time of day, 0 is.
    auto *head = create<TdcALContratosCab>();
    // The four expectations that follow are presets of a new contract header, read before any
    // value is assigned.
    head->OpenAndAppend();
    EXPECT_EQ(head->Estado->AsInteger(), 0);
    EXPECT_EQ(head->Cotizacion->AsFloat(), 1.0);
    EXPECT_EQ(head->Fianza->AsInteger(), 1);
    EXPECT_EQ(head->MonedaDecimales->AsInteger(), 2);
    // The check runs on assignment, without a post. 930 is stored first on each round, so that the
    // last expectation can show that a refused value leaves the former one in place.
    for (const int wrong : {2400, 1260}) {
        head->Hora->setAsInteger(930);
        try {
            head->Hora->setAsInteger(wrong);
            ADD_FAILURE() << wrong << " accepted";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Valor Incorrecto"));
        }
        EXPECT_EQ(head->Hora->AsInteger(), 930);
    }
    // Midnight and no time must stay distinct: a stored 0 is shown as 00:00, a NULL as an empty
    // text.
    head->Hora->setAsInteger(0);
    EXPECT_EQ(head->Hora->DisplayText(), QStringLiteral("00:00"));
    head->Hora->Clear();
    EXPECT_EQ(head->Hora->DisplayText(), QString());
    head->Cancel();
}

// Meter types: no blanks in the code; a level meter (kind 1) includes and
// blocks nothing. A unit sent to repair has no price yet.
TEST_F(RentalTablesTest, MeterTypeAndRepairRules)
{
    struct Case {
        QList<Value> values;
        const char *refusal;
    };
    // The amount included and the billing step are refused for kind 1 when they hold a value other
    // than 0, while NULL passes. The HORAS case gives kind 0 both figures and is accepted, so the
    // limit depends on the kind.
    const Case meters[] = {
        {{{"Codigo", "HORAS 2"}, {"Tipo", "0"}}, "Codigo: No puede contener espacios (Codigo: HORAS 2)"},
        {{{"Codigo", "GASOIL"}, {"Tipo", "1"}, {"CantIncluida", ""}}, ""},
        {{{"Codigo", "GASOIL"}, {"Tipo", "1"}, {"CantIncluida", "0.5"}},
            "Cant. Incluida: El valor debe ser 0 (Codigo: GASOIL)"},
        {{{"Codigo", "GASOIL"}, {"Tipo", "1"}, {"FrarPorTramosDe", "10"}},
            "Frar. por Tramos de: El valor debe ser 0 (Codigo: GASOIL)"},
        {{{"Codigo", "HORAS"}, {"Tipo", "0"}, {"CantIncluida", "8"}, {"FrarPorTramosDe", "10"}}, ""},
    };
    for (const Case &c : meters) {
        auto *m = create<TdcALContadores>();
        m->OpenAndAppend();
        setValues(*m, c.values);
        EXPECT_EQ(postRefusal(*m), QString::fromUtf8(c.refusal)) << c.refusal;
        // Removes an accepted type, so that the GASOIL row of one case does not stand in the way
        // of the later cases with the same code.
        if (m->State() == dataset::DataSetState::Browse && !m->IsEmpty())
            m->Delete();
    }

    // PrecioNeto and Importe are checked separately, each with its own text. With Tipo 0 the same
    // amount of 30 is accepted in both.
    const Case repairs[] = {
        {{{"Tipo", "1"}, {"PrecioNeto", "30"}}, "Precio Neto: El valor debe ser 0 (Producto: GRUA1)"},
        {{{"Tipo", "1"}, {"Importe", "30"}}, "Importe: El valor debe ser 0 (Producto: GRUA1)"},
        {{{"Tipo", "1"}}, ""},
        {{{"Tipo", "0"}, {"PrecioNeto", "30"}, {"Importe", "30"}}, ""},
    };
    for (const Case &c : repairs) {
        auto *r = create<TdcALProductosReparacion>();
        r->OpenAndAppend();
        // The origin is preset by the component on append, before the test assigns any column.
        EXPECT_EQ(r->Origen->AsInteger(), roReparacion);
        setValues(*r, {{"Producto", "GRUA1"}, {"Almacen", "A1"}, {"Fecha", "2026-03-02"}, {"Cantidad", "1"}});
        setValues(*r, c.values);
        EXPECT_EQ(postRefusal(*r), QString::fromUtf8(c.refusal)) << c.refusal;
    }
}

// The presets of the five record kinds; the ledger's number is the
// server's, read back after the insert.
TEST_F(RentalTablesTest, RecordKindsPresetAndNumbersComeBack)
{
    struct Case {
        TdcALMovimientos *movement;
        int origin;
        // A kind of -1 is only a mark within this table: it stands for NULL, as 0 is a real kind
        // and could not express that nothing was preset.
        int kind; // -1: none preset
        const char *warehouse;
        const char *name;
        const char *originLabel;
    };
    // The components are created within the table itself, one of each class, and the loop handles
    // them through their base TdcALMovimientos.
    const Case cases[] = {
        {create<TdcALProductosCompra>(), 0, 0, "", "", "Código Proveedor"},
        {create<TdcALProductosVenta>(), 1, 1, "", "", "Código Cliente"},
        {create<TdcALProductosReparacion>(), 3, -1, "", "", "Código Proveedor"},
        {create<TdcALProductosRevision>(), 6, -1, "CEN", "", "Código Proveedor"},
        {create<TdcALProductosBaja>(), 5, 1, "", "BAJA", "Código Origen"},
    };
    QList<qint64> numbers;
    for (const Case &c : cases) {
        TdcALMovimientos *m = c.movement;
        m->OpenAndAppend();
        EXPECT_EQ(m->Origen->AsInteger(), c.origin);
        EXPECT_EQ(m->Tipo->IsNull() ? -1 : m->Tipo->AsInteger(), c.kind) << c.origin;
        EXPECT_EQ(m->Almacen->AsString(), QLatin1String(c.warehouse));
        EXPECT_EQ(m->NombreOrigen->AsString(), QLatin1String(c.name));
        EXPECT_EQ(m->CodigoOrigen->DisplayLabel(), QString::fromUtf8(c.originLabel));
        EXPECT_EQ(m->PrecioNeto->AsCurrency(), Currency());
        EXPECT_FALSE(m->FechaAlta->IsNull());
        setValues(*m, {{"Producto", "GRUA1"}, {"Almacen", "A1"}, {"Fecha", "2026-03-02"}, {"Cantidad", "1"}});
        // Only the repair and the revision arrive here without a kind. The revision (origin 6)
        // gets 2, the repair 0; a preset kind is left as it is.
        if (m->Tipo->IsNull())
            m->Tipo->setAsInteger(c.origin == 6 ? 2 : 0);
        EXPECT_EQ(postRefusal(*m), QString());
        // Numero is not assigned anywhere in this test, so a value after the post can only have
        // been read back from the server. It is collected as a 64-bit integer.
        EXPECT_FALSE(m->Numero->IsNull());
        numbers << m->Numero->AsLargeInt();
    }
    // Starts at 1 to compare each number with the one before it. Strictly greater rules out
    // duplicates across the five classes, which therefore draw on one ascending sequence.
    for (int i = 1; i < numbers.size(); ++i)
        EXPECT_GT(numbers[i], numbers[i - 1]);
}

// Before a product or service goes on a line: blocked stops first with its
// text; withdrawn asks (No preselected); a warning of blanks asks nothing;
// a warning offers cancel, continue and the card.
TEST_F(RentalTablesTest, CheckUsableInItsOrder)
{
    struct Case {
        int status;
        int blocked;
        const char *warning;
        // For the withdrawn question 1 continues and 0 aborts. For the warning the answer is a
        // position in Options: 0 is the cancel button, 1 the continue button.
        QList<int> answers; // given in turn to the questions put
        const char *outcome; // "stop: <text>", "abort" or "go"
        int questions;
    };
    // The blocked case has answers ready but expects no question, which proves that the stop comes
    // first. With status 1 and a warning both questions are put, and a 0 to the second still
    // aborts after a 1 to the first.
    const Case cases[] = {
        {1, 1, "Cuidado", {1, 1},
            "stop: Producto Bloqueado: Grua telescopica\r\n\r\nSi desea realizar operaciones con este Producto debera "
            "cambiar el estado en su ficha.",
            0},
        {1, 0, "", {0}, "abort", 1},
        {1, 0, "", {1}, "go", 1},
        {0, 0, "   ", {}, "go", 0},
        {0, 0, "Revisar frenos", {0}, "abort", 1},
        {0, 0, "Revisar frenos", {1}, "go", 1},
        {1, 0, "Revisar frenos", {1, 1}, "go", 2},
        {1, 0, "Revisar frenos", {1, 0}, "abort", 2},
    };
    for (const Case &c : cases) {
        auto *p = create<TdcALProductos>();
        p->OpenAndAppend();
        setValues(*p, {{"Codigo", "X"}, {"Descripcion", "Grua telescopica"}, {"MensajeAviso", c.warning}});
        p->Estatus->setAsInteger(c.status);
        p->Bloqueado->setAsInteger(c.blocked);
        QList<TfwRuleNote> asked;
        QList<int> answers = c.answers;
        // Stands in for the dialog and records each note. It refers to lists that live for one
        // round of the loop, so CheckUsable must be called within that round. Once the answers run
        // out it returns 0, which aborts, so an unexpected question shows up in the outcome as
        // well as in the count.
        p->Ask = [&asked, &answers](const TfwRuleNote &note) {
            asked << note;
            return answers.isEmpty() ? 0 : answers.takeFirst();
        };
        QString outcome = QStringLiteral("go");
        // The outcome stays at go unless an exception changes it. A stop carries a text for the
        // user, whereas an abort follows from the user's own answer and has no text to compare.
        try {
            p->CheckUsable();
        } catch (const EStop &e) {
            outcome = QStringLiteral("stop: ") + e.message();
        } catch (const EAbort &) {
            outcome = QStringLiteral("abort");
        }
        EXPECT_EQ(outcome, QString::fromUtf8(c.outcome));
        EXPECT_EQ(asked.size(), c.questions) << c.outcome;
        if (c.status == 1 && !asked.isEmpty()) {
            EXPECT_EQ(asked.first().Text, QStringLiteral("Este producto esta de Baja.\r\n\r\n¿Desea Continuar?"));
            EXPECT_EQ(asked.first().DefaultAnswer, 2);
            EXPECT_EQ(asked.first().Caption, QStringLiteral("Grua telescopica"));
        }
        // The warning is the last question put: the second one for a withdrawn product, the only
        // one otherwise. This is why last() is used here and first() for the withdrawn text.
        if (QLatin1String(c.warning) == QLatin1String("Revisar frenos") && !asked.isEmpty()) {
            EXPECT_EQ(asked.last().Text, QStringLiteral("Revisar frenos"));
            EXPECT_EQ(asked.last().Options,
                (QStringList {
                    QStringLiteral("&Cancelar"), QStringLiteral("&Continuar"), QStringLiteral("&Ver Ficha")}));
            EXPECT_EQ(asked.last().DefaultAnswer, 0);
            EXPECT_EQ(asked.last().Caption, QStringLiteral("Aviso para Grua telescopica"));
        }
        // The product is never posted, so the code X can be used again in each round.
        p->Cancel();
    }
    // The service follows the same steps.
    auto *s = create<TdcALServicios>();
    s->OpenAndAppend();
    // The VAT type is the company parameter written by SetUpTestSuite.
    EXPECT_EQ(s->TipoIVA->AsString(), QStringLiteral("G"));
    s->Descripcion->setAsString(QStringLiteral("Transporte"));
    s->Bloqueado->setAsInteger(1);
    EXPECT_THROW(s->CheckUsable(), EStop);
    EXPECT_EQ(s->MessageBarText(), QStringLiteral("BLOQUEADO "));
    s->Cancel();
}

// The meters' figures: next revision and what is left, in days for a
// revision calendar; no interval, no figures; the reading texts.
TEST_F(RentalTablesTest, MeterFiguresAndReadings)
{
    const QDate today = QDate::currentDate();
    // Dates are counted in days from 1899-12-30, which is day 0; 45000 is 2023-03-15. Calendar
    // revisions can thus share the numeric columns of the other meters.
    const double day = RentalDayNumber(today);
    struct Case {
        int kind;
        std::optional<double> reading, every, last;
        std::optional<double> next, left;
    };
    // Next is last plus interval; left is next minus the reading, or minus today's number for kind
    // 2. So 1000 + 250 = 1250 and 1250 - 1200 = 50. A missing last revision counts as 0: 0 + 10 =
    // 10 and 10 - 40 = -30. Negative means overdue. An interval of 0 or none gives two empty
    // figures, not zeros.
    const Case cases[] = {
        {2, {}, 30, 45000, 45030, 45030 - day},
        {2, {}, 20, day - 30, day - 10, -10},
        {0, 1200, 250, 1000, 1250, 50},
        {1, 40, 10, {}, 10, -30},
        {0, 1200, 0, 1000, {}, {}},
        {0, 1200, {}, 1000, {}, {}},
    };
    for (const Case &c : cases) {
        const TRentalMeterFigures f = RentalMeterFigures(c.kind, c.reading, c.every, c.last, today);
        EXPECT_EQ(f.ProximaRevision, c.next);
        EXPECT_EQ(f.FaltaParaRevision, c.left);
    }
    EXPECT_EQ(RentalDayNumber(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(RentalDateOfDayNumber(45000), QDate(2023, 3, 15));

    // The last revision was 30 days ago with an interval of 20, so this meter is 10 days overdue
    // whenever the test runs.
    test::writeRentalMeter(*s_db,
        {.meter = QStringLiteral("REV"), .kind = 2, .every = QStringLiteral("20"), .last = QString::number(day - 30)});
    test::writeRentalMeter(*s_db,
        {.meter = QStringLiteral("HORAS"),
            .kind = 0,
            .reading = QStringLiteral("1200.5"),
            .every = QStringLiteral("250"),
            .last = QStringLiteral("1000")});
    auto *m = create<TdcALProductosContadores>();
    ASSERT_TRUE(m->SelectByPK(QVariantList {QStringLiteral("GRUA1"), QStringLiteral("REV")}));
    EXPECT_EQ(m->CALFaltaParaRevision->AsFloat(), -10);
    EXPECT_TRUE(m->RevisionDue());
    // The column holds a day number; for kind 2 it is shown as a date.
    EXPECT_EQ(m->UltimaRevision->DisplayText(), today.addDays(-30).toString(QStringLiteral("dd-MM-yyyy")));
    m->Edit();
    // Typed text is translated for a calendar meter: 0 empties the date and H enters today's. The
    // edit is then cancelled, so the stored row keeps its value.
    m->UltimaRevision->setText(QStringLiteral("0"));
    EXPECT_TRUE(m->UltimaRevision->IsNull());
    m->UltimaRevision->setText(QStringLiteral("H"));
    EXPECT_EQ(m->UltimaRevision->AsFloat(), day);
    m->Cancel();
    ASSERT_TRUE(m->SelectByPK(QVariantList {QStringLiteral("GRUA1"), QStringLiteral("HORAS")}));
    EXPECT_FALSE(m->RevisionDue());
    // The same column on a kind 0 meter is a plain number with a thousands separator. What is left
    // is 1000 + 250 - 1200.5 = 49.5, still positive, hence not due.
    EXPECT_EQ(m->UltimaRevision->DisplayText(), QStringLiteral("1.000"));
    EXPECT_EQ(m->CALFaltaParaRevision->AsFloat(), 49.5);
}

// Rent and insurance of a calculated period with the line's discounts, in
// the header's decimals; the insurance price per unit.
TEST_F(RentalTablesTest, PeriodAmounts)
{
    const auto c = [](const char *text) { return Currency::parse(QLatin1String(text)); };
    // The discounts apply one after the other, not as a sum: 3 x 12 = 36, less 10 % is 32.4, less
    // 5 % is 30.78, whereas 15 % at once would give 30.60. Insurance is 10 % of the price on 2
    // units, 2.4, which becomes 2.052 and is rounded to 2.05. The total adds the two rounded
    // amounts.
    const TRentalPeriodAmounts a = RentalPeriodAmounts(2, c("12"), c("3"), c("2"), c("10"), {c("10"), c("0"), c("5")});
    EXPECT_EQ(a.ImporteAlquiler, c("30.78")); // 36 - 10 % - 5 %
    EXPECT_EQ(a.ImporteSeguro, c("2.05")); // 2.4 - 10 % - 5 %
    EXPECT_EQ(a.ImporteCalculado, c("32.83"));
    // A percentage of 0 gives no insurance even though 5 units are insured.
    const TRentalPeriodAmounts noInsurance = RentalPeriodAmounts(2, c("12"), c("3"), c("5"), c("0"), {});
    EXPECT_EQ(noInsurance.ImporteSeguro, Currency());
    // The unit price keeps its third decimal; 3 % of 12.5 is not rounded to the currency's two.
    EXPECT_EQ(RentalInsurancePrice(c("12.5"), c("3")), c("0.375"));

    auto *p = create<TdcALContratosAlquileres>();
    p->OpenAndAppend();
    p->ImporteSeguro->setAsCurrency(c("6"));
    // An amount without an insured quantity must yield 0, not a division by zero. With 4 units it
    // is 6 / 4 = 1.5.
    EXPECT_EQ(p->PrecioSeguroUnidad(), Currency());
    p->CantidadSeguro->setAsCurrency(c("4"));
    EXPECT_EQ(p->PrecioSeguroUnidad(), c("1.5"));
    p->Cancel();
}

// A service's amount and a period's amounts in the header's decimals; no
// header, nothing changes.
TEST_F(RentalTablesTest, AmountsFromTheHeader)
{
    const auto c = [](const char *text) { return Currency::parse(QLatin1String(text)); };
    auto *head = create<TdcALContratosCab>();
    head->OpenAndAppend();
    head->MonedaDecimales->setAsInteger(0);
    auto *service = create<TdcALContratoServicios>();
    service->OpenAndAppend();
    service->Precio->setAsCurrency(c("10.4"));
    // The amount is taken from the quantity to invoice; Cantidad is not set on this row.
    service->CantidadAFacturar->setAsFloat(3);
    service->Dto1->setAsFloat(10);
    service->CalcImporte(nullptr);
    EXPECT_EQ(service->Importe->AsCurrency(), Currency());
    service->CalcImporte(head);
    EXPECT_EQ(service->Importe->AsCurrency(), c("28")); // 31.2 - 10 % = 28.08
    auto *period = create<TdcALContratosAlquileres>();
    period->OpenAndAppend();
    period->Precio->setAsCurrency(c("12"));
    period->Cantidad->setAsCurrency(c("3"));
    period->CantidadSeguro->setAsCurrency(c("3"));
    period->PorcSeguro->setAsCurrency(c("0"));
    period->DtoCliente->setAsCurrency(c("50"));
    // The header now has two decimals in place of none. The period's rent is 12 x 3 = 36, half of
    // it 18, and its insurance is 0 because the percentage is 0.
    head->MonedaDecimales->setAsInteger(2);
    period->CalcImportes(head);
    EXPECT_EQ(period->ImporteAlquiler->AsCurrency(), c("18"));
    EXPECT_EQ(period->ImporteSeguro->AsCurrency(), Currency());
    EXPECT_EQ(period->ImporteCalculado->AsCurrency(), c("18"));
    service->Cancel();
    period->Cancel();
    head->Cancel();
}

// The masters move in the order of their code within the company.
TEST_F(RentalTablesTest, MastersMoveInCodeOrder)
{
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("AND1")});
    test::writeRentalProduct(*s_db, {.code = QStringLiteral("ZZ9")});
    // Sorts between GRUA1 and ZZ9 but belongs to company 2, so the walk below would show it if the
    // company were not respected.
    test::writeRentalProduct(*s_db, {.company = 2, .code = QStringLiteral("MM5")});
    auto *p = create<TdcALProductos>();
    // The argument selects the move: 0 first, 1 previous, 2 next, 3 last.
    ASSERT_TRUE(p->Navigate(0));
    QStringList seen {p->Codigo->AsString()};
    while (p->Navigate(2))
        seen << p->Codigo->AsString();
    EXPECT_EQ(seen, (QStringList {"AND1", "GRUA1", "ZZ9"}));
    // The loop ended on a move that failed. That must leave the record on ZZ9, or the step back
    // would not arrive at GRUA1.
    ASSERT_TRUE(p->Navigate(1));
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("GRUA1"));
    ASSERT_TRUE(p->Navigate(3));
    EXPECT_EQ(p->Codigo->AsString(), QStringLiteral("ZZ9"));
}

// Uses plain TEST without the fixture, as these texts need no database.
TEST(RentalPeriodTextsTest, SingularAndPlural)
{
    EXPECT_EQ(RentalPeriodTexts(),
        (QStringList {QStringLiteral("Día"), QStringLiteral("Semana"), QStringLiteral("Mes"),
            QStringLiteral("Bimestre"), QStringLiteral("Trimestre"), QStringLiteral("Cuatrimestre"),
            QStringLiteral("Semestre"), QStringLiteral("Año")}));
    EXPECT_EQ(RentalPeriodPluralText(rpDia), QStringLiteral("Días"));
    EXPECT_EQ(RentalPeriodPluralText(rpMes), QStringLiteral("Meses"));
    EXPECT_EQ(RentalPeriodPluralText(rpAnyo), QStringLiteral("Años"));
    // The eight texts have positions 0 to 7; 8 is the first one beyond them and gives an empty
    // text.
    EXPECT_EQ(RentalPeriodText(8), QString());
}

} // namespace
} // namespace talvo::rental
