// The life cycle of a quote or order line in the editing controller: the
// defaults of a new line, the checks made when it is posted, the associated
// and alternative product offers, line numbers, moves and the protections of
// history documents, kit components and production-order links.
#include <gtest/gtest.h>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwRegist.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/MasterDataServices.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/AreaServiceScope.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales {
namespace {

using dataset::DataSetState;

// P1 offers P2 with its line, P3 has an alternative, V1 has one variant
// dimension (AZUL), LIM sells 5 to 20; the L products fill the numbered
// lines of the fixtures.
const char kPostingProducts[]
    = "DELETE FROM Productos; DELETE FROM ProductosVariantes; DELETE FROM TiposIVA; DELETE FROM Clientes;"
      " INSERT INTO TiposIVA (Empresa, Nombre, IVA) VALUES (1, 'GENERAL', 21);"
      " INSERT INTO Clientes (Empresa, Codigo, Nombre, LimiteCredito) VALUES (1, 1, 'Cliente Uno', 1000);"
      " INSERT INTO Productos (Empresa, Codigo, Nombre, TipoIVA, GrupoContable, EnlazarCon, ProdAlternativo,"
      " CantVentaMin, CantVentaMax, DimVariantes) VALUES"
      " (1, 'P1', 'Tornillo', 'GENERAL', 'MERC', 'P2', NULL, 0, 0, 0),"
      " (1, 'P2', 'Tuerca', 'GENERAL', 'MERC', NULL, NULL, 0, 0, 0),"
      " (1, 'P3', 'Arandela', 'GENERAL', 'MERC', NULL, 'P2', 0, 0, 0),"
      " (1, 'V1', 'Camisa', 'GENERAL', 'MERC', NULL, NULL, 0, 0, 1),"
      " (1, 'LIM', 'Limitado', 'GENERAL', 'MERC', NULL, NULL, 5, 20, 0),"
      " (1, 'L10000', 'Uno', 'GENERAL', 'MERC', NULL, NULL, 0, 0, 0),"
      " (1, 'L10001', 'Dos', 'GENERAL', 'MERC', NULL, NULL, 0, 0, 0),"
      " (1, 'L20000', 'Dos', 'GENERAL', 'MERC', NULL, NULL, 0, 0, 0),"
      " (1, 'L30000', 'Tres', 'GENERAL', 'MERC', NULL, NULL, 0, 0, 0);"
      " INSERT INTO ProductosVariantes (Empresa, CodProducto, NumVariante, Atributo) VALUES (1, 'V1', 1, 'AZUL')";

// Tests build documents with open, work on them through the controller and compare with what the
// database holds. The products are written once for the suite; documents, lines and components are
// emptied before each test.
class SalesLinePostingTest : public test::DataConnectionTest<SalesLinePostingTest> {
protected:
    static void SetUpTestSuite()
    {
        OpenDatabase(QStringLiteral("sales_line_posting"), QString::fromUtf8(kPostingProducts));
    }

    void SetUp() override
    {
        test::DataConnectionTest<SalesLinePostingTest>::SetUp();
        // Components go first, then lines, then headers, from the dependent rows up to the
        // document they belong to.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLinComponentes; DELETE FROM DocumentosVentasLin;"
                                  " DELETE FROM DocumentosVentasCab"));
        MasterDataServices::Replace(
            &TMasterDataServices::skipAssociatedProductQuestion, [] { return false; }, "skipAssociatedProductQuestion");
    }
    void TearDown() override
    {
        MasterDataServices::Replace(
            &TMasterDataServices::skipAssociatedProductQuestion, {}, "skipAssociatedProductQuestion");
        // Some tests install a confirmation that captures their local variables by reference.
        // Removing it here keeps it from being called after those variables are gone, even when a
        // test ends early.
        SetFieldConfirmation({});
        test::DataConnectionTest<SalesLinePostingTest>::TearDown();
    }

    // The document `numero` of `kind` with lines numbered as given, open in
    // a new controller.
    TpcEdicionDocumentosVentas *open(int kind, const QString &numero, const QList<int> &lines,
        const TSalesDocumentEnvironment &env = TestEnvironment(), int estado = 0, int regime = 0)
    {
        // The document is written straight to the database, past the controller's checks, so a
        // test can start from states such as adjacent line numbers or a history document. An
        // estado of 1 gives the latter.
        test::FxSalesHeader h;
        h.regimenIVA = regime;
        // Whatever is not a quote is written as an order.
        h.kind = kind == sdkQuote ? test::FxSalesKind::Quote : test::FxSalesKind::Order;
        h.numero = numero;
        h.estado = estado;
        // Each line gets the product named after its number, such as L20000 for 20000. After a
        // move the product still tells where the line came from: "30000:L20000" is the old second
        // line.
        QList<test::FxSalesLine> rows;
        for (int linea : lines)
            rows << LineOf(linea, QStringLiteral("L%1").arg(linea));
        test::writeSalesDocument(*s_db, h, rows);
        auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), env);
        // Questions go through the window's ask, where the scripted messages of the tests can
        // answer them.
        c->SetAsk(WindowAsk());
        // The type and the card are in place before the document is loaded, and the key given to
        // OpenDocument repeats the same type.
        c->Cab->SetTipoDoc(kind);
        c->Card = &card;
        c->OpenDocument(QVariantList {kind, numero});
        return c;
    }

    // Filters by document because some tests open more than one. A line without product shows as
    // "10000:", since COALESCE replaces the NULL that would otherwise swallow the number too.
    QStringList storedLines(const QString &numero)
    {
        return testsupport::QueryRows(s_db->connection(),
            QStringLiteral("SELECT Linea || ':' || COALESCE(Producto, '') FROM DocumentosVentasLin"
                           " WHERE Numero = '%1' ORDER BY Linea")
                .arg(numero));
    }

    // Scripted answers and the record of what was asked, for the tests that do not create a script
    // of their own.
    TfwScriptedMessages messages;
    FakeSalesCard card;
};

