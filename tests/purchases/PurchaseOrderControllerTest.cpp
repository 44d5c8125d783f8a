// The purchase quote and order controller without a screen: header
// defaults, numbering and navigation, the supplier change, history and
// printed documents, the line quantity, price and VAT rules, the checks
// before a line is written, line entry and the running total.
#include <QMap>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/ProductWindowKeys.h"
#include "purchases/dmDocumentosCompras.h"
#include "sales/SalesDocumentComponents.h"
#include "purchases/kvDocumentosCompras.h"
#include "shell/core/CompanyParameters.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"

namespace talvo::purchases {
namespace {

using testsupport::QueryRows;

// Card double for the quote and order controller. The test sets focused and userValues as inputs;
// the other members only collect calls, in call order, and nothing resets them, so a test that
// loops over cases has to clear what it compares per case.
class FakePurchaseCard final : public documents::IdcDocumentCard {
public:
    void ShowMessageBar(const QString &text) override { messageBar << text; }
    void ShowInformation(const QString &text) override { informations << text; }
    void SavePendingEdits() override { ++pendingSaves; }
    void RefreshData() override { ++refreshes; }
    // The null check comes first because focused starts as null, and a null field would otherwise
    // count as having the focus.
    bool HasFocus(const dataset::Field *field) const override { return field && field == focused; }
    void FocusField(dataset::Field *field) override { focusRequests << field; }
    void SelectFirstLineColumn(bool focus) override { firstColumn << focus; }
    void SelectNextLineColumn() override { ++nextColumn; }
    void ShowStatus(const QString &text) override { statusTexts << text; }
    QString HeaderDeleteText(int lines) override { return QStringLiteral("borrar %1").arg(lines); }
    QString ReadUserString(const QString &name, const QString &defaultValue) override
    {
        // The default is returned only for a name missing from the map, not for one stored as
        // empty.
        return userValues.value(name, defaultValue);
    }
    void WriteUserString(const QString &name, const QString &value) override { userValues[name] = value; }

    QStringList messageBar;
    QStringList informations;
    int pendingSaves = 0;
    int refreshes = 0;
    const dataset::Field *focused = nullptr;
    QList<const dataset::Field *> focusRequests;
    // Keeps the focus flag of each call, so the length of the list is also the number of calls.
    QList<bool> firstColumn;
    int nextColumn = 0;
    QStringList statusTexts;
    QMap<QString, QString> userValues;
};

// A line of a stored document: number, product (empty: none), quantity,
// price and VAT type.
struct FxLine {
    // The one member without a default: {10000} alone describes a line with one P001 at price 10
    // and VAT type GENERAL.
    int linea;
    QString producto = QStringLiteral("P001");
    QString cantidad = QStringLiteral("1");
    QString precio = QStringLiteral("10");
    QString tipoIVA = QStringLiteral("GENERAL");
};

// Each test runs the real controller against the suite database, with the card and the scripted
// messages in place of the user. GoogleTest builds a new fixture object per test, so both start
// empty, while the tables keep their rows until SetUp clears them. An answer must be queued before
// the step that asks, because the question comes up inside a field assignment, an Edit or a Post.
class PurchaseOrderControllerTest : public test::DataConnectionTest<PurchaseOrderControllerTest> {
protected:
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("purchase_order_controller")); }
    void SetUp() override
    {
        test::DataConnectionTest<PurchaseOrderControllerTest>::SetUp();
        // TypedPriceUpdatesTheTariff depends on ComprasActualizarTarifasProveedores being on here;
        // it comes from the published company settings, not from environment().
        PublishCompanySettings([](TkvRegistroEmpresa &record) {
            record.Decimales = 2;
            record.ComprasActualizarTarifasProveedores = true;
            record.EANPesoDigitosPrefijo = QStringLiteral("21");
        });
        SetFieldConfirmation({});
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("Contadores"),
            QStringLiteral("ProductosProveedores"), QStringLiteral("ProductosUnidadesMed"), QStringLiteral("Centros"),
            QStringLiteral("Monedas"), QStringLiteral("MonedasCotizaciones")});
        writeWarehouse(*s_db, {});
        writeWarehouse(*s_db, {.code = QStringLiteral("Tienda"), .name = QStringLiteral("Tienda")});
        writeSupplier(*s_db, {.code = 7, .name = QStringLiteral("Suministros Norte")});
        writeSupplier(*s_db, {.code = 8, .name = QStringLiteral("Importaciones Sur")});
        // Supplier 8 differs from supplier 7 in discount, regime and series, so a change of
        // supplier shows in each of the three. CENTRAL has neither warehouse nor series of its
        // own, which makes a new document fall back on warehouse Central and series 1.
        s_db->exec(QStringLiteral("UPDATE Proveedores SET Dto = 5, RegimenIVA = 4, Serie = 6 WHERE Codigo = 8;"
                                  " INSERT INTO Centros (Empresa, Codigo, Almacen, Serie) VALUES (1, 'TIENDA',"
                                  " 'Tienda', 3), (1, 'CENTRAL', NULL, NULL)"));
        // Only GENERAL gets a surcharge rate here, the 5.2 that the regime 1 case expects on its
        // lines.
        writeVatTypes(*s_db,
            {{.name = QStringLiteral("GENERAL"), .iva = QStringLiteral("21"), .re = QStringLiteral("5.2")},
                {.name = QStringLiteral("SUPER"), .iva = QStringLiteral("4")}});
        writeProduct(*s_db, {.code = QStringLiteral("P001"), .name = QStringLiteral("Tornillo")});
        writeProduct(*s_db, {.code = QStringLiteral("P-CAJA"), .name = QStringLiteral("Tuerca")});
        // Its code is the five digits that the weight barcode test carries after the prefix 21.
        writeProduct(*s_db, {.code = QStringLiteral("12345"), .name = QStringLiteral("Queso al peso")});
        // P001 has the special VAT type SUPER for the regime 3 case. P-CAJA is bought in CAJA, 12
        // units with no package size, and can also be handled in PACK, 6 units with a package size
        // of 6; the quantity tests turn on that difference.
        s_db->exec(QStringLiteral("UPDATE Productos SET TipoIVAEspecial = 'SUPER' WHERE Codigo = 'P001';"
                                  " UPDATE Productos SET UnidadMedidaCompra = 'CAJA' WHERE Codigo = 'P-CAJA';"
                                  " INSERT INTO ProductosUnidadesMed (Empresa, Producto, UnidadMedida, Cantidad,"
                                  " CantPorEnvase) VALUES (1, 'P-CAJA', 'CAJA', 12, 0), (1, 'P-CAJA', 'PACK', 6, 6)"));
    }
    void TearDown() override
    {
        // PostingQuestions and TypedTaxIdIsNormalisedOrConfirmed install callbacks that hold a
        // reference to a local list. Taking the callback out here prevents a later question from
        // writing to a list that no longer exists.
        SetFieldConfirmation({});
        test::DataConnectionTest<PurchaseOrderControllerTest>::TearDown();
    }

    // The last fields describe a weight barcode: prefix 21, then 5 digits of product code, then 5
    // digits of weight of which 3 are decimals. The digits 01250 therefore read as 1.250.
    static TPurchaseDocumentEnvironment environment()
    {
        return {.Company = 1,
            .PermisoCambioCentro = true,
            .AlmacenCentral = QStringLiteral("Central"),
            .GrupoContableNego = QStringLiteral("NAC"),
            .GrupoContableProd = QStringLiteral("MERC"),
            .TipoIVA = QStringLiteral("GENERAL"),
            .EANPesoDigitosPrefijo = QStringLiteral("21"),
            .EANPesoCodigoLong = 5,
            .EANPesoPesoLong = 5,
            .EANPesoPesoPosDecimales = 3};
    }

    // Builds a controller that is wired but not yet opened. The document kind has to be set before
    // the header is opened or appended to, since numbering and defaults depend on it. The object
    // is handed to m_owner, so a test may leave it undeleted; several loops delete theirs early to
    // start each case afresh.
    TpcEdicionDocumentosCompras *controller(
        int kind = pdkOrder, const TPurchaseDocumentEnvironment &env = environment())
    {
        auto *c = new TpcEdicionDocumentosCompras(m_owner.get(), env, m_conn.get());
        c->Header->SetTipoDoc(kind);
        c->Card = &card;
        c->Ask = WindowAsk();
        return c;
    }

    // A stored document of supplier 7 with its lines (state `estado`).
    static void writeDocument(const QString &numero, const QList<FxLine> &lines, int estado = 0, int kind = pdkOrder)
    {
        // Written with plain SQL, past the controller's rules, so a test can start from any state,
        // including printed (1) and history (2). The header always belongs to supplier 7, with
        // series 1, regime 0 and no discount.
        s_db->exec(QStringLiteral("INSERT INTO DocumentosComprasCab (Empresa, TipoDoc, Numero, Serie, Fecha, Estado,"
                                  " Conforme, ComProveedor, FrarProveedor, ComNombre, Almacen, Centro, FormaPago,"
                                  " GrupoContable, Cotizacion, MonedaDecimales, RegimenIVA, DtoProveedor) VALUES (1,"
                                  " %1, '%2', 1, '2026-05-04', %3, 1, 7, 7, 'Suministros Norte', 'Central', 'Central',"
                                  " 'CONTADO', 'NAC', 1, 2, 0, 0)")
                       .arg(kind)
                       .arg(numero)
                       .arg(estado));
        // The quantity goes into the ordered, received and to-invoice columns alike, and the
        // amount is quantity times price: 2 at 5 gives 10. The rate is 21 whatever VAT type is
        // given, and an empty product or VAT type is stored as NULL, which is how a text line is
        // made.
        for (const FxLine &l : lines)
            s_db->exec(QStringLiteral("INSERT INTO DocumentosComprasLin (Empresa, TipoDoc, Numero, Linea, Producto,"
                                      " Almacen, TipoIVA, IVA, GrupoContable, Unidades, Cantidad, UnidadesRecibidas,"
                                      " CantRecibida, CantAFacturar, PrecioCompra, Importe, DtoProveedor,"
                                      " TotCantRecibida) VALUES (1, %1, '%2', %3, %4, 'Central', %5, 21, 'MERC', %6,"
                                      " %6, %6, %6, %6, %7, %6 * %7, 0, 0)")
                           .arg(kind)
                           .arg(numero)
                           .arg(l.linea)
                           .arg(l.producto.isEmpty() ? QStringLiteral("NULL")
                                                     : QStringLiteral("'") + l.producto + QStringLiteral("'"),
                               l.tipoIVA.isEmpty() ? QStringLiteral("NULL")
                                                   : QStringLiteral("'") + l.tipoIVA + QStringLiteral("'"),
                               l.cantidad, l.precio));
    }

    // The kind must be the one the document was written with, since kind and number together form
    // the key.
    TpcEdicionDocumentosCompras *open(const QString &numero, int kind = pdkOrder)
    {
        TpcEdicionDocumentosCompras *c = controller(kind);
        c->OpenDocument(QVariantList {kind, numero});
        return c;
    }

    // A new line of P001 on the stored order "O-1" (no lines yet).
    TpcEdicionDocumentosCompras *newLine(const QString &producto = QStringLiteral("P001"))
    {
        // Writes O-1 anew at each call, so a test that calls this more than once clears the
        // documents in between. The returned line is still being inserted: it is not in the table
        // until Post, and assigning the product has already run the product's rules. An empty
        // argument leaves the line without a product.
        writeDocument(QStringLiteral("O-1"), {});
        TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
        c->Lines->Append();
        if (!producto.isEmpty())
            c->Lines->Producto->setAsString(producto);
        return c;
    }

    // One string per row, with the columns joined by a bar.
    static QStringList rows(const QString &sql) { return QueryRows(s_db->connection(), sql); }

    // The text of the refusal of `step`, empty when it went through.
    static QString refusal(const std::function<void()> &step)
    {
        // Tells a silent refusal, reported as <abort>, from one that carries a message, whose text
        // is returned. Any other exception passes through and fails the test, so it cannot be
        // taken for a refusal.
        try {
            step();
        } catch (const dataset::Abort &) {
            return QStringLiteral("<abort>");
        } catch (const MessageError &e) {
            return e.message();
        }
        return {};
    }

    // Holds the queued answers and the log of what was asked. The log grows through the whole
    // test, which is why later checks index into it or clear it first.
    TfwScriptedMessages messages;
    FakePurchaseCard card;
};