TEST_F(SalesLinePostingTest, NewLineTakesItsDefaultsAndTheNextNumber)
{
    // The same settings serve both documents of the test, so the differences in the second one
    // come from its regime and its stored lines.
    TSalesDocumentEnvironment env = TestEnvironment();
    env.Settings.TipoIVA = QStringLiteral("GENERAL");
    env.Settings.GrupoContableProd = QStringLiteral("MERC");
    env.Settings.PedidosVentasAutoRellenarCantEnviar = true;
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PED-1"), {}, env);
    c->Lin->DataSet()->Append();
    // An empty document starts at 10000, and later lines follow in steps of 10000, which leaves
    // room for insertions between them.
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 10000) << "the first line";
    // Warehouse and delivery date are compared with the header and not with fixed values: a new
    // line copies whatever the header holds.
    EXPECT_EQ(c->Lin->Almacen->AsString(), c->Cab->Almacen->AsString());
    EXPECT_EQ(c->Lin->FechaEntrega->Value(), c->Cab->FechaEntrega->Value());
    EXPECT_EQ(c->Lin->TipoIVA->AsString(), QStringLiteral("GENERAL"));
    EXPECT_EQ(c->Lin->GrupoContable->AsString(), QStringLiteral("MERC"));
    // The line was only needed for its defaults and is dropped without being posted.
    c->Lin->Cancel();

    // Regimes without VAT leave the type empty; the autofill fills both
    // quantities to send.
    TpcEdicionDocumentosVentas *exempt = open(sdkOrder, QStringLiteral("PED-2"), {10000, 30000}, env, 0, 2);
    // The cursor goes to the first line so that a number worked out from the current line would
    // differ: 30000 + 10000 gives 40000, while the current line would lead to 20000.
    exempt->Lin->DataSet()->First();
    exempt->Lin->DataSet()->Append();
    EXPECT_EQ(exempt->Lin->Linea->AsInteger(), 40000) << "after the last line, wherever the cursor was";
    // GENERAL is still the configured default; regime 2 takes precedence over it.
    EXPECT_TRUE(exempt->Lin->TipoIVA->AsString().isEmpty());
    EXPECT_EQ(ValueOf(exempt->Lin->CantAEnviar), Currency::fromInt(1));
    EXPECT_EQ(ValueOf(exempt->Lin->UnidadesAEnviar), Currency::fromInt(1));
}

// Each row breaks exactly one posting check of an otherwise sound line.
TEST_F(SalesLinePostingTest, EachPostingCheckRefusesWithItsText)
{
    // Tells the refusals apart by what the user sees: an error that names a field, a stop with a
    // text, an abort after a question was answered no, or no refusal.
    enum class Refusal { FieldError, Stop, Silent, None };
    // The line function changes the sound line just before posting, and settings, when given,
    // changes the environment before the document is opened. Text is the message, or for a silent
    // refusal the end of the question.
    struct Case {
        const char *name;
        std::function<void(TSalesDocumentSettings &)> settings;
        std::function<void(TdcDocumentosVentasLin &)> line;
        Refusal refusal;
        QString text;
        // 0 leaves the regime the document was written with; another value is posted into the
        // header before the line is begun.
        int regime = 0;
        const char *field = nullptr; // the field a field error names
    };
    // Shared by the two margin rows. The sound line has a margin of 50, over the minimum of 30,
    // and each row lowers it to 10.
    const auto margin = [](TSalesDocumentSettings &s) {
        s.AvisaMargenMinimo = true;
        s.MargenMinimo = Currency::fromInt(30);
    };
    const QList<Case> cases {
        {"cost 0 on a manual line",
            [](TSalesDocumentSettings &s) {
                // The cost check is tried with the margin warning on and sales at zero cost
                // forbidden. The field named depends on the line: the manual cost on one without
                // product, PrecioCosteDL on one with it.
                s.AvisaMargenMinimo = true;
                s.PermiteVentaACosteZero = false;
            },
            [](TdcDocumentosVentasLin &l) { l.PrecioCosteManualDL->setAsCurrency(Currency()); }, Refusal::FieldError,
            QStringLiteral("No puede ser 0"), 0, "PrecioCosteManualDL"},
        {"cost 0 on a product line",
            [](TSalesDocumentSettings &s) {
                s.AvisaMargenMinimo = true;
                s.PermiteVentaACosteZero = false;
            },
            [](TdcDocumentosVentasLin &l) { l.Producto->setAsString(QStringLiteral("P2")); }, Refusal::FieldError,
            QStringLiteral("No puede ser 0"), 0, "PrecioCosteDL"},
        {"margin below the minimum, not allowed",
            [margin](TSalesDocumentSettings &s) {
                // With PermiteMargenMinimo off the low margin is refused outright; the next row
                // leaves the setting as it was and gets a question about the same margin.
                margin(s);
                s.PermiteMargenMinimo = false;
            },
            [](TdcDocumentosVentasLin &l) { l.Margen->setAsCurrency(Currency::fromInt(10)); }, Refusal::Stop,
            QStringLiteral("El Margen de Venta es inferior al Permitido")},
        {"margin below the minimum, answered No", margin,
            [](TdcDocumentosVentasLin &l) { l.Margen->setAsCurrency(Currency::fromInt(10)); }, Refusal::Silent,
            QStringLiteral("El Margen de Venta es inferior al Permitido\r\n¿Confirma?")},
        {"no VAT type", nullptr, [](TdcDocumentosVentasLin &l) { l.TipoIVA->Clear(); }, Refusal::FieldError,
            QStringLiteral("No puede quedarse sin rellenar."), 0, "TipoIVA"},
        {"no VAT type under regime 2", nullptr, [](TdcDocumentosVentasLin &l) { l.TipoIVA->Clear(); }, Refusal::None,
            QString(), 2},
        {"no VAT type under regime 7", nullptr, [](TdcDocumentosVentasLin &l) { l.TipoIVA->Clear(); },
            Refusal::FieldError, QStringLiteral("No puede quedarse sin rellenar."), 7, "TipoIVA"},
        {"quantity 0, Cancel", nullptr, [](TdcDocumentosVentasLin &l) { l.Cantidad->setAsCurrency(Currency()); },
            Refusal::Silent, QStringLiteral("es 0")},
        {"no accounting group", nullptr, [](TdcDocumentosVentasLin &l) { l.GrupoContable->Clear(); },
            Refusal::FieldError, QStringLiteral("No puede quedarse sin rellenar."), 0, "GrupoContable"},
        {"product without warehouse", nullptr,
            [](TdcDocumentosVentasLin &l) {
                // The new line took its warehouse from the header, so it has to be emptied by
                // hand, after the product is set.
                l.Producto->setAsString(QStringLiteral("P2"));
                l.Almacen->Clear();
            },
            Refusal::FieldError, QStringLiteral("No puede quedarse sin rellenar."), 0, "Almacen"},
        {"variant product without attributes", nullptr,
            [](TdcDocumentosVentasLin &l) {
                // The line declares one variant dimension, like the product, but fills no
                // attribute, which is a different refusal from an attribute that matches no
                // variant.
                l.Producto->setAsString(QStringLiteral("V1"));
                l.DimVariantes->setAsInteger(1);
            },
            Refusal::FieldError,
            QStringLiteral("V1 es un producto con variantes. Debe rellenar algún atributo o haga clic en el botón "
                           "del campo cantidad "),
            0, "Producto"},
        {"variant that does not exist", nullptr,
            [](TdcDocumentosVentasLin &l) {
                // AZUL is the only variant stored for V1, so VERDE is filled in but not found, and
                // the message quotes it.
                l.Producto->setAsString(QStringLiteral("V1"));
                l.DimVariantes->setAsInteger(1);
                l.Atributo1->setAsString(QStringLiteral("VERDE"));
            },
            Refusal::FieldError,
            QStringLiteral("V1 no existe con la variante: VERDE. Asegurese que ha rellenado todos los atributos de "
                           "este producto"),
            0, "Producto"},
        {"below the minimum sale", nullptr,
            [](TdcDocumentosVentasLin &l) {
                // LIM sells from 5 to 20, and the limit is checked on the quantity to send: 2 is
                // too little even though Cantidad is also 2 and is not the field named.
                l.Producto->setAsString(QStringLiteral("LIM"));
                l.CantAEnviar->setAsCurrency(Currency::fromInt(2));
            },
            Refusal::Stop, QStringLiteral("El valor mínimo permitido para el campo \"CantAEnviar\" es 5,00")},
        {"above the maximum sale", nullptr,
            [](TdcDocumentosVentasLin &l) {
                // 1500 exceeds the maximum of 20. The limit appears in the message with a decimal
                // comma and two decimals.
                l.Producto->setAsString(QStringLiteral("LIM"));
                l.CantAEnviar->setAsCurrency(Currency::fromInt(1500));
            },
            Refusal::Stop, QStringLiteral("El valor máximo permitido para el campo \"CantAEnviar\" es 20,00")},
    };
    int n = 0;
    // Each row works on a quote of its own, PC-1, PC-2 and so on, so a line stored by one row
    // cannot be counted in another.
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TSalesDocumentEnvironment env = TestEnvironment();
        if (k.settings)
            k.settings(env.Settings);
        const QString numero = QStringLiteral("PC-%1").arg(++n);
        TpcEdicionDocumentosVentas *c = open(sdkQuote, numero, {}, env);
        if (k.regime != 0) {
            // Posted before the line is appended, so that the line is checked against a regime
            // already saved in the header.
            c->Cab->Edit();
            c->Cab->RegimenIVA->setAsInteger(k.regime);
            c->Cab->Post();
        }
        // A sound manual line: price, quantity, VAT type, group and costs.
        TdcDocumentosVentasLin &l = *c->Lin;
        // The values agree with each other: a price of 10 with a cost of 5 is a margin of 50%.
        // Only the change made by the row can then be the reason for a refusal.
        l.DataSet()->Append();
        l.Descripcion->setAsString(QStringLiteral("Servicio"));
        l.Cantidad->setAsCurrency(Currency::fromInt(2));
        l.PrecioVenta->setAsCurrency(Currency::fromInt(10));
        l.TipoIVA->setAsString(QStringLiteral("GENERAL"));
        l.GrupoContable->setAsString(QStringLiteral("MERC"));
        l.PrecioCosteManualDL->setAsCurrency(Currency::fromInt(5));
        l.Margen->setAsCurrency(Currency::fromInt(50));
        // Applied last, so that none of the assignments above can overwrite the value that breaks
        // the check.
        k.line(l);
        // This script, created after the fixture's, receives the messages while it lives, so each
        // row starts with an empty record.
        TfwScriptedMessages answers;
        answers.answer(TfwScriptedMessages::result(mrNo));
        QStringList confirmations;
        // Answers no to the field confirmation, the way taken by the zero quantity, while the
        // scripted mrNo answers the margin question. Both answers are ready because a row may use
        // either way.
        SetFieldConfirmation([&confirmations](const QString &text, int) {
            confirmations << text;
            return false;
        });
        QString refusedWith;
        Refusal got = Refusal::None;
        // Handlers are tried in the order written. EAbort stands last, so it counts as silent only
        // what neither of the other two has taken.
        try {
            l.Post();
        } catch (const EfwDCError &e) {
            got = Refusal::FieldError;
            refusedWith = e.message();
        } catch (const EStop &e) {
            got = Refusal::Stop;
            refusedWith = e.message();
        } catch (const EAbort &) {
            got = Refusal::Silent;
        }
        // Compared as integers so that a failure prints readable values.
        EXPECT_EQ(int(got), int(k.refusal)) << refusedWith.toStdString();
        if (k.refusal == Refusal::None) {
            EXPECT_EQ(storedLines(numero).size(), 1);
        } else {
            // A refusal must not lose what was typed: the line remains in insert state and nothing
            // reaches the table.
            EXPECT_EQ(l.State(), DataSetState::Insert) << "the line stays in edit with the user's values";
            EXPECT_TRUE(storedLines(numero).isEmpty());
        }
        if (k.refusal == Refusal::FieldError || k.refusal == Refusal::Stop) {
            EXPECT_TRUE(refusedWith.contains(k.text)) << refusedWith.toStdString();
        }
        // A field error begins with the label of the field, so the start of the message shows
        // which field was blamed when several share the same text.
        if (k.field) {
            const QString label = l.DataSet()->FieldByName(QString::fromLatin1(k.field))->DisplayName();
            EXPECT_TRUE(refusedWith.startsWith(label + QStringLiteral(": "))) << refusedWith.toStdString();
        }
        // An abort brings no text to compare, so the question is looked for in both places where
        // it can have been asked. Exactly one must be found: a second would mean that another
        // check had failed too.
        if (k.refusal == Refusal::Silent) {
            QStringList asked = confirmations;
            for (const TfwMessageRequest &m : answers.messages)
                asked << m.text;
            ASSERT_EQ(asked.size(), 1);
            // Only the end is compared, because the field confirmation puts the field's name in
            // front, as in a text ending in "es 0".
            EXPECT_TRUE(asked.first().endsWith(k.text)) << asked.first().toStdString();
        }
        // A refused line is still being edited and is dropped before the next row opens its
        // document.
        if (l.State() != DataSetState::Browse)
            l.Cancel();
        // The confirmation refers to the list of this turn of the loop, which ends here.
        SetFieldConfirmation({});
    }
}