// ---- header

TEST_F(PurchaseOrderControllerTest, NewDocumentDefaultsAndCounter)
{
    // The counter is written as Codigo|Serie, the form in which rows() returns it.
    struct Case {
        int kind;
        const char *centre;
        int serie;
        const char *almacen;
        const char *counter;
    };
    // TIENDA supplies its own series 3 and warehouse. CENTRAL has NULL in both, so the order gets
    // series 1 and the environment's Central. Quotes count under code 3 and orders under code 4.
    const Case cases[] = {{pdkQuote, "TIENDA", 3, "Tienda", "3|3"}, {pdkOrder, "CENTRAL", 1, "Central", "4|1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // The counters go as well, so the single row found later is the one this kind of document
        // created.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("Contadores")});
        TPurchaseDocumentEnvironment env = environment();
        env.CentroUsuario = QString::fromLatin1(c.centre);
        TpcEdicionDocumentosCompras *ctl = controller(c.kind, env);
        ctl->Header->OpenAndAppend();
        EXPECT_EQ(ctl->Header->TipoDoc->AsInteger(), c.kind);
        EXPECT_EQ(ctl->Header->Serie->AsInteger(), c.serie);
        EXPECT_EQ(ctl->Header->Almacen->AsString(), QString::fromLatin1(c.almacen));
        EXPECT_EQ(ctl->Header->GrupoContable->AsString(), QStringLiteral("NAC"));
        ctl->Header->ComProveedor->setAsInteger(7);
        ctl->Header->Post();
        EXPECT_FALSE(ctl->Header->Numero->AsString().isEmpty());
        // No number was typed, so a counter row for the expected code and series shows that the
        // number was drawn for this document.
        EXPECT_EQ(
            rows(QStringLiteral("SELECT Codigo, Serie FROM Contadores")), QStringList {QString::fromLatin1(c.counter)});
        // The header in memory and the stored row must carry the same number, otherwise the next
        // edit would not find its row.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM DocumentosComprasCab")),
            QStringList {ctl->Header->Numero->AsString()});
    }
}

TEST_F(PurchaseOrderControllerTest, SeriesRefusals)
{
    writeDocument(QStringLiteral("O-1"), {});
    TpcEdicionDocumentosCompras *stored = open(QStringLiteral("O-1"));
    stored->Header->Edit();
    // Once the document is stored its series is fixed, even though O-1 has no lines yet.
    EXPECT_EQ(refusal([&] { stored->Header->Serie->setAsInteger(2); }),
        QStringLiteral(
            "No es posible cambiar el Número de un Documento,  cuando ha sido guardado o se han introducido líneas."));
    stored->Header->Cancel();

    TpcEdicionDocumentosCompras *fresh = controller();
    fresh->Header->OpenAndAppend();
    // NUEVO-1 belongs to no stored document, so it stays as a typed number instead of opening one.
    fresh->Header->Numero->setAsString(QStringLiteral("NUEVO-1"));
    EXPECT_EQ(refusal([&] { fresh->Header->Serie->setAsInteger(2); }),
        QStringLiteral("No es posible cambiar la Serie si ya ha asignado un número al documento. "));
    // The refused assignment leaves the old value in place.
    EXPECT_EQ(fresh->Header->Serie->AsInteger(), 1);
    // Serie 0 is refused when the number is drawn.
    fresh->Header->Numero->Clear();
    // With the number gone the series may change again, and 0 is accepted at this point; the
    // refusal waits for Post.
    fresh->Header->Serie->setAsInteger(0);
    EXPECT_TRUE(refusal([&] { fresh->Header->Post(); }).contains(QStringLiteral("No puede quedarse sin rellenar.")));
}

TEST_F(PurchaseOrderControllerTest, TypedNumberOpensThatDocument)
{
    writeDocument(QStringLiteral("O-1"), {{10000}});
    writeDocument(QStringLiteral("O-2"), {{10000}, {20000}});
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    c->Header->Edit();
    // In a stored document a typed number means navigation, not renaming: the header moves to O-2
    // and O-1 keeps its number.
    c->Header->Numero->setAsString(QStringLiteral("O-2"));
    EXPECT_EQ(c->Header->Numero->AsString(), QStringLiteral("O-2"));
    // O-1 has one line and O-2 has two, so a count of 2 shows that the lines moved along with the
    // header.
    EXPECT_EQ(c->Lines->DataSet()->RecordCount(), 2);

    c->Header->Edit();
    c->Header->Numero->setAsString(QStringLiteral("O-9"));
    // A number nobody has gives a message instead of an exception, and the controller falls back
    // to O-2 with the edit ended.
    EXPECT_EQ(messages.texts(), QStringList {QStringLiteral("Numero Inexistente: O-9")});
    EXPECT_EQ(c->Header->Numero->AsString(), QStringLiteral("O-2"));
    EXPECT_EQ(c->Header->State(), dataset::DataSetState::Browse);

    // On a new header an existing number opens that document.
    c->Header->Append();
    // The header that was being appended is dropped without being stored, which is why the state
    // is Browse and not Insert.
    c->Header->Numero->setAsString(QStringLiteral("O-1"));
    EXPECT_EQ(c->Header->State(), dataset::DataSetState::Browse);
    EXPECT_EQ(c->Header->Numero->AsString(), QStringLiteral("O-1"));
}