// The margin and quantity questions are the document's: a card's Resolver
// in place of the editor's sees them in the order they arise (the margin
// first) and its answer decides; without a resolver a question stops.
TEST_F(SalesLinePostingTest, TheLineQuestionsGoThroughTheDocumentsResolver)
{
    const QString marginQuestion = QStringLiteral("El Margen de Venta es inferior al Permitido\r\n¿Confirma?");
    struct Case {
        const char *name;
        bool resolver;
        // Counted down by the resolver: with 1 the margin is accepted and the quantity refused,
        // with 0 the first question is already refused.
        int yesAnswers; // the resolver answers yes this many times, then no
        QStringList asked;
        bool stored;
    };
    // The placeholder is filled with the label of Cantidad once a line is open.
    const QString quantityQuestion = QStringLiteral("%1: es 0");
    const Case cases[] = {
        {"both answered yes: stored", true, 2, {marginQuestion, quantityQuestion}, true},
        {"the margin answered no: the quantity is never asked", true, 0, {marginQuestion}, false},
        {"the quantity answered no", true, 1, {marginQuestion, quantityQuestion}, false},
        {"no resolver: the first question stops", false, 0, {}, false},
    };
    int n = 0;
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Settings.AvisaMargenMinimo = true;
        env.Settings.MargenMinimo = Currency::fromInt(30);
        const QString numero = QStringLiteral("PR-%1").arg(++n);
        TpcEdicionDocumentosVentas *c = open(sdkQuote, numero, {}, env);
        QStringList asked;
        QList<QStringList> options;
        int yes = k.yesAnswers;
        // Takes away the editor's own resolver, so the last case really has nobody to ask.
        c->Document()->Resolver = nullptr;
        if (k.resolver) {
            // A resolver gets a group of notes and gives one answer for the whole group. The
            // captured variables live inside the loop, together with the controller's line that is
            // posted there.
            c->Document()->Resolver = [&asked, &options, &yes](const TfwRuleNotes &notes) {
                for (const TfwRuleNote &note : notes.Notes()) {
                    asked << note.Text;
                    options << note.Options;
                }
                // Compares first and then decrements, so a count of 1 answers yes once and no from
                // the second call on.
                return yes-- > 0;
            };
        }
        TdcDocumentosVentasLin &l = *c->Lin;
        l.DataSet()->Append();
        l.Descripcion->setAsString(QStringLiteral("Servicio"));
        l.Cantidad->setAsCurrency(Currency::fromInt(2));
        l.PrecioVenta->setAsCurrency(Currency::fromInt(10));
        l.TipoIVA->setAsString(QStringLiteral("GENERAL"));
        l.GrupoContable->setAsString(QStringLiteral("MERC"));
        l.PrecioCosteManualDL->setAsCurrency(Currency::fromInt(5));
        // The quantity drops to zero once price and cost are in, so the line is a priced one
        // without quantity. The margin is assigned last, which makes 10 the value found by the
        // check.
        l.Cantidad->setAsCurrency(Currency());
        l.Margen->setAsCurrency(Currency::fromInt(10));
        // A copy is completed because the table is constant. The margin text has no placeholder
        // and stays as it is.
        QStringList expected = k.asked;
        for (QString &text : expected)
            text = text.arg(l.Cantidad->DisplayName());
        if (k.stored) {
            l.Post();
        } else {
            // Both a no and a missing resolver end in the same silent abort, with no message for
            // the caller.
            EXPECT_THROW(l.Post(), EAbort);
        }
        EXPECT_EQ(asked, expected);
        // The options tell the kind of question. They are compared only when both were asked,
        // since the second entry does not exist otherwise.
        if (asked.size() == 2) {
            EXPECT_NE(options.at(0), SalesFieldQuestionOptions()) << "the margin is a Yes and No question";
            EXPECT_EQ(options.at(1), SalesFieldQuestionOptions()) << "the quantity is the field confirmation";
        }
        EXPECT_EQ(storedLines(numero).size(), k.stored ? 1 : 0);
        if (l.State() != DataSetState::Browse)
            l.Cancel();
    }
}