// A stored order with lines changes supplier: asked, copied, posted, and
// the lines take the new regime's VAT type and the supplier's discount at
// their old prices.
TEST_F(PurchaseOrderControllerTest, SupplierChangeReachesTheLines)
{
    // One product line and one text line, at prices 7 and 3, so the checks can show that neither
    // price is recalculated.
    writeDocument(QStringLiteral("O-1"),
        {{10000, QStringLiteral("P001"), QStringLiteral("2"), QStringLiteral("7")},
            {20000, QString(), QStringLiteral("1"), QStringLiteral("3")}});
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    // Queued before the assignment of the supplier, because that assignment is what asks.
    messages.answer(TfwScriptedMessages::result(mrYes));
    c->Header->Edit();
    c->Header->ComProveedor->setAsInteger(8);
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("¿Confirma el cambio de Proveedor para este documento?"));
    // No Post was called, yet the table already has the new supplier: confirming the question
    // stores the header. The series stays 1 although supplier 8 has series 6, since a stored
    // document keeps its series.
    EXPECT_EQ(rows(QStringLiteral("SELECT ComProveedor, ComNombre, RegimenIVA, DtoProveedor, Serie FROM"
                                  " DocumentosComprasCab")),
        QStringList {QStringLiteral("8|Importaciones Sur|4|5|1")});
    // Regime 4 takes the VAT type off both lines, shown as a dash. The supplier's discount of 5
    // arrives on each, and 7 and 3 are still the prices.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, COALESCE(TipoIVA, '-'), DtoProveedor, PrecioCompra FROM"
                                  " DocumentosComprasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|-|5|7"), QStringLiteral("20000|-|5|3")}));
}

TEST_F(PurchaseOrderControllerTest, SupplierSeriesOnlyOnANewDocument)
{
    TpcEdicionDocumentosCompras *c = controller();
    c->Header->OpenAndAppend();
    // A typed number would block a direct change of series, as SeriesRefusals shows. The
    // supplier's series takes precedence here: it becomes 6 and the typed number is discarded.
    c->Header->Numero->setAsString(QStringLiteral("TECLEADO"));
    c->Header->ComProveedor->setAsInteger(8);
    EXPECT_EQ(c->Header->Serie->AsInteger(), 6);
    // The number belonged to the old series, so it is emptied rather than kept under series 6.
    EXPECT_TRUE(c->Header->Numero->AsString().isEmpty());
}

TEST_F(PurchaseOrderControllerTest, ExemptSeriesAndRegimesReachTheLines)
{
    TPurchaseDocumentEnvironment env = environment();
    // Choosing the series marked as exempt, here 5, sets regime 2 on the header by itself.
    env.SerieIVAExento = 5;
    TpcEdicionDocumentosCompras *fresh = controller(pdkOrder, env);
    fresh->Header->OpenAndAppend();
    fresh->Header->Serie->setAsInteger(5);
    EXPECT_EQ(fresh->Header->RegimenIVA->AsInteger(), 2);
    fresh->Header->Cancel();

    // The regime of a stored order: its product and text lines.
    struct Case {
        // The expected text lists type, rate and surcharge of each line, the product line first
        // and the text line after the semicolon.
        int regimen;
        const char *rows;
    };
    // Regime 1 adds the surcharge of 5.2, and regimes 2, 4 and 5 leave no VAT at all. In regime 3
    // the product line takes P001's special type SUPER at 4, while the text line, having no
    // product to look at, stays on GENERAL at 21.
    const Case cases[] = {{0, "GENERAL|21|0;GENERAL|21|0"}, {1, "GENERAL|21|5.2;GENERAL|21|5.2"}, {2, "-|0|0;-|0|0"},
        {3, "SUPER|4|0;GENERAL|21|0"}, {4, "-|0|0;-|0|0"}, {5, "-|0|0;-|0|0"}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.regimen);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        writeDocument(QStringLiteral("O-1"), {{10000}, {20000, QString()}});
        // writeDocument already stores regime 0, so assigning 0 would change nothing and the rule
        // would not be exercised. Starting this case from regime 1 makes it a real change.
        if (k.regimen == 0)
            s_db->exec(QStringLiteral("UPDATE DocumentosComprasCab SET RegimenIVA = 1"));
        TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
        c->Header->Edit();
        c->Header->RegimenIVA->setAsInteger(k.regimen);
        // The lines are read from the table afterwards, so the new regime has to be carried to
        // them by the time the header is posted.
        c->Header->Post();
        EXPECT_EQ(rows(QStringLiteral("SELECT COALESCE(TipoIVA, '-'), COALESCE(IVA, 0), COALESCE(RE, 0) FROM"
                                      " DocumentosComprasLin ORDER BY Linea"))
                      .join(u';'),
            QString::fromLatin1(k.rows));
    }
}