TEST_F(SalesLinePostingTest, AnOrderLineChecksTheCreditItAdds)
{
    // Customer 1 may owe 1000: a new order line of 1210 asks, Cancel keeps it
    // unposted; a quote line checks only the current risk.
    for (const int kind : {int(sdkOrder), int(sdkQuote)}) {
        SCOPED_TRACE(kind);
        TfwScriptedMessages answers;
        // Option 0 is the reply that gives up posting the order line; the quote must leave it
        // unused.
        answers.answer(TfwScriptedMessages::option(0));
        TpcEdicionDocumentosVentas *c = open(kind, QStringLiteral("PCR-%1").arg(kind), {});
        TdcDocumentosVentasLin &l = *c->Lin;
        l.DataSet()->Append();
        l.Descripcion->setAsString(QStringLiteral("Maquinaria"));
        l.Cantidad->setAsCurrency(Currency::fromInt(1));
        l.PrecioVenta->setAsCurrency(Currency::fromInt(1000));
        l.TipoIVA->setAsString(QStringLiteral("GENERAL"));
        l.GrupoContable->setAsString(QStringLiteral("MERC"));
        // The amount with VAT is what goes over: 1000 plus 21% is 1210, against a limit of 1000
        // that the net price alone would just reach.
        l.ImporteConIVA->setAsCurrency(Currency::fromInt(1210));
        if (kind == sdkOrder) {
            EXPECT_THROW(l.Post(), EAbort);
            // The abort could have another cause, so the test also requires that exactly one
            // question was put.
            EXPECT_EQ(answers.optionRequests.size(), 1);
            EXPECT_EQ(l.State(), DataSetState::Insert);
            l.Cancel();
        } else {
            l.Post();
            // The quote line has the same amount and is stored without a question, because its own
            // 1210 is not added to the risk.
            EXPECT_TRUE(answers.optionRequests.isEmpty());
        }
    }
}

TEST_F(SalesLinePostingTest, APricedLineWithoutQuantityCanStillBeSavedWithOK)
{
    TpcEdicionDocumentosVentas *c = open(sdkQuote, QStringLiteral("PQ-1"), {});
    QStringList asked;
    // Records the default button next to the text and accepts. The 1 expected further down means
    // that OK is the default.
    SetFieldConfirmation([&asked](const QString &text, int defaultButton) {
        asked << text + QStringLiteral("|%1").arg(defaultButton);
        return true;
    });
    // Cantidad is left unset, which with a price of 10 raises the zero quantity question. The yes
    // lets the same line be stored.
    c->Lin->DataSet()->Append();
    c->Lin->Descripcion->setAsString(QStringLiteral("Portes"));
    c->Lin->PrecioVenta->setAsCurrency(Currency::fromInt(10));
    c->Lin->TipoIVA->setAsString(QStringLiteral("GENERAL"));
    c->Lin->GrupoContable->setAsString(QStringLiteral("MERC"));
    c->Lin->DtoCliente->setAsCurrency(Currency::fromInt(5));
    c->Lin->Post();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().endsWith(QStringLiteral("es 0|1"))) << asked.first().toStdString();
    // Nothing follows the colon because the line has a description but no product.
    EXPECT_EQ(storedLines(QStringLiteral("PQ-1")), QStringList {QStringLiteral("10000:")});

    // A customer discount on a line without quantity nor price goes.
    c->Lin->DataSet()->Append();
    c->Lin->Descripcion->setAsString(QStringLiteral("Nota"));
    c->Lin->DtoCliente->setAsCurrency(Currency::fromInt(5));
    c->Lin->Post();
    // Posting itself resets the discount: 5 was typed, and with neither quantity nor price there
    // is nothing for it to apply to.
    EXPECT_EQ(ValueOf(c->Lin->DtoCliente), Currency());
}

TEST_F(SalesLinePostingTest, LineNumbersHalveTheGapAndRefuseAdjacentOnes)
{
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PN-1"), {});
    c->InsertLineHere(); // an empty document: nothing
    EXPECT_TRUE(c->Lin->IsEmpty());
    // Two text lines posted in the ordinary way give the numbers 10000 and 20000 on which the
    // insertions work.
    for (int i = 0; i < 2; ++i) {
        c->Lin->DataSet()->Append();
        c->Lin->Descripcion->setAsString(QStringLiteral("Texto"));
        c->Lin->Post();
    }
    EXPECT_EQ(storedLines(QStringLiteral("PN-1")), (QStringList {"10000:", "20000:"}));

    // Before 20000 comes 15000, before that 12500, before the first 5000.
    const struct {
        // The new number is the middle between the current line and the one before it: (10000 +
        // 20000) / 2 = 15000, then (10000 + 15000) / 2 = 12500. Before the first line the lower
        // end is 0, hence 5000.
        int current, inserted;
    } steps[] = {{20000, 15000}, {15000, 12500}, {10000, 5000}};
    for (const auto &step : steps) {
        // The previous insertion left the cursor on its new line, so the line to insert before is
        // looked up again by number.
        ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), step.current));
        c->InsertLineHere();
        EXPECT_EQ(c->Lin->Linea->AsInteger(), step.inserted) << "shown on the new line";
        // Browse state means that InsertLineHere has posted the line, with no separate Post by the
        // caller.
        EXPECT_EQ(c->Lin->State(), DataSetState::Browse);
    }
    EXPECT_EQ(storedLines(QStringLiteral("PN-1")), (QStringList {"5000:", "10000:", "12500:", "15000:", "20000:"}));

    // Between 10000 and 10001 no whole number is free, so the insertion has to be refused instead
    // of repeating a number.
    TpcEdicionDocumentosVentas *tight = open(sdkOrder, QStringLiteral("PN-2"), {10000, 10001});
    ASSERT_TRUE(tight->Lin->DataSet()->Locate(QStringLiteral("Linea"), 10001));
    try {
        tight->InsertLineHere();
        FAIL() << "inserted between adjacent numbers";
    } catch (const dataset::DatabaseError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No es posible insertar una nueva línea aquí, porque no hay ningun número de línea libre "
                           "entre la línea actual y la anterior."));
    }
    // The refusal leaves no half-made line behind.
    EXPECT_EQ(storedLines(QStringLiteral("PN-2")), (QStringList {"10000:L10000", "10001:L10001"}));
}