TEST_F(PurchaseOrderControllerTest, HistoryRefusesAllButTheComment)
{
    // The third argument stores the order in state 2, which is history.
    writeDocument(QStringLiteral("O-1"), {{10000}}, 2);
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    const QString text = QStringLiteral("HISTÓRICO.       (Para poder realizar cambios, es necesario retrocederlo)");
    // A refusal in history is silent for the caller, an abort without text; the explanation goes
    // to the card's message bar. This holds for header and lines alike.
    EXPECT_EQ(refusal([&] { c->Header->Edit(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(refusal([&] { c->Lines->Append(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(refusal([&] { c->Lines->Edit(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(refusal([&] { c->Lines->Delete(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(refusal([&] { c->Header->Delete(); }), QStringLiteral("<abort>"));
    // Five refused steps leave five identical notices, so none of them was refused without telling
    // the user.
    EXPECT_EQ(card.messageBar, QStringList(5, text));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasLin")), QStringList {QStringLiteral("1")});

    // The comment is the one thing that may change in history, and it goes through its own method
    // since Edit is refused. The state remains 2 afterwards.
    c->ChangeComment(QStringLiteral("Llamar antes de entregar"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, Comentario FROM DocumentosComprasCab")),
        QStringList {QStringLiteral("2|Llamar antes de entregar")});

    messages.answer(TfwScriptedMessages::result(mrYes));
    // Asks for confirmation, then takes the order out of history, back to state 0.
    c->RollBack();
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado FROM DocumentosComprasCab")), QStringList {QStringLiteral("0")});
}

// The order as one document: a number "Asignar Automático" took goes back
// when the new order is cancelled (the next order takes it, no gap); the
// header of a first line is stored alone and numbered then; the header's
// delete takes its lines.
TEST_F(PurchaseOrderControllerTest, NumberGivenBackAndLinesFollowTheHeader)
{
    TPurchaseDocumentEnvironment env = environment();
    env.CentroUsuario = QStringLiteral("CENTRAL");
    TpcEdicionDocumentosCompras *c = controller(pdkOrder, env);
    c->Header->OpenAndAppend();
    // Takes a number while the header is still unposted, which is what makes giving it back on
    // Cancel necessary.
    c->AssignNumber();
    const QString assigned = c->Header->Numero->AsString();
    // An empty number would make the later comparisons meaningless, so the test stops here.
    ASSERT_FALSE(assigned.isEmpty());
    c->Header->Cancel();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasCab")), QStringList {QStringLiteral("0")});

    c->Header->Append();
    c->Header->ComProveedor->setAsInteger(7);
    // A line needs a stored header to belong to, so appending the first one posts the header and
    // draws its number at that moment.
    c->Lines->Append();
    // The same number as before the Cancel: it was returned to the counter and not skipped.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM DocumentosComprasCab")), QStringList {assigned});
    c->Lines->Producto->setAsString(QStringLiteral("P001"));
    c->Lines->Post();
    c->Lines->Append();
    c->Lines->Producto->setAsString(QStringLiteral("P001"));
    c->Lines->Post();
    // Both lines carry the number drawn when the header was stored, numbered 10000 and 20000.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Linea FROM DocumentosComprasLin ORDER BY Linea")),
        (QStringList {assigned + QStringLiteral("|10000"), assigned + QStringLiteral("|20000")}));

    // One delete on the header is enough; the caller does not remove the lines first.
    c->Header->Delete();
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasLin")), QStringList {QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasCab")), QStringList {QStringLiteral("0")});
}

TEST_F(PurchaseOrderControllerTest, PrintedDocumentAsksOncePerOpening)
{
    // State 1 is a printed document, which may be changed after a confirmation.
    writeDocument(QStringLiteral("O-1"), {{10000}}, 1);
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    // Answering no aborts the edit and does not count as consent, so the next Edit asks again.
    messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_EQ(refusal([&] { c->Header->Edit(); }), QStringLiteral("<abort>"));
    messages.answer(TfwScriptedMessages::result(mrYes));
    c->Header->Edit();
    c->Header->Post();
    // The line's own edit re-posts the header without asking again.
    c->Lines->Edit();
    c->Lines->Cancel();
    // Two questions in all, one answered no and one yes. The consent lasts for this opening of the
    // document, also for the header post that a line edit brings about.
    EXPECT_EQ(messages.texts(), QStringList(2, QStringLiteral("¡Documento Impreso! ¿Desea Continuar?")));
    // Opened again, it asks again.
    c->ReopenLines();
    messages.answer(TfwScriptedMessages::result(mrYes));
    c->Header->Edit();
    // Reopening the lines drops the consent, which brings the third question.
    EXPECT_EQ(messages.texts().size(), 3);
}

TEST_F(PurchaseOrderControllerTest, CurrencyWithoutRateGivesOne)
{
    // The currency exists but has no row in MonedasCotizaciones, which SetUp left empty.
    s_db->exec(
        QStringLiteral("INSERT INTO Monedas (Codigo, Descripcion, DecimalesImportes) VALUES ('USD', 'Dolar', 2)"));
    writeDocument(QStringLiteral("O-1"), {});
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    c->Header->Edit();
    // A rate of 3 is put in first so that the 1 found afterwards can only come from the rule and
    // not from the stored header.
    c->Header->Cotizacion->setAsFloat(3);
    c->Header->Moneda->setAsString(QStringLiteral("USD"));
    EXPECT_EQ(c->Header->Cotizacion->AsFloat(), 1);
    c->Header->Cotizacion->setAsFloat(3);
    c->Header->Moneda->Clear();
    // Removing the currency resets the rate in the same way, so 3 does not stay behind on a
    // document without a currency.
    EXPECT_EQ(c->Header->Cotizacion->AsFloat(), 1);
}

// ---- commands

// The windows the commands open, recorded; "TkvPV202C" answers as the user.
struct RecordingOpener {
    QStringList opened;
    QVariant deliveryNoteAnswer;
    TfwModuleWindowOpener previous;
    // Puts itself in place of the program's window opener for as long as it lives. The callback
    // holds this, so the object has to stay where it was created.
    RecordingOpener()
    {
        previous = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool) -> QVariant {
            QStringList parts;
            // The key may hold several values; they are joined by commas, so an order key appears
            // as 2,number after the class name.
            const QVariantList values = KeyValues(key);
            for (const QVariant &v : values)
                parts << v.toString();
            opened << className + u' ' + parts.join(u',');
            // Without a prepared answer the window returns a null value, which the controller
            // treats as a cancelled dialog.
            return className == QLatin1String("TkvPV202C") ? deliveryNoteAnswer : QVariant();
        });
    }
    // Restoring in the destructor also covers a test that leaves early on a failed ASSERT.
    ~RecordingOpener() { SetModuleWindowOpener(previous); }
};

TEST_F(PurchaseOrderControllerTest, CreateDeliveryNoteReceivesTheOrder)
{
    writeDocument(QStringLiteral("O-1"), {{10000, QStringLiteral("P001"), QStringLiteral("4")}});
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    RecordingOpener opener;
    // Cancelled: nothing.
    c->CreateDeliveryNote();
    // The default answer is null, so the first call ends without a note being stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM AlbaranesComprasCab")), QStringList {QStringLiteral("0")});
    // The window answers with the supplier's note number and its date.
    opener.deliveryNoteAnswer = QVariantList {QStringLiteral("ALB-1"), QDate(2026, 5, 10)};
    c->CreateDeliveryNote();
    const QStringList note = rows(QStringLiteral("SELECT Numero, ProvAlbaran, NumPedido FROM AlbaranesComprasCab"));
    ASSERT_EQ(note.size(), 1);
    // The note's own number is drawn during the process and not known beforehand, so only the end
    // of the row is compared: the supplier's number and the order it came from.
    EXPECT_TRUE(note.first().endsWith(QStringLiteral("|ALB-1|O-1"))) << note.first().toStdString();
    // Entries 0 and 1 are the windows of the cancelled and the confirmed call that ask for the
    // note's data. The new note opens third, under the number taken from the first column of its
    // row.
    EXPECT_EQ(opener.opened.value(2), QStringLiteral("TkvPV302 ") + note.first().section(u'|', 0, 0));
    // The card's text, then the process's with the new note's number.
    EXPECT_EQ(card.statusTexts,
        (QStringList {QStringLiteral("Recibir Pedido: O-1"),
            QStringLiteral("Creando Albaran: ") + note.first().section(u'|', 0, 0), QString()}));
}

TEST_F(PurchaseOrderControllerTest, CreateOrderFromQuoteKeepsOrDeletes)
{
    // Option 0 keeps the quote and option 1 deletes it; the order is created either way.
    for (const int option : {0, 1}) {
        SCOPED_TRACE(option);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        writeDocument(QStringLiteral("Q-1"), {{10000}}, 0, pdkQuote);
        s_db->exec(QStringLiteral("UPDATE DocumentosComprasLin SET UnidadesRecibidas = 1, CantRecibida = 1"));
        TpcEdicionDocumentosCompras *c = open(QStringLiteral("Q-1"), pdkQuote);
        RecordingOpener opener;
        messages.answer(TfwScriptedMessages::option(option));
        c->CreateOrderFromQuote();
        // The log of option requests spans both turns of the loop, so the last entry is the one of
        // this turn.
        EXPECT_EQ(messages.optionRequests.last().message, QStringLiteral("¿Conservar el Presupuesto?"));
        // Quotes are kind 1 and orders kind 2 in the same table, so the filter is what separates
        // the new document from its source.
        const QStringList order = rows(QStringLiteral("SELECT Numero FROM DocumentosComprasCab WHERE TipoDoc = 2"));
        ASSERT_EQ(order.size(), 1);
        EXPECT_EQ(opener.opened, QStringList {QStringLiteral("TkvPV202 2,") + order.first()});
        // The card also keeps the status texts of the turn before, hence a search for the text
        // instead of a comparison of the whole list.
        EXPECT_TRUE(card.statusTexts.contains(QStringLiteral("Creando Pedido: ") + order.first()))
            << card.statusTexts.join(u'\n').toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM DocumentosComprasCab WHERE TipoDoc = 1")),
            QStringList {option == 0 ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

// ---- lines

TEST_F(PurchaseOrderControllerTest, QuantityCascades)
{
    TpcEdicionDocumentosCompras *c = newLine(QStringLiteral("P-CAJA"));
    TdcDocumentosComprasLin &lin = *c->Lines;
    // The line took the product's purchase unit on its own when the product was assigned.
    EXPECT_EQ(lin.UnidadMedida->AsString(), QStringLiteral("CAJA"));
    // 10 boxes of 12 are 120 units. The received and to-invoice figures follow as well, the first
    // in both measures.
    lin.Cantidad->setAsCurrency(Currency::fromInt(10));
    EXPECT_EQ(lin.Unidades->AsString(), QStringLiteral("120"));
    EXPECT_EQ(lin.UnidadesRecibidas->AsString(), QStringLiteral("120"));
    EXPECT_EQ(lin.CantRecibida->AsString(), QStringLiteral("10"));
    EXPECT_EQ(lin.CantAFacturar->AsString(), QStringLiteral("10"));

    // To invoice never more than received.
    const QString expected = QStringLiteral("La ") + lin.CantAFacturar->DisplayName()
        + QStringLiteral(" no puede ser superior a ") + lin.CantRecibida->DisplayName() + QStringLiteral(": 10.");
    // 11 exceeds the 10 received and is refused with a message that names both fields and the
    // limit.
    EXPECT_EQ(refusal([&] { lin.CantAFacturar->setAsCurrency(Currency::fromInt(11)); }), expected);
    // A negative package size is refused at the assignment, before Post.
    EXPECT_TRUE(refusal([&] { lin.CantPorEnvase->setAsFloat(-1); }).contains(QStringLiteral("Valor Incorrecto")));

    // A change of unit keeps the 120 base units: in packs of 6 the packages
    // and the quantity follow, in boxes of 12 the quantity.
    const auto figures = [&lin] {
        // The order is packages, quantity, units and factor.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(lin.Envases->AsFloat())
            .arg(lin.Cantidad->AsString(), lin.Unidades->AsString(), lin.CantPorUnidadMedida->AsString());
    };
    lin.UnidadMedida->setAsString(QStringLiteral("PACK"));
    // 120 / 6 gives 20 packs, and as a PACK has a package size the packages become 20 as well.
    EXPECT_EQ(figures(), QStringLiteral("20|20|120|6"));
    // 120 / 12 gives 10 boxes. The units are the figure that holds still; quantity and factor move
    // around them.
    lin.UnidadMedida->setAsString(QStringLiteral("CAJA"));
    EXPECT_EQ(figures(), QStringLiteral("20|10|120|12")); // no package size: packages kept
}

// What the rules give when Unidades is typed on a line whose unit has a
// factor and no package size: the packages rule, run by the units rule's own
// assignment, puts the quantities back to the units.
TEST_F(PurchaseOrderControllerTest, TypedUnitsUnderAFactor)
{
    TpcEdicionDocumentosCompras *c = newLine(QStringLiteral("P-CAJA"));
    TdcDocumentosComprasLin &lin = *c->Lines;
    lin.Unidades->setAsCurrency(Currency::fromInt(24));
    // The quantity equals the 24 typed units and is not divided by the 12 of the CAJA to give 2.
    // The received and to-invoice quantities end up the same.
    EXPECT_EQ(lin.Cantidad->AsString(), QStringLiteral("24"));
    EXPECT_EQ(lin.CantRecibida->AsString(), QStringLiteral("24"));
    EXPECT_EQ(lin.CantAFacturar->AsString(), QStringLiteral("24"));
}

TEST_F(PurchaseOrderControllerTest, PostingChecksByRegime)
{
    // The expected outcome of posting a line without a VAT type: refused under regime 0, stored
    // under regime 4.
    struct Case {
        int regimen;
        bool written;
    };
    for (const Case k : {Case {0, false}, Case {4, true}}) {
        SCOPED_TRACE(k.regimen);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        // Used for its stored and opened order only. The line is cancelled so that the header can
        // change its regime before the line under test exists.
        TpcEdicionDocumentosCompras *c = newLine(QString());
        c->Lines->Cancel();
        c->Header->Edit();
        c->Header->RegimenIVA->setAsInteger(k.regimen);
        c->Header->Post();
        c->Lines->Append();
        c->Lines->Producto->setAsString(QStringLiteral("P001"));
        // Cleared after the product is assigned, since the product's rules may fill the type in
        // again.
        c->Lines->TipoIVA->Clear();
        // A quantity and a price other than zero keep the questions about zero values out of this
        // test.
        c->Lines->Cantidad->setAsCurrency(Currency::fromInt(1));
        c->Lines->PrecioCompra->setAsCurrency(Currency::fromInt(4));
        const QString text = refusal([&] { c->Lines->Post(); });
        // An empty refusal text means that the line was written.
        EXPECT_EQ(text.isEmpty(), k.written) << text.toStdString();
        if (!k.written) {
            EXPECT_TRUE(text.contains(QStringLiteral("No puede quedarse sin rellenar."))) << text.toStdString();
        }
    }
}

TEST_F(PurchaseOrderControllerTest, PostingQuestions)
{
    // With limits of 5 and 50 the same line can be tried at 0, 60 and 2, one kind of question at a
    // time.
    s_db->exec(QStringLiteral("UPDATE Productos SET CantPedidoMax = 50, CantPedidoMin = 5 WHERE Codigo = 'P001'"));
    TpcEdicionDocumentosCompras *c = newLine();
    TdcDocumentosComprasLin &lin = *c->Lines;
    // The price is set so that the quantity is the only value left at zero.
    lin.PrecioCompra->setAsCurrency(Currency::fromInt(2));
    // An explicit zero, because a new line starts with a quantity of its own.
    lin.Cantidad->setAsCurrency(Currency());
    QStringList asked;
    // This callback serves the question about a zero field; the limits further down are asked
    // through the scripted messages instead. Returning false declines.
    SetFieldConfirmation([&asked](const QString &text, int) {
        asked << text;
        return false;
    });
    EXPECT_EQ(refusal([&] { lin.Post(); }), QStringLiteral("<abort>"));
    // One question only, so the product's minimum of 5 is not raised as well once the zero is
    // declined.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().endsWith(QStringLiteral("es 0"))) << asked.first().toStdString();

    // The aborted post leaves the line in insertion, so it can be corrected and posted again
    // without starting over.
    lin.Cantidad->setAsCurrency(Currency::fromInt(60));
    messages.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_EQ(refusal([&] { lin.Post(); }), QStringLiteral("<abort>"));
    EXPECT_EQ(messages.texts().value(0),
        QStringLiteral("El valor máximo permitido para el campo \"Cantidad\" es 50,00 ¿Confirma Acción?"));
    // 2 lies under the minimum of 5, and a yes lets it through: the limits are warnings, not
    // prohibitions.
    lin.Cantidad->setAsCurrency(Currency::fromInt(2));
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_EQ(refusal([&] { lin.Post(); }), QString());
    // Index 1, as the question about the maximum is still the first entry of the log.
    EXPECT_EQ(messages.texts().value(1),
        QStringLiteral("El valor mínimo permitido para el campo \"Cantidad\" es 5,00 ¿Confirma Acción?"));
}

// Under the tariff's minimum one question is asked; the product's own
// minimum is then not asked again.
TEST_F(PurchaseOrderControllerTest, TariffMinimumAskedOnce)
{
    // The two minimums differ, 8 on the product and 6 on the tariff, so the number in the question
    // tells which of them was used.
    s_db->exec(QStringLiteral("UPDATE Productos SET CantPedidoMin = 8, PreveedorHabitual = 99 WHERE Codigo = 'P001'"));
    writeSupplierTariff(*s_db,
        {.producto = QStringLiteral("P001"),
            .proveedor = 7,
            .cantMinima = QStringLiteral("6"),
            .precio = QStringLiteral("3")});
    TpcEdicionDocumentosCompras *c = newLine();
    // 2 is under both minimums, which is the situation in which two questions could arise.
    c->Lines->Cantidad->setAsCurrency(Currency::fromInt(2));
    // The product's minimum is above 1: a new line takes it.
    messages.answer(TfwScriptedMessages::result(mrYes));
    EXPECT_EQ(refusal([&] { c->Lines->Post(); }), QString());
    EXPECT_EQ(messages.texts(),
        QStringList {QStringLiteral("El valor mínimo permitido para el campo \"Cantidad\" es 6,00 ¿Confirma Acción?")});
    // The price also comes from the supplier's tariff row, not from the product.
    EXPECT_EQ(rows(QStringLiteral("SELECT PrecioCompra FROM DocumentosComprasLin")), QStringList {QStringLiteral("3")});
}

// A typed price updates the supplier's tariff when the line is written; the
// line written again without typing does not.
TEST_F(PurchaseOrderControllerTest, TypedPriceUpdatesTheTariff)
{
    TpcEdicionDocumentosCompras *c = newLine();
    c->Lines->Cantidad->setAsCurrency(Currency::fromInt(10));
    // Typing the price is what marks the tariff for an update; the row itself is written when the
    // line is posted.
    c->Lines->PrecioCompra->setAsCurrency(Currency::parse(QStringLiteral("9.5")));
    c->Lines->Post();
    EXPECT_TRUE(supplierTariffRow(*s_db, 1, QStringLiteral("P001"), 7).startsWith(QStringLiteral("9.5")))
        << supplierTariffRow(*s_db, 1, QStringLiteral("P001"), 7).toStdString();
    // With the row gone, any further update of the tariff would show up as a new row.
    s_db->exec(QStringLiteral("DELETE FROM ProductosProveedores"));
    c->Lines->Edit();
    // Changes a field other than the price, so the second post has something to write but no newly
    // typed price.
    c->Lines->Descripcion->setAsString(QStringLiteral("Tornillo largo"));
    c->Lines->Post();
    EXPECT_TRUE(supplierTariffRow(*s_db, 1, QStringLiteral("P001"), 7).isEmpty());
}

// The card's totals: the running sum of the lines, and the VAT and total of
// what is stored after each post and delete.
TEST_F(PurchaseOrderControllerTest, RunningTotalFollowsPostsAndDeletes)
{
    // The VAT and the total are read by name from the controller's Variables, while the sum has
    // its own accessor.
    const auto variable = [](TpcEdicionDocumentosCompras *c, const char *name) {
        return c->Variables->FieldByName(QLatin1String(name))->AsCurrency();
    };
    writeDocument(QStringLiteral("O-1"), {{10000, QStringLiteral("P001"), QStringLiteral("2"), QStringLiteral("5")}});
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    // 2 * 5 = 10 on opening; VAT at 21 % is 2.10 and the total 12.10.
    EXPECT_EQ(c->SumaImportes(), Currency::fromInt(10));
    EXPECT_EQ(variable(c, "ImporteIVA"), Currency::parse(QStringLiteral("2.1")));
    EXPECT_EQ(variable(c, "TotalConIVA"), Currency::parse(QStringLiteral("12.1")));
    c->Lines->Append();
    c->Lines->Producto->setAsString(QStringLiteral("P001"));
    c->Lines->Cantidad->setAsCurrency(Currency::fromInt(3));
    c->Lines->PrecioCompra->setAsCurrency(Currency::fromInt(4));
    // Adds 3 * 4 = 12, which brings the sum to 22.
    c->Lines->Post();
    c->Lines->First();
    c->Lines->Edit();
    c->Lines->Cantidad->setAsCurrency(Currency::fromInt(1));
    c->Lines->Post();
    // Changing the first line from 2 to 1 lowers its amount from 10 to 5, so the sum is 5 + 12 =
    // 17. The old amount has to be taken off when the new one is added, or the sum would be 27.
    EXPECT_EQ(c->SumaImportes(), Currency::fromInt(17));
    c->Lines->Last();
    c->Lines->Delete();
    // Deleting the second line takes off its 12 and leaves 5, with VAT of 1.05 and a total of
    // 6.05.
    EXPECT_EQ(c->SumaImportes(), Currency::fromInt(5));
    EXPECT_EQ(variable(c, "ImporteIVA"), Currency::parse(QStringLiteral("1.05")));
    EXPECT_EQ(variable(c, "TotalConIVA"), Currency::parse(QStringLiteral("6.05")));
    // Reads the lines again, so equal figures show that the running sum has not drifted from what
    // is stored.
    c->ReopenLines();
    EXPECT_EQ(c->SumaImportes(), Currency::fromInt(5));
    EXPECT_EQ(variable(c, "TotalConIVA"), Currency::parse(QStringLiteral("6.05")));
}

// ---- entry

TEST_F(PurchaseOrderControllerTest, LineNumbersAndInsertLine)
{
    TpcEdicionDocumentosCompras *c = newLine();
    c->Lines->Post();
    c->Lines->Append();
    c->Lines->Producto->setAsString(QStringLiteral("P001"));
    c->Lines->Post();
    c->Lines->Append();
    c->Lines->Producto->setAsString(QStringLiteral("P001"));
    c->Lines->Post();
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea FROM DocumentosComprasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000"), QStringLiteral("20000"), QStringLiteral("30000")}));
    c->Lines->Last();
    // Inserts ahead of the current line, halfway to the one before: between 20000 and 30000 that
    // is 25000.
    c->InsertLine();
    EXPECT_EQ(c->Lines->Linea->AsInteger(), 25000);
    // Moves the inserted line right behind 20000, so that no whole number is left between the two.
    s_db->exec(QStringLiteral("UPDATE DocumentosComprasLin SET Linea = 20001 WHERE Linea = 25000"));
    c->ReopenLines();
    // The reopened lines need their position set again, because InsertLine works from the current
    // line.
    c->Lines->DataSet()->Locate(QStringLiteral("Linea"), 20001);
    EXPECT_EQ(refusal([&] { c->InsertLine(); }),
        QStringLiteral(
            "No es posible insertar una nueva línea aquí, porque no hay ningun número de línea libre entre la "
            "línea actual y la anterior."));
}

TEST_F(PurchaseOrderControllerTest, NewLineDefaultsByRegime)
{
    // Regime 0 gives a new line the environment's VAT type, while regime 4 leaves it empty. Number
    // and warehouse do not depend on the regime.
    for (const int regimen : {0, 4}) {
        SCOPED_TRACE(regimen);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        writeDocument(QStringLiteral("O-1"), {});
        s_db->exec(QStringLiteral("UPDATE DocumentosComprasCab SET RegimenIVA = %1").arg(regimen));
        TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
        c->Lines->Append();
        EXPECT_EQ(c->Lines->TipoIVA->AsString(), regimen == 0 ? QStringLiteral("GENERAL") : QString());
        // The first line of an empty document gets 10000, which leaves room for insertions before
        // it.
        EXPECT_EQ(c->Lines->Linea->AsInteger(), 10000);
        EXPECT_EQ(c->Lines->Almacen->AsString(), QStringLiteral("Central"));
    }
}

TEST_F(PurchaseOrderControllerTest, WeightBarcodeMakesAPostedLine)
{
    TpcEdicionDocumentosCompras *c = newLine(QString());
    // The code splits into 21, 12345, 01250 and a last digit 6: product 12345 with a weight of
    // 1.250. The assignment ends in an abort because the line was already completed and posted by
    // then, so the barcode must not land in the product field.
    EXPECT_EQ(
        refusal([&] { c->Lines->Producto->setText(QStringLiteral("2112345012506")); }), QStringLiteral("<abort>"));
    // The quantity is the weight read from the code, and the full barcode is kept beside the
    // product.
    EXPECT_EQ(rows(QStringLiteral("SELECT Producto, CodEAN, Cantidad FROM DocumentosComprasLin")),
        QStringList {QStringLiteral("12345|2112345012506|1.25")});
    // A new empty line is waiting, so the next code can be read straight away.
    EXPECT_EQ(c->Lines->State(), dataset::DataSetState::Insert);
    EXPECT_TRUE(c->Lines->Producto->AsString().isEmpty());
}

TEST_F(PurchaseOrderControllerTest, PendingOrdersNoticeBySetting)
{
    // The product has to ask for the notice as well; the company setting varies in the loop below.
    s_db->exec(QStringLiteral("UPDATE Productos SET AvisaFaltaStock = 1 WHERE Codigo = 'P001'"));
    writeDocument(QStringLiteral("O-OTRO"), {{10000, QStringLiteral("P001"), QStringLiteral("5")}});
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        TPurchaseDocumentEnvironment env = environment();
        env.ComprasAvisarPedidosDuplicados = on;
        // Removes O-1 alone. O-OTRO must survive both turns, as it is the pending order the notice
        // is about.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosComprasCab WHERE Numero = 'O-1'"));
        writeDocument(QStringLiteral("O-1"), {});
        // Built by hand because open() always uses the default environment.
        auto *c = new TpcEdicionDocumentosCompras(m_owner.get(), env, m_conn.get());
        c->Header->SetTipoDoc(pdkOrder);
        c->Card = &card;
        c->Ask = WindowAsk();
        c->OpenDocument(QVariantList {pdkOrder, QStringLiteral("O-1")});
        // Emptied after opening, so the count below covers only what the new line asks.
        messages.optionRequests.clear();
        if (on)
            messages.answer(TfwScriptedMessages::option(0));
        c->Lines->Append();
        c->Lines->Producto->setAsString(QStringLiteral("P001"));
        // The same pending order exists in both turns, so the setting alone decides whether the
        // question appears.
        EXPECT_EQ(messages.optionRequests.size(), on ? 1 : 0);
        if (on && !messages.optionRequests.isEmpty()) {
            EXPECT_EQ(messages.optionRequests.first().message,
                QStringLiteral("Ya Existen Pedidos Pendientes del Producto: P001"));
        }
        c->Lines->Cancel();
    }
}

TEST_F(PurchaseOrderControllerTest, AssociatedProductWithOneUnit)
{
    // The master components ask through the master data's ask, as the
    // program's windows give it.
    const test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
    // P-CAJA becomes the product that is offered after a line of P001.
    s_db->exec(QStringLiteral("UPDATE Productos SET EnlazarCon = 'P-CAJA' WHERE Codigo = 'P001'"));
    TpcEdicionDocumentosCompras *c = newLine();
    c->Lines->Cantidad->setAsCurrency(Currency::fromInt(4));
    c->Lines->Post();
    // Queued for the Append that follows: the linked product is offered when the next line is
    // started, not when P001 is posted.
    messages.answer(TfwScriptedMessages::option(1));
    c->Lines->Append();
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad FROM DocumentosComprasLin ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P001|4"), QStringLiteral("20000|P-CAJA|1")}));
    // After storing the linked line the controller goes on to the new line the user asked for.
    EXPECT_EQ(c->Lines->State(), dataset::DataSetState::Insert);
}

// ---- the windows of a line

// The windows the line opens, with their keys; each answers what the test
// gave for its class.
struct AnsweringOpener {
    QStringList opened;
    QList<QVariant> keys;
    // Keyed by window class; a class without an entry answers with a null value, the same as
    // closing the window without a choice.
    QHash<QString, QVariant> answers;
    TfwModuleWindowOpener previous;
    AnsweringOpener()
    {
        // Unlike RecordingOpener this keeps the raw key and notes whether the window is modal, so
        // tests can check both.
        previous = SetModuleWindowOpener([this](const QString &className, const QVariant &key, bool modal) {
            opened << className + (modal ? QStringLiteral(" modal") : QString());
            keys << key;
            return answers.value(className);
        });
    }
    // Runs at the end of each turn in the loops below, so the openers of two cases never stack up.
    ~AnsweringOpener() { SetModuleWindowOpener(previous); }
};

TEST_F(PurchaseOrderControllerTest, FinderChoicesBecomeLines)
{
    // A finder's answer can be nothing, one code, one row of key columns or several codes
    // separated by bars. The last two members say where the card's column selection should go
    // afterwards.
    struct Choice {
        const char *name;
        QVariant answer;
        QStringList stored; // Linea|Producto|Cantidad after the choice
        QString current; // the product of the line left current
        int nextColumn;
        QList<bool> firstColumn;
    };
    // A single choice fills the current line, leaves it unposted and moves to the next column.
    // Several choices are each stored with quantity 1, the blank between the bars is skipped, and
    // a fresh empty line is left with the first column selected.
    const Choice cases[] = {
        {"nothing chosen", QVariant(), {}, QString(), 0, {}},
        {"one code", QStringLiteral("P-CAJA"), {}, QStringLiteral("P-CAJA"), 1, {}},
        {"one row of key columns", QVariantList {QStringLiteral("P-CAJA")}, {}, QStringLiteral("P-CAJA"), 1, {}},
        {"several codes, blanks skipped", QStringLiteral("P001| |P-CAJA"),
            {QStringLiteral("10000|P001|1"), QStringLiteral("20000|P-CAJA|1")}, QString(), 0, {true}},
    };
    for (const Choice &k : cases) {
        SCOPED_TRACE(k.name);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        // The card belongs to the fixture and outlives each turn, so its records are reset by
        // hand.
        card.firstColumn.clear();
        card.nextColumn = 0;
        TpcEdicionDocumentosCompras *c = newLine(QString());
        AnsweringOpener opener;
        opener.answers.insert(QStringLiteral("TkvPR010"), k.answer);
        // Presses the button attached to the product field, the way the screen would.
        FieldAnnexOf(c->Lines->Producto)->OnButtonClick(*FieldAnnexOf(c->Lines->Producto));
        EXPECT_EQ(opener.opened, QStringList {QStringLiteral("TkvPR010 modal")});
        EXPECT_TRUE(opener.keys.value(0).isNull()) << "the finder opens on no key";
        EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Cantidad FROM DocumentosComprasLin ORDER BY Linea")),
            k.stored);
        EXPECT_EQ(c->Lines->Producto->AsString(), k.current);
        EXPECT_EQ(card.nextColumn, k.nextColumn);
        EXPECT_EQ(card.firstColumn, k.firstColumn);
        c->Lines->Cancel();
        // Deleted before the next turn clears the tables, so no controller is left open on a
        // document that is gone.
        delete c;
    }
}

TEST_F(PurchaseOrderControllerTest, VariantSelectorAddsALinePerChosenVariant)
{
    // Gives P-CAJA one variant dimension with three values. The end of the test takes both changes
    // back.
    s_db->exec(QStringLiteral("UPDATE Productos SET DimVariantes = 1 WHERE Codigo = 'P-CAJA';"
                              " DELETE FROM ProductosVariantes;"
                              " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES"
                              " (1, 'P-CAJA', 1, 'ROJO'), (1, 'P-CAJA', 1, 'AZUL'), (1, 'P-CAJA', 1, 'VERDE')"));
    // A product without variants shows its stocks instead.
    {
        TpcEdicionDocumentosCompras *c = newLine(QStringLiteral("P001"));
        AnsweringOpener opener;
        c->ChooseVariants();
        EXPECT_EQ(opener.opened, QStringList {QStringLiteral("TkvPR032 modal")});
        EXPECT_EQ(opener.keys.value(0).toString(), QStringLiteral("P001"));
        c->Lines->Cancel();
        delete c;
    }
    // newLine is about to write O-1 a second time, so the first one has to go.
    s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
    TpcEdicionDocumentosCompras *c = newLine(QStringLiteral("P-CAJA"));
    c->Lines->Atributo1->setAsString(QStringLiteral("ROJO"));
    c->Lines->Cantidad->setAsCurrency(Currency::fromInt(4));
    AnsweringOpener opener;
    // One row of the selector's answer: product, three attributes and quantity. The quantity is
    // passed through as given, number or text.
    const auto row = [](const char *attribute, const QVariant &quantity) {
        return QVariant(
            QVariantList {QStringLiteral("P-CAJA"), QString::fromLatin1(attribute), QString(), QString(), quantity});
    };
    // The zero for AZUL means not chosen, and the 3 for VERDE is text, so both forms of a quantity
    // are tried.
    opener.answers.insert(
        QStringLiteral("TkvPR002VU"), QVariantList {row("ROJO", 2), row("AZUL", 0), row("VERDE", QStringLiteral("3"))});
    // The button of the quantity field leads to the same variant selector as ChooseVariants.
    FieldAnnexOf(c->Lines->Cantidad)->OnButtonClick(*FieldAnnexOf(c->Lines->Cantidad));
    ASSERT_EQ(opener.opened, QStringList {QStringLiteral("TkvPR002VU modal")});
    const QVariantList key = opener.keys.value(0).toList();
    // Checked before the single entries are read, since at() requires a valid index.
    ASSERT_EQ(key.size(), 5);
    EXPECT_EQ(key.at(0).toString(), QStringLiteral("P-CAJA"));
    EXPECT_EQ(key.at(1).toString(), QStringLiteral("ROJO"));
    EXPECT_EQ(sales::CurrencyOfVariant(key.at(4)), Currency::fromInt(4))
        << "the line's quantity is the initial variant";
    // The first chosen variant replaces the current line, so its 4 becomes 2. VERDE gets a line of
    // its own and AZUL none.
    EXPECT_EQ(rows(QStringLiteral("SELECT Linea, Producto, Atributo1, Cantidad FROM DocumentosComprasLin"
                                  " ORDER BY Linea")),
        (QStringList {QStringLiteral("10000|P-CAJA|ROJO|2"), QStringLiteral("20000|P-CAJA|VERDE|3")}));
    EXPECT_EQ(c->Lines->State(), dataset::DataSetState::Insert);
    EXPECT_EQ(card.firstColumn, QList<bool> {true});

    // On a line in the middle only the warning.
    c->Lines->Cancel();
    // With two lines stored, the first is neither new nor the last, so choosing variants is
    // refused with a message and no window opens.
    c->Lines->First();
    opener.opened.clear();
    c->ChooseVariants();
    EXPECT_TRUE(opener.opened.isEmpty());
    EXPECT_EQ(messages.texts().value(messages.texts().size() - 1),
        QStringLiteral("Solo es posible seleccionar Variantes si la línea es nueva o es la última de la lista"));
    // ProductosVariantes is not among the tables SetUp clears, so these rows would stay for the
    // tests that follow.
    s_db->exec(QStringLiteral("UPDATE Productos SET DimVariantes = 0 WHERE Codigo = 'P-CAJA';"
                              " DELETE FROM ProductosVariantes"));
}

TEST_F(PurchaseOrderControllerTest, UnknownSupplierReferenceOffersANewProduct)
{
    // One case per way the offer can end: declined, accepted with a product stored, or accepted
    // and then abandoned in the card.
    struct Offer {
        const char *name;
        int answer; // to the question
        QVariant made; // the product card's answer
        QStringList opened;
        QString producto;
    };
    // Giving up in the card answers with an empty code, while declining opens no card at all. In
    // both cases the line stays without a product.
    const Offer cases[] = {
        {"declined: no card", mrNo, QVariant(), {}, QString()},
        {"the card stored a product", mrYes, QStringLiteral("P001"), {QStringLiteral("TkvPR002 modal")},
            QStringLiteral("P001")},
        {"the user gave up in the card", mrYes, QString(), {QStringLiteral("TkvPR002 modal")}, QString()},
    };
    for (const Offer &k : cases) {
        SCOPED_TRACE(k.name);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        TpcEdicionDocumentosCompras *c = newLine(QString());
        AnsweringOpener opener;
        opener.answers.insert(QStringLiteral("TkvPR002"), k.made);
        // Clears the log of the turn before, so that exactly one question can be expected per
        // case.
        messages.messages.clear();
        messages.answer(TfwScriptedMessages::result(k.answer));
        // The assignment itself searches the supplier's references, finds none and asks.
        c->Lines->Referencia->setAsString(QStringLiteral("REF-X"));
        ASSERT_EQ(messages.messages.size(), 1);
        EXPECT_EQ(messages.messages.first().text,
            QStringLiteral("¿No existe ningun producto de este Proveedor con la Referencia: REF-X\r\n¿Desea crearlo?"));
        EXPECT_EQ(opener.opened, k.opened);
        if (!k.opened.isEmpty()) {
            // The key carries the typed reference and the order's supplier to the product card.
            // The code stays empty, leaving it to be given there.
            const TNewProductForSupplier asked = ReadNewProductForSupplierKey(opener.keys.value(0));
            EXPECT_TRUE(asked.Asked);
            EXPECT_EQ(asked.Referencia, QStringLiteral("REF-X"));
            EXPECT_EQ(asked.Proveedor, 7);
            EXPECT_TRUE(asked.Codigo.isEmpty());
        }
        // The code the card returns is put on the line as if it had been typed, so the product's
        // rules run for it.
        EXPECT_EQ(c->Lines->Producto->AsString(), k.producto);
        if (!k.producto.isEmpty()) {
            EXPECT_EQ(c->Lines->Descripcion->AsString(), QStringLiteral("Tornillo")) << "the product's rules ran";
        }
        c->Lines->Cancel();
        delete c;
    }
}

TEST_F(PurchaseOrderControllerTest, PriceHistoryFillsPriceAndDiscounts)
{
    TpcEdicionDocumentosCompras *c = newLine(QStringLiteral("P001"));
    AnsweringOpener opener;
    // The entry marked as default is also what the field's button does, as the second half of the
    // test shows.
    const QList<TPurchaseMenuItem> menu = c->PrecioCompraMenu();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu.at(0).Caption, QStringLiteral("Históricos"));
    EXPECT_TRUE(menu.at(0).Default);
    EXPECT_EQ(menu.at(1).Caption, QStringLiteral("Tarifas Proveedores"));

    // Cancelled: the line keeps its price.
    const Currency before = c->Lines->PrecioCompra->AsCurrency();
    // No answer is prepared yet, so the window counts as cancelled and the price must not move.
    menu.at(0).Action();
    EXPECT_EQ(c->Lines->PrecioCompra->AsCurrency(), before);
    EXPECT_EQ(opener.opened, QStringList {QStringLiteral("TkvPV302H modal")});
    // The history is looked up for the order's supplier and the line's product together.
    EXPECT_EQ(opener.keys.value(0).toList(), (QVariantList {7, QStringLiteral("P001")}));

    // The order matters: price, first discount, second discount and quantity discount are assigned
    // by position.
    opener.answers.insert(QStringLiteral("TkvPV302H"),
        QVariantList {QVariant::fromValue(Currency::fromDouble(3.5)), QVariant::fromValue(Currency::fromInt(10)),
            QVariant::fromValue(Currency::fromInt(5)), QVariant::fromValue(Currency::fromInt(2))});
    // Stored first, so that the line is no longer being edited when the button is pressed and the
    // controller has to start the edit itself.
    c->Lines->Post();
    FieldAnnexOf(c->Lines->PrecioCompra)->OnButtonClick(*FieldAnnexOf(c->Lines->PrecioCompra));
    EXPECT_EQ(c->Lines->State(), dataset::DataSetState::Edit) << "a stored line is put in edit";
    EXPECT_EQ(c->Lines->PrecioCompra->AsCurrency(), Currency::fromDouble(3.5));
    EXPECT_EQ(c->Lines->DtoLinea1->AsCurrency(), Currency::fromInt(10));
    EXPECT_EQ(c->Lines->DtoLinea2->AsCurrency(), Currency::fromInt(5));
    EXPECT_EQ(c->Lines->DtoCantidad->AsCurrency(), Currency::fromInt(2));
    c->Lines->Cancel();
}

TEST_F(PurchaseOrderControllerTest, LinkButtonsOpenTheirDocuments)
{
    // Describes which window a link field opens and with which key.
    struct Link {
        const char *field;
        const char *value; // empty: nothing opens
        QString opened;
        QVariantList key;
    };
    // The sales order and the work order are found by 2 and their number, the production order by
    // its number and the line's product. A blank counts as empty, so it opens nothing, just like
    // an empty text.
    const Link cases[] = {
        {"PedidoVentaNumero", "V-9", QStringLiteral("TkvVE202"), {2, QStringLiteral("V-9")}},
        {"PedidoVentaNumero", "", QString(), {}},
        {"NumeroOP", "OP-3", QStringLiteral("TkvPR550"), {QStringLiteral("OP-3"), QStringLiteral("P001")}},
        {"NumeroOT", "OT-4", QStringLiteral("TkvOT002"), {2, QStringLiteral("OT-4")}},
        {"NumeroOT", " ", QString(), {}},
    };
    for (const Link &k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.value);
        s_db->clearTables({QStringLiteral("DocumentosComprasCab")});
        TpcEdicionDocumentosCompras *c = newLine(QStringLiteral("P001"));
        // The cast relies on all the fields listed above being string fields.
        auto *field = static_cast<TfwStringField *>(c->Lines->DataSet()->FieldByName(QLatin1String(k.field)));
        field->setAsString(QString::fromLatin1(k.value));
        AnsweringOpener opener;
        FieldAnnexOf(field)->OnButtonClick(*FieldAnnexOf(field));
        if (k.opened.isEmpty()) {
            EXPECT_TRUE(opener.opened.isEmpty());
        } else {
            EXPECT_EQ(opener.opened, QStringList {k.opened});
            EXPECT_EQ(opener.keys.value(0).toList(), k.key);
        }
        if (QLatin1String(k.field) == QLatin1String("PedidoVentaNumero") && !k.opened.isEmpty()) {
            EXPECT_EQ(c->Lines->State(), dataset::DataSetState::Browse) << "the line is stored before the order opens";
        }
        // Only the sales order link stores the line; in the other cases it may still be in
        // insertion and has to be cancelled before the controller is deleted.
        if (c->Lines->State() != dataset::DataSetState::Browse)
            c->Lines->Cancel();
        delete c;
    }
}

TEST_F(PurchaseOrderControllerTest, TypedTaxIdIsNormalisedOrConfirmed)
{
    // A null in stored stands for a refusal, which an empty text could not express because
    // clearing the field is a valid result.
    struct Typed {
        const char *name;
        const char *text;
        bool confirm; // the answer to "no reconocido"
        const char *stored; // after the typing (null: refused, the old value kept)
        int questions;
    };
    // 12345678 leaves 14 when divided by 23, and the Spanish check letter for 14 is Z, so the
    // second case is accepted without a question. Blanks and the hyphen go and letters become
    // capitals, also for X99, which is kept only because the user confirms it.
    const Typed cases[] = {
        {"blank clears", "   ", false, "", 0},
        {"a valid identifier is normalised", " 12345678-z ", false, "12345678Z", 0},
        {"an unknown one confirmed", "x-99", true, "X99", 1},
        {"an unknown one cancelled", "x-99", false, nullptr, 1},
    };
    writeDocument(QStringLiteral("O-1"), {});
    // Type and country are set in the table before opening, so the check treats the number as a
    // Spanish identifier.
    s_db->exec(QStringLiteral("UPDATE DocumentosComprasCab SET TipoNIF = 1, ComPais = 'ES', NIF = 'B0000000'"));
    TpcEdicionDocumentosCompras *c = open(QStringLiteral("O-1"));
    for (const Typed &k : cases) {
        SCOPED_TRACE(k.name);
        QStringList asked;
        const bool answer = k.confirm;
        // The default button is recorded together with the text, which lets the check below
        // require the 2.
        SetFieldConfirmation([&asked, answer](const QString &text, int defaultButton) {
            asked << text + QStringLiteral("|") + QString::number(defaultButton);
            return answer;
        });
        c->Header->Edit();
        // Starts each case from the same old value, which the refused case must still show. This
        // assignment raises no question, or the first two cases would not count zero.
        c->Header->NIF->setAsString(QStringLiteral("B0000000"));
        // Goes in through setText, as typed text, so the normalising and the question apply.
        const QString refused = refusal([&] { c->Header->NIF->setText(QString::fromLatin1(k.text)); });
        EXPECT_EQ(asked.size(), k.questions);
        if (k.questions > 0) {
            EXPECT_EQ(asked.first(), c->Header->NIF->DisplayName() + QStringLiteral(": no reconocido|2"));
        }
        if (k.stored) {
            EXPECT_TRUE(refused.isEmpty()) << refused.toStdString();
            EXPECT_EQ(c->Header->NIF->AsString(), QString::fromLatin1(k.stored));
        } else {
            EXPECT_EQ(refused, QStringLiteral("<abort>"));
            EXPECT_EQ(c->Header->NIF->AsString(), QStringLiteral("B0000000"));
        }
        // Drops the typed value, so the next case edits the header as it is stored.
        c->Header->Cancel();
    }
}

} // namespace
} // namespace talvo::purchases