TEST_F(SalesLinePostingTest, MovesSwapNumbersWithTheNeighbourOnly)
{
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PM-1"), {10000, 20000, 30000});
    const QStringList stored {"10000:L10000", "20000:L20000", "30000:L30000"};

    // The first line cannot go up, the last cannot go down.
    c->Lin->DataSet()->First();
    c->MoveLineUp();
    c->Lin->DataSet()->Last();
    c->MoveLineDown();
    EXPECT_EQ(storedLines(QStringLiteral("PM-1")), stored);

    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000));
    // The rows exchange their numbers and keep the rest: L20000 takes 30000 and L30000 takes
    // 20000, while the first line is not touched.
    c->MoveLineDown();
    EXPECT_EQ(storedLines(QStringLiteral("PM-1")), (QStringList {"10000:L10000", "20000:L30000", "30000:L20000"}));
    EXPECT_EQ(c->Lin->Producto->AsString(), QStringLiteral("L20000")) << "the moved line stays current";
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 30000);
    // The guard that covers the renumbering has to be released, or the controller would go on
    // treating later edits as part of the move.
    EXPECT_FALSE(c->Guarded(TSalesGuard::AplicandoALineas));
    EXPECT_GE(card.pendingSaves, 1);

    // Since the moved line stays current, two calls carry it from 30000 to 20000 and on to 10000.
    // L30000 returns to its place on the way, and L10000 ends on 20000.
    c->MoveLineUp();
    c->MoveLineUp();
    EXPECT_EQ(storedLines(QStringLiteral("PM-1")), (QStringList {"10000:L20000", "20000:L10000", "30000:L30000"}));
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 10000);
    // The rows in memory must follow the new order as well, not just those in the database.
    EXPECT_EQ(
        test::ColumnValues(c->Lin->DataSet(), QStringLiteral("Linea")), (QStringList {"10000", "20000", "30000"}));
}

TEST_F(SalesLinePostingTest, AMoveFailingMidwayLeavesEveryNumberAsBefore)
{
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PM-2"), {10000, 20000, 30000});
    const QStringList stored {"10000:L10000", "20000:L20000", "30000:L30000"};
    // The third step (the parked line back to a positive number) fails.
    s_db->exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION refuse_unpark() RETURNS trigger AS $$ BEGIN"
        " IF OLD.Linea < 0 THEN RAISE EXCEPTION 'forced failure'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql;"
        " CREATE TRIGGER refuse_unpark BEFORE UPDATE ON DocumentosVentasLin FOR EACH ROW"
        " EXECUTE FUNCTION refuse_unpark()"));
    ASSERT_TRUE(c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000));
    // Any exception will do: what matters is the state left behind, not the kind of error.
    EXPECT_ANY_THROW(c->MoveLineUp());
    // The database serves the whole suite, so a trigger left in place would upset the moves of
    // other tests.
    s_db->exec(QStringLiteral("DROP TRIGGER refuse_unpark ON DocumentosVentasLin"));

    // The steps that had succeeded are undone too; otherwise a line would remain under its
    // negative number.
    EXPECT_EQ(storedLines(QStringLiteral("PM-2")), stored);
    // Both the cursor and the rows in memory return to the old numbers, so the user does not go on
    // working with ones that were not stored.
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000) << "shown on the line it was on";
    EXPECT_EQ(c->Lin->State(), DataSetState::Browse);
    EXPECT_EQ(
        test::ColumnValues(c->Lin->DataSet(), QStringLiteral("Linea")), (QStringList {"10000", "20000", "30000"}));
    // The guard is released on the way out by exception as well.
    EXPECT_FALSE(c->Guarded(TSalesGuard::AplicandoALineas));
}

TEST_F(SalesLinePostingTest, AHistoryDocumentRefusesLineChanges)
{
    // The 1 is the document's state, the one that makes it history; the line itself is an ordinary
    // one.
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PH-1"), {10000}, TestEnvironment(), 1);
    // Append, Edit and Delete are each stopped before the dataset changes state. The abort has no
    // text of its own.
    EXPECT_THROW(c->Lin->DataSet()->Append(), EAbort);
    EXPECT_THROW(c->Lin->Edit(), EAbort);
    EXPECT_THROW(c->Lin->Delete(), EAbort);
    // The reason goes to the card's message bar, once for each of the three attempts.
    EXPECT_EQ(card.messageBar, QStringList(3, TpcEdicionDocumentosVentas::HistoryLockText));
    EXPECT_EQ(storedLines(QStringLiteral("PH-1")), QStringList {"10000:L10000"});
    EXPECT_EQ(c->Lin->State(), DataSetState::Browse);
}

TEST_F(SalesLinePostingTest, LinkedAndKitLinesAreProtectedFromDeletion)
{
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PD-1"), {10000, 20000});
    // Link and component are written past the controller, which keeps showing the old rows until
    // ReopenLines loads them again.
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET NumeroOP = 'OP-7' WHERE Linea = 10000;"
                              " INSERT INTO DocumentosVentasLinComponentes (Empresa, TipoDoc, Numero, Linea,"
                              " LineaComponente, Producto) VALUES (1, 2, 'PD-1', 20000, 1, 'P2')"));
    c->ReopenLines();

    // After reopening, the current line is the first, 10000, which is the one with the link.
    try {
        c->Lin->Delete();
        FAIL() << "a line linked to a production order was deleted";
    } catch (const EStop &e) {
        EXPECT_EQ(
            e.message(), QStringLiteral("No es posible borrar la línea: L10000 porque esta vinculada con la OP: OP-7"));
    }
    try {
        // With false the text speaks of changing a field, while the deletion above gave its own
        // wording for the same link.
        c->CheckProductionOrderLink(false);
        FAIL() << "a linked line was let change";
    } catch (const EStop &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("No es posible modificar este campo porque esta línea esta vinculada con la OP: OP-7"));
    }

    // Kit components: No keeps the line silently, Yes deletes it.
    c->Lin->DataSet()->Locate(QStringLiteral("Linea"), 20000);
    EXPECT_TRUE(c->LineHasComponents());
    // Both replies are queued at once, and each Delete takes one: the first No, the second Yes.
    messages.answer({TfwScriptedMessages::result(mrNo), TfwScriptedMessages::result(mrYes)});
    // The No ends in a silent abort, so the caller sees that nothing was deleted without a second
    // message.
    EXPECT_THROW(c->Lin->Delete(), EAbort);
    ASSERT_EQ(messages.messages.size(), 1);
    EXPECT_EQ(messages.messages[0].text, QStringLiteral("Esta Línea tiene Componentes. ¿Confirma el borrado?"));
    EXPECT_EQ(messages.messages[0].defaultButton, 2) << "No is the default";
    c->Lin->Delete();
    EXPECT_EQ(storedLines(QStringLiteral("PD-1")), QStringList {"10000:L10000"});

    // A components table that cannot be read answers "no components" from
    // then on.
    c->ComponentesNoDisponibles = true;
    c->Lin->DataSet()->First();
    EXPECT_FALSE(c->LineHasComponents());
}

TEST_F(SalesLinePostingTest, ChangingTheProductionOrderWarnsWhenOneWasSet)
{
    TpcEdicionDocumentosVentas *c = open(sdkOrder, QStringLiteral("PO-1"), {10000, 20000});
    s_db->exec(QStringLiteral("UPDATE DocumentosVentasLin SET NumeroOP = 'OP-7' WHERE Linea = 10000"));
    c->ReopenLines();
    // The last line has no order yet; the first, visited afterwards, carries OP-7.
    c->Lin->DataSet()->Last();
    c->Lin->Edit();
    c->Lin->NumeroOP->setAsString(QStringLiteral("OP-1"));
    EXPECT_TRUE(messages.messages.isEmpty()) << "no link before: no warning";
    c->Lin->Cancel();
    c->Lin->DataSet()->First();
    c->Lin->Edit();
    // The warning comes when the field is set, not when the line is posted: neither edit in this
    // test is saved.
    c->Lin->NumeroOP->setAsString(QStringLiteral("OP-8"));
    ASSERT_EQ(messages.messages.size(), 1);
    // The field's name is taken from its current label, so the comparison holds if the label
    // changes.
    EXPECT_EQ(messages.messages[0].text,
        QStringLiteral("ATENCION: Al modificar el campo \"") + c->Lin->NumeroOP->DisplayLabel()
            + QStringLiteral("\" se pierde el vinculo con la OP, por lo que debera borrar manualmente los vinculos de "
                             "la OP con este pedido"));
    c->Lin->Cancel();
}

TEST_F(SalesLinePostingTest, AssociatedProductIsOfferedOnTheNextNewLine)
{
    // The master components ask through the master data's ask, as the
    // program's windows give it.
    const test::AreaServiceScope ask(&TMasterDataServices::ask, WindowAsk());
    TpcEdicionDocumentosVentas *c = open(sdkQuote, QStringLiteral("PA-1"), {});
    // Fills the ordered quantity and the quantity to send alike, so that the offered product has
    // matching units to copy.
    const auto addLine = [c](const QString &product, int quantity) {
        c->Lin->DataSet()->Append();
        c->Lin->Producto->setAsString(product);
        c->Lin->Cantidad->setAsCurrency(Currency::fromInt(quantity));
        c->Lin->CantAEnviar->setAsCurrency(Currency::fromInt(quantity));
        c->Lin->Post();
    };
    addLine(QStringLiteral("P1"), 3);
    // Posting P1 leaves the linked product P2 waiting. No question has been asked so far: the
    // offer is made when the next line is begun.
    EXPECT_EQ(c->ProductoAsociado, QStringLiteral("P2"));

    // "No" keeps the offer for the next new line.
    messages.answer(TfwScriptedMessages::cancel());
    c->Lin->DataSet()->Append();
    EXPECT_EQ(messages.optionRequests.size(), 1);
    // The offer outlives both the refusal and the cancelled line, which is why the next Append
    // asks again.
    EXPECT_EQ(c->ProductoAsociado, QStringLiteral("P2"));
    c->Lin->Cancel();

    // The same units: the offered line is posted and a new one appended.
    messages.answer(TfwScriptedMessages::option(0));
    // One Append does the work of two here: it fills and posts a line for P2 as number 20000, then
    // begins an empty one, which is the line found in insert state.
    c->Lin->DataSet()->Append();
    EXPECT_EQ(c->Lin->State(), DataSetState::Insert);
    // Cleared once accepted, or each new line would offer P2 again.
    EXPECT_TRUE(c->ProductoAsociado.isEmpty());
    c->Lin->Cancel();
    EXPECT_EQ(storedLines(QStringLiteral("PA-1")), (QStringList {"10000:P1", "20000:P2"}));
    // The quantity is taken from the line of P1: 3, read as 30. The factor of ten lets a first
    // decimal show in a whole number; 3.1 would give 31.
    EXPECT_EQ(
        CountOf(*s_db,
            QStringLiteral("SELECT Cantidad * 10 FROM DocumentosVentasLin WHERE Numero = 'PA-1' AND Linea = 20000")),
        30);

    // A later edit of a line offers nothing.
    c->Lin->DataSet()->First();
    // P1 still has its linked product, but the offer arises only from posting a new line, not from
    // saving an existing one again.
    c->Lin->Edit();
    c->Lin->Post();
    EXPECT_TRUE(c->ProductoAsociado.isEmpty());
}

TEST_F(SalesLinePostingTest, AlternativeProductOnlyWithTheInstallationSwitch)
{
    for (const bool on : {false, true}) {
        TSalesDocumentEnvironment env = TestEnvironment();
        // Everything but this switch is equal in the two turns, so the difference in the result is
        // due to it.
        env.Settings.VentasOfrecerProductoAlternativo = on;
        TpcEdicionDocumentosVentas *c = open(sdkQuote, QStringLiteral("PALT-%1").arg(int(on)), {}, env);
        c->Lin->DataSet()->Append();
        c->Lin->Producto->setAsString(QStringLiteral("P3"));
        c->Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
        // The alternative of P3 waits in the same field, ProductoAsociado, that holds a linked
        // product. With the switch off it must stay empty.
        c->Lin->Post();
        // Never sold to the customer: the alternative is offered.
        EXPECT_EQ(c->ProductoAsociado, on ? QStringLiteral("P2") : QString()) << on;
    }
}

// Copy of what the call-back was shown, used both for the expected and for the recorded questions.
struct AskedNote {
    QString text;
    TfwRuleLook look;
    int defaultAnswer;
    QStringList options;
};

// The document's questions put through the editor's call-back: the field
// confirmation as an OK/Cancel question with OK the default, any other
// question as a Yes and No warning with No the default, warnings passing
// unasked, the first question answered no stopping the rest; without a
// call-back a question stops.
TEST(SalesDocumentNotesTest, QuestionsGoThroughTheEditorsAsk)
{
    // What marks a field confirmation is its options, those of SalesFieldQuestionOptions, and not
    // its text. Other options lead to the Yes and No form.
    TfwRuleNotes fieldQuestion;
    fieldQuestion.Ask(QStringLiteral("Cantidad: es 0"), SalesFieldQuestionOptions());
    TfwRuleNotes marginQuestion;
    marginQuestion.Ask(QStringLiteral("Margen inferior al mínimo"), {QStringLiteral("&No"), QStringLiteral("&Sí")});
    TfwRuleNotes warningOnly;
    warningOnly.Warn(QStringLiteral("Sin stock"));
    // A warning followed by two questions, to show that the first is skipped and the others are
    // put in order, one by one.
    TfwRuleNotes two;
    two.Warn(QStringLiteral("Sin stock"));
    two.Confirm(QStringLiteral("¿Primera?"));
    two.Confirm(QStringLiteral("¿Segunda?"));

    const struct {
        const char *name;
        // A reference, so the notes declared above must live as long as this table.
        const TfwRuleNotes &notes;
        bool withAsk;
        // Replies in order, 1 for yes and 0 for no. In asked, a default of 1 is OK and a default
        // of 2 is No, the second button.
        QList<int> answers;
        bool goesOn;
        QList<AskedNote> asked;
    } cases[] = {
        {"the field confirmation accepted", fieldQuestion, true, {1}, true,
            {{QStringLiteral("Cantidad: es 0"), TfwRuleLook::OkCancel, 1, {}}}},
        {"the field confirmation cancelled", fieldQuestion, true, {0}, false,
            {{QStringLiteral("Cantidad: es 0"), TfwRuleLook::OkCancel, 1, {}}}},
        {"another question answered yes", marginQuestion, true, {1}, true,
            {{QStringLiteral("Margen inferior al mínimo"), TfwRuleLook::Caution, 2, {}}}},
        {"a warning is not asked", warningOnly, true, {}, true, {}},
        {"the first no stops the rest", two, true, {0, 1}, false,
            {{QStringLiteral("¿Primera?"), TfwRuleLook::Caution, 2, {}}}},
        {"both answered yes", two, true, {1, 1}, true,
            {{QStringLiteral("¿Primera?"), TfwRuleLook::Caution, 2, {}},
                {QStringLiteral("¿Segunda?"), TfwRuleLook::Caution, 2, {}}}},
        {"without a window a question stops", marginQuestion, false, {}, false, {}},
        {"without a window a warning passes", warningOnly, false, {}, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<AskedNote> asked;
        // Copied because the cases are constant and each reply is removed as it is used.
        QList<int> answers = c.answers;
        // Left empty when withAsk is false, which stands for a document edited without a window.
        TfwAsk ask;
        if (c.withAsk)
            ask = [&](const TfwRuleNote &note) {
                // Warnings must not reach the call-back; only questions may.
                EXPECT_EQ(note.Kind, TfwRuleKind::Question);
                asked.append({note.Text, note.Look, note.DefaultAnswer, note.Options});
                // Once the replies run out the answer is no, so an unexpected question cannot pass
                // as accepted.
                return answers.isEmpty() ? 0 : answers.takeFirst();
            };
        EXPECT_EQ(AskSalesDocumentNotes(c.notes, ask), c.goesOn);
        // Checked with ASSERT because the loop below indexes both lists. It also proves the early
        // stop: in the case answered {0, 1} only one question is recorded and the 1 is left
        // unused.
        ASSERT_EQ(asked.size(), c.asked.size());
        for (qsizetype i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i].text, c.asked[i].text);
            EXPECT_EQ(asked[i].look, c.asked[i].look);
            EXPECT_EQ(asked[i].defaultAnswer, c.asked[i].defaultAnswer);
            // The expected options are empty even for questions created with some: the look
            // already says which buttons are shown.
            EXPECT_EQ(asked[i].options, c.asked[i].options);
        }
    }
}

} // namespace
} // namespace talvo::sales
