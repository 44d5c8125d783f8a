// The quote and order editing controller without a screen: its members and
// figures, the rights that close fields, numbering, typed-number navigation,
// the history lock, the delivery-date limit and the deletion of a quote.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwLinkedFiles.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwServices.h"
#include "shell/core/Routines.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/kvDocumentosVentas.h"
#include "tests/framework/data/DataTestSupport.h"
#include "tests/sales/SalesControllerSupport.h"
#include "tests/support/SalesBuilders.h"
#include "shell/core/ShellServices.h"

namespace talvo::sales {
namespace {

using dataset::DataSetState;

// Drives the controller against a live test database, so rules run through real dataset events
// such as append, edit, post and delete. A test seeds rows or settings, builds a controller for
// one document kind, acts on its header Cab and lines Lin, then checks field values, SQL counts
// and what the fake card recorded. SetUp empties the document and counter tables, so counts start
// from zero in each test. Seeding comes before the controller is built or the document opened,
// because both read the stored rows.
class SalesDocumentControllerTest : public test::DataConnectionTest<SalesDocumentControllerTest> {
protected:
    // Runs once for the whole suite, so the tests share one database and whatever SetUp does not
    // clear can outlast a test.
    static void SetUpTestSuite() { OpenDatabase(QStringLiteral("sales_controller")); }

    void SetUp() override
    {
        test::DataConnectionTest<SalesDocumentControllerTest>::SetUp();
        // Lines go before their headers. Centros is not cleared here, so a test that depends on
        // its content has to prepare that table itself.
        s_db->exec(QStringLiteral("DELETE FROM DocumentosVentasLin; DELETE FROM DocumentosVentasCab; "
                                  "DELETE FROM Contadores"));
    }

    // Builds a controller whose owner is m_owner, so tests do not delete it and may hold several
    // at once. The kind is set before any header is opened because new rows, numbering and
    // searches depend on it. Controllers of one test share the same card, so its recorded calls
    // add up across them.
    TpcEdicionDocumentosVentas *controller(int kind, const TSalesDocumentEnvironment &env = TestEnvironment())
    {
        auto *c = new TpcEdicionDocumentosVentas(m_owner.get(), m_conn.get(), env);
        c->SetAsk(WindowAsk());
        c->Cab->SetTipoDoc(kind);
        c->Card = &card;
        return c;
    }

    // Stores a document straight through SQL, bypassing the controller's rules, which is how a
    // history document can be seeded at all. Lines are numbered in steps of 10000, so three lines
    // get 10000, 20000 and 30000. Any kind other than sdkQuote is written as an order.
    void writeDocument(FxKindAndNumber doc, int estado = 0, int lines = 2)
    {
        test::FxSalesHeader h;
        h.kind = doc.kind == sdkQuote ? test::FxSalesKind::Quote : test::FxSalesKind::Order;
        h.numero = doc.numero;
        h.estado = estado;
        QList<test::FxSalesLine> rows;
        for (int i = 1; i <= lines; ++i)
            rows << LineOf(i * 10000);
        test::writeSalesDocument(*s_db, h, rows);
    }

    int countOf(const QString &sql) { return CountOf(*s_db, sql); }

    // Holds the warnings raised during one test. GoogleTest builds a new fixture object per test,
    // so indexes into texts() start at 0 each time.
    TfwScriptedMessages messages;
    // Stands in for the edit window: it records focus requests, message bar texts and saves, and
    // its focused field can be set to steer the controller.
    FakeSalesCard card;
};

// Checks a controller before and after its first new header, with settings that differ from each
// other so that a value taken from the wrong setting shows up.
TEST_F(SalesDocumentControllerTest, MembersFiguresAndNewHeaderDefaults)
{
    TSalesDocumentEnvironment env = TestEnvironment();
    env.Settings.AlmacenCentral = QStringLiteral("CENTRAL");
    env.Settings.GrupoContableNego = QStringLiteral("NEGO");
    env.Settings.FmtMoneda = QStringLiteral("#,##0.00");
    env.Settings.FmtPrecioCoste = QStringLiteral("#,##0.0000");
    env.Settings.FmtMargen = QStringLiteral("0.0");
    env.CentroUsuario = QStringLiteral("TIENDA");
    // The centre's row must exist before the controller is built, since its series and warehouse
    // are asserted below before any header is opened.
    s_db->exec(QStringLiteral("DELETE FROM Centros; INSERT INTO Centros (Empresa, Codigo, Almacen, Serie)"
                              " VALUES (1, 'TIENDA', 'TDA', 4)"));
    TpcEdicionDocumentosVentas *c = controller(sdkQuote, env);

    // Look-ups wait until a rule needs them.
    for (const char *name : {"CabBusqueda", "ClientesDirEnvio", "Contadores", "Productos", "BuscarPrecioYDtos",
             "BuscarPorEAN", "ExisteVariante", "FechaUltimaVenta", "CalculoCristal"})
        EXPECT_FALSE(c->HasMember(QString::fromLatin1(name))) << name;
    // Calling the accessor is what creates the member; HasMember only asks and creates nothing, so
    // the loop above does not disturb the result.
    c->Contadores();
    c->CalculoCristal();
    EXPECT_TRUE(c->HasMember(QStringLiteral("Contadores")));
    EXPECT_TRUE(c->HasMember(QStringLiteral("CalculoCristal")));

    // One unposted row of seven amounts with their labels and formats.
    const struct {
        const char *name, *label, *format;
    } figures[] = {
        {"SumaImportes", "Suma Importes", "#,##0.00"},
        {"CosteTotal", "Coste Total", "#,##0.0000"},
        {"MargenTotal", "Margen Total", "0.0"},
        {"BeneficioTotal", "Beneficio Total", "#,##0.00"},
        {"SumaSuplidos", "Suma Suplidos", "#,##0.00"},
        {"ImporteIVA", "Importe IVA", "#,##0.00"},
        {"TotalConIVA", "Total Con IVA", "#,##0.00"},
    };
    // The count together with the look-ups by name below proves that these seven fields exist and
    // no others. ASSERT stops the test here if the count differs.
    ASSERT_EQ(c->Variables->FieldCount(), 7);
    EXPECT_EQ(c->Variables->Name(), QStringLiteral("Variables"));
    // The row stays in Insert state, so figures can be assigned to it without a separate Edit.
    EXPECT_EQ(c->Variables->State(), DataSetState::Insert);
    for (const auto &f : figures) {
        dataset::Field *field = c->Variables->FieldByName(QString::fromLatin1(f.name));
        EXPECT_EQ(field->DataType(), dataset::FieldType::BCD) << f.name;
        EXPECT_EQ(field->DisplayLabel(), QString::fromLatin1(f.label));
        EXPECT_EQ(field->DisplayFormat(), QString::fromLatin1(f.format)) << f.name;
    }

    // The user's centre gives its series and warehouse.
    EXPECT_EQ(c->SerieCentro, 4);
    EXPECT_EQ(c->AlmacenCentro, QStringLiteral("TDA"));

    // Appending applies the new-header defaults, so the checks below read values that no test line
    // has assigned.
    c->Cab->OpenAndAppend();
    EXPECT_EQ(c->Cab->TipoDoc->AsInteger(), sdkQuote);
    // The central warehouse first, then the centre's series and warehouse.
    EXPECT_EQ(c->Cab->Centro->AsString(), QStringLiteral("TIENDA"));
    EXPECT_EQ(c->Cab->Serie->AsInteger(), 4);
    // The settings offer CENTRAL and the centre's row offers TDA; TDA has to win, which fails if
    // the two defaults are applied in the other order.
    EXPECT_EQ(c->Cab->Almacen->AsString(), QStringLiteral("TDA"));
    EXPECT_EQ(c->Cab->GrupoContable->AsString(), QStringLiteral("NEGO"));
    EXPECT_EQ(c->ClienteAnterior, 0);
    EXPECT_TRUE(c->CanAssignNumber());
    EXPECT_TRUE(c->Lin->IsEmpty());
    // An unknown centre aborts the assignment, and the next check shows that the field holds
    // TIENDA again and not the rejected code.
    EXPECT_THROW(c->Cab->Centro->setAsString(QStringLiteral("NOEXISTE")), EAbort);
    EXPECT_EQ(c->Cab->Centro->AsString(), QStringLiteral("TIENDA"));
}

// Each case withdraws exactly one right and grants the other two, so a field tied to the wrong
// right fails in at least one case.
TEST_F(SalesDocumentControllerTest, MissingRightsCloseTheirFieldsOnly)
{
    // The restriction sits in the field's annex, not in the field itself; only the value Never
    // counts as closed here.
    const auto closed
        = [](const dataset::Field *field) { return FieldAnnexOf(field)->EditRestriction == TfwEditRestriction::Never; };
    const struct {
        TSalesDocumentRights rights;
        bool centre, conforme, prices;
    } cases[] = {
        {{.PermisoCambioCentro = true, .AccesoAreasRestingidas = true, .PermisoCambiarPrecios = true}, false, false,
            false},
        {{.PermisoCambioCentro = false, .AccesoAreasRestingidas = true, .PermisoCambiarPrecios = true}, true, false,
            false},
        {{.PermisoCambioCentro = true, .AccesoAreasRestingidas = false, .PermisoCambiarPrecios = true}, false, true,
            false},
        {{.PermisoCambioCentro = true, .AccesoAreasRestingidas = true, .PermisoCambiarPrecios = false}, false, false,
            true},
    };
    for (const auto &k : cases) {
        TSalesDocumentEnvironment env = TestEnvironment();
        env.Rights = k.rights;
        TpcEdicionDocumentosVentas *c = controller(sdkOrder, env);
        EXPECT_EQ(closed(c->Cab->Centro), k.centre);
        // The warehouse on the lines follows the right to change centre, together with the centre
        // on the header.
        EXPECT_EQ(closed(c->Lin->Almacen), k.centre);
        EXPECT_EQ(closed(c->Cab->Conforme), k.conforme);
        // These nine fields share the price right. CantAFacturar is among them although it is a
        // quantity, while Cantidad, checked below, stays open in each case.
        for (const dataset::Field *f :
            {c->Lin->PrecioVenta, c->Lin->PrecioVentaConIVA, c->Lin->CantAFacturar, c->Lin->DtoLinea1,
                c->Lin->DtoLinea2, c->Lin->DtoLinea3, c->Lin->DtoCantidad, c->Lin->DtoCliente, c->Lin->PrecioCosteDL})
            EXPECT_EQ(closed(f), k.prices) << f->FieldName().toStdString();
        EXPECT_FALSE(closed(c->Lin->Cantidad)) << "quantities stay open";
        EXPECT_FALSE(closed(c->Lin->Producto));
    }
}

// Checks that a guard scope puts back the state it found instead of simply clearing the flag, and
// that it does so when an exception unwinds the stack.
TEST_F(SalesDocumentControllerTest, GuardsComeBackOnEveryExit)
{
    TpcEdicionDocumentosVentas *c = controller(sdkQuote);
    try {
        const TSalesGuardScope outer(*c, TSalesGuard::RellenandoCliente);
        {
            // The inner scope finds the flag already set, so its end must leave it set; otherwise
            // the rest of the outer block would run unguarded.
            const TSalesGuardScope inner(*c, TSalesGuard::RellenandoCliente);
        }
        EXPECT_TRUE(c->Guarded(TSalesGuard::RellenandoCliente)) << "an inner scope keeps the outer one's flag";
        // The throw leaves the outer scope without reaching its end normally, so only its
        // destructor can lower the flag.
        throw EStop(QStringLiteral("fallo"));
    } catch (const EStop &) {
    }
    EXPECT_FALSE(c->Guarded(TSalesGuard::RellenandoCliente));
}

TEST_F(SalesDocumentControllerTest, NumbersComeFromTheKindsCounterUnlessTyped)
{
    // Series 0 without a number: refused on Serie, the header unposted.
    TpcEdicionDocumentosVentas *quote = controller(sdkQuote);
    quote->Cab->OpenAndAppend();
    // Series 0 overrides whatever default the append gave, so that no counter can be chosen for
    // the header.
    quote->Cab->Serie->setAsInteger(0);
    try {
        quote->Cab->Post();
        FAIL() << "posted without a series";
    } catch (const EfwDCError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("No puede quedarse sin rellenar."))) << e.what();
        // The message opens with the field's display name, which tells the user which box to fill
        // in.
        EXPECT_TRUE(e.message().startsWith(quote->Cab->Serie->DisplayName())) << e.what();
    }
    // The refused header is still being inserted, so the same record can be corrected and posted
    // below without a new append.
    EXPECT_EQ(quote->Cab->State(), DataSetState::Insert);

    // A typed number takes nothing from the counters.
    quote->Cab->Serie->setAsInteger(1);
    quote->Cab->Numero->setAsString(QStringLiteral("P-77"));
    quote->Cab->Post();
    // The counter table was emptied in SetUp, so zero rows proves that the typed number neither
    // created nor advanced a counter.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM Contadores")), 0);
    EXPECT_EQ(
        countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasCab WHERE TipoDoc = 1 AND Numero = 'P-77'")), 1);
    EXPECT_FALSE(quote->CanAssignNumber()) << "a stored header has its number";

    // Without a number, quotes count on 7 and orders on 8, each in its series.
    for (const auto &[kind, counter] : {std::pair {int(sdkQuote), 7}, std::pair {int(sdkOrder), 8}}) {
        // Each pass uses a new controller, because the kind chooses the counter. The pairs expect
        // the rows (7, 2) for the quote and (8, 2) for the order.
        TpcEdicionDocumentosVentas *c = controller(kind);
        c->Cab->OpenAndAppend();
        c->Cab->Serie->setAsInteger(2);
        c->Cab->Post();
        EXPECT_FALSE(c->UltimoNumero.isEmpty());
        // UltimoNumero and UltimaSerie keep what the last automatic numbering gave, and must match
        // the posted header.
        EXPECT_EQ(c->Cab->Numero->AsString(), c->UltimoNumero);
        EXPECT_EQ(c->UltimaSerie, 2);
        EXPECT_EQ(
            countOf(QStringLiteral("SELECT count(*) FROM Contadores WHERE Codigo = %1 AND Serie = 2").arg(counter)), 1)
            << kind;
    }
}

// Runs the menu actions directly and records which windows they would open, and with which key,
// instead of opening them.
TEST_F(SalesDocumentControllerTest, NumberAndProjectMenus)
{
    QStringList opened;
    // The setter returns the opener it replaces, which is kept so it can be put back. The lambda
    // holds a reference to the local list opened, so it must not stay installed after the test
    // ends.
    const TfwModuleWindowOpener previous
        = SetModuleWindowOpener([&opened](const QString &className, const QVariant &key, bool) -> QVariant {
              QStringList parts;
              for (const QVariant &v : KeyValues(key))
                  parts << v.toString();
              // Flattens each request to class name, a bar and the key parts joined by commas; an
              // order in series 3 asking for its counter gives TkvGN031|8,3.
              opened << className + u'|' + parts.join(u',');
              return {};
          });
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    c->Cab->OpenAndAppend();
    c->Cab->Serie->setAsInteger(3);
    // With the project cleared, its card is expected to open with an empty key, recorded as
    // TkvPY002 and nothing after the bar.
    c->Cab->Proyecto->Clear();
    QList<TSalesMenuItem> menu = c->NumeroMenu();
    ASSERT_EQ(menu.size(), 2);
    EXPECT_EQ(menu[0].Caption, QStringLiteral("Asignar Automático"));
    EXPECT_TRUE(menu[0].Default);
    EXPECT_TRUE(menu[0].Enabled);
    EXPECT_EQ(menu[1].Caption, QStringLiteral("Contadores..."));
    // Assigning takes a number at once but leaves the header unposted, so the user can go on
    // editing or cancel.
    menu[0].Action();
    EXPECT_FALSE(c->Cab->Numero->AsString().isEmpty());
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert) << "numbered, not posted";
    menu[1].Action();
    c->Cab->Post();
    // The menu is asked for again because Enabled is worked out when the list is built; the copy
    // taken earlier still shows the state before the post.
    EXPECT_FALSE(c->NumeroMenu().first().Enabled) << "disabled on a stored header";

    const QList<TSalesMenuItem> project = c->ProyectoMenu();
    ASSERT_EQ(project.size(), 1);
    EXPECT_EQ(project[0].Caption, QStringLiteral("Ficha"));
    project[0].Action();
    SetModuleWindowOpener(previous);
    // The order of the entries matters too: the counter window was opened first, the project card
    // second.
    EXPECT_EQ(opened, (QStringList {QStringLiteral("TkvGN031|8,3"), QStringLiteral("TkvPY002|")}));
}

TEST_F(SalesDocumentControllerTest, TypingANumberMovesToThatDocument)
{
    writeDocument({sdkOrder, QStringLiteral("PED-1")}, 0, 3);
    writeDocument({sdkOrder, QStringLiteral("PED-2")}, 0, 1);
    // Shares no number with the orders, so the search for PED-9 below fails unless the kind is
    // left out of it.
    writeDocument({sdkQuote, QStringLiteral("PED-9")}, 0, 1); // another kind
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);

    // A new header whose typed number exists gives way to that document.
    c->Cab->OpenAndAppend();
    // Assigning the number triggers the search. On a match the unposted header is dropped and the
    // stored one shown, hence Browse instead of Insert, with its three lines loaded.
    c->Cab->Numero->setAsString(QStringLiteral("PED-1"));
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("PED-1"));
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 3);

    // On a stored header: another number moves, an unknown one warns and
    // leaves the current document where it was.
    c->Cab->Edit();
    // Here the typed text is a request to move and not a renaming, so PED-1 keeps its number and
    // PED-2 is shown with its single line.
    c->Cab->Numero->setAsString(QStringLiteral("PED-2"));
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("PED-2"));
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 1);
    c->Cab->Edit();
    c->Cab->Numero->setAsString(QStringLiteral("PED-9"));
    EXPECT_EQ(messages.texts().value(0), QStringLiteral("Numero Inexistente: PED-9"));
    // The failed search also ends the edit, so the rejected text cannot be posted as the number of
    // PED-2.
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("PED-2"));
    // Exactly one request is expected: the successful moves asked for none, and the failed one
    // sends the user back to the number box.
    EXPECT_EQ(card.focusRequests, QList<const dataset::Field *> {c->Cab->Numero});

    // A new number that exists nowhere stays the new document's.
    c->Cab->Append();
    c->Cab->Numero->setAsString(QStringLiteral("PED-3"));
    EXPECT_EQ(c->Cab->State(), DataSetState::Insert);
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("PED-3"));
    // HasMember comes first so that asking does not itself create the look-up header; a member
    // that was not created passes as well.
    EXPECT_FALSE(c->HasMember(QStringLiteral("CabBusqueda")) && c->CabBusqueda()->Active())
        << "the look-up header is closed afterwards";
}

// Estado 1 marks the locked document and 0 an open one; both are quotes, so the second can be
// reached by typing its number.
TEST_F(SalesDocumentControllerTest, AHistoryDocumentRefusesChangesButNavigates)
{
    writeDocument({sdkQuote, QStringLiteral("H-1")}, 1);
    writeDocument({sdkQuote, QStringLiteral("E-1")}, 0);
    TpcEdicionDocumentosVentas *c = controller(sdkQuote);
    // The key is the kind followed by the number.
    c->OpenDocument(QVariantList {sdkQuote, QStringLiteral("H-1")});
    ASSERT_EQ(c->Cab->Estado->AsInteger(), 1);
    EXPECT_EQ(c->Lin->DataSet()->RecordCount(), 2);

    // The refusal aborts before the state changes, and each refused call leaves one text on the
    // card's message bar, so two are expected.
    EXPECT_THROW(c->Cab->Edit(), EAbort);
    EXPECT_THROW(c->Cab->Delete(), EAbort);
    EXPECT_EQ(card.messageBar,
        (QStringList {TpcEdicionDocumentosVentas::HistoryLockText, TpcEdicionDocumentosVentas::HistoryLockText}));
    EXPECT_EQ(TpcEdicionDocumentosVentas::HistoryLockText,
        QStringLiteral("HISTÓRICO.       (Para poder realizar cambios, es necesario retrocederlo)"));
    EXPECT_EQ(c->Cab->State(), DataSetState::Browse);
    // The lines must survive the refused deletion, so the lock has to act before any of them is
    // removed.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE Numero = 'H-1'")), 2);

    // The controller's own changes pass: a comment through the text window.
    ShellServices::Replace(
        &TShellServices::editTextRunner,
        [](const QString &caption, const QString &, bool enterInsertsLines, QString *edited) {
            *edited = caption + (enterInsertsLines ? QStringLiteral(" en líneas") : QString());
            return true;
        },
        "editTextRunner");
    // The button starts the comment editor, whose replacement returns the caption with a suffix
    // and accepts. The change reaches the database although Edit was refused just above, so the
    // controller has to lift its own lock for it.
    FieldAnnexOf(c->Cab->Comentario)->ButtonClick();
    ShellServices::Replace(&TShellServices::editTextRunner, {}, "editTextRunner");
    EXPECT_EQ(card.pendingSaves, 1);
    // The expected text proves two arguments at once: the field's label was passed as caption, and
    // Enter was set to insert lines.
    EXPECT_EQ(testsupport::QueryRows(s_db->connection(),
                  QStringLiteral("SELECT Comentario FROM DocumentosVentasCab WHERE Numero = 'H-1'")),
        QStringList {c->Cab->Comentario->DisplayLabel() + QStringLiteral(" en líneas")});

    // With the number's box focused, typing another number moves to it.
    card.focused = c->Cab->Numero;
    // The same call threw earlier; the only difference is that the card now reports the number's
    // box as focused, which lets the user leave a locked document by typing.
    c->Cab->Edit();
    c->Cab->Numero->setAsString(QStringLiteral("E-1"));
    EXPECT_EQ(c->Cab->Numero->AsString(), QStringLiteral("E-1"));
    EXPECT_EQ(c->Cab->Estado->AsInteger(), 0);
    // Still the two texts from before, so moving away added no further lock notice.
    EXPECT_EQ(card.messageBar.size(), 2);
}

// The limit itself is an allowed day: delivery on 10 May against a limit of 9 May is refused, on 9
// May accepted. A header without a limit accepts any of the dates tried.
TEST_F(SalesDocumentControllerTest, DeliveryDateLimit)
{
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    const struct {
        QDate entrega, tope;
        bool refused;
    } cases[] = {
        {QDate(2026, 5, 10), QDate(2026, 5, 9), true}, {QDate(2026, 5, 9), QDate(2026, 5, 9), false},
        {QDate(2026, 5, 30), QDate(), false}, // no limit
    };
    int n = 0;
    for (const auto &k : cases) {
        c->Cab->OpenAndAppend();
        // Typed numbers T-1 to T-3 keep the counters out of this test and the headers distinct.
        c->Cab->Numero->setAsString(QStringLiteral("T-%1").arg(++n));
        c->Cab->FechaEntrega->setAsDateTime(k.entrega.startOfDay());
        if (k.tope.isValid())
            c->Cab->FechaTopeEntrega->setAsDateTime(k.tope.startOfDay());
        if (k.refused) {
            try {
                c->Cab->Post();
                FAIL() << "a delivery after the limit was posted";
            } catch (const EfwDCError &e) {
                // The error names the limit field, not the delivery date, because the limit is the
                // value reported as too low.
                EXPECT_TRUE(e.message().startsWith(
                    c->Cab->FechaTopeEntrega->DisplayName() + QStringLiteral(": Su valor es inferior al permitido")))
                    << e.what();
            }
            // Drops the refused header, which is still being inserted, before the next case
            // appends its own on the same controller.
            c->Cab->Cancel();
        } else {
            EXPECT_NO_THROW(c->Cab->Post()) << n;
        }
    }
}

// Follows the deletion through its possible stops: folder, header and lines. Each failing case
// checks that nothing after the stop was lost.
TEST_F(SalesDocumentControllerTest, DeletingAQuoteRemovesItsFolderAndLines)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Answers only for the linked-files parameter and gives an empty text for others. The path is
    // captured by value, so the lambda does not depend on root.
    ReplaceService(
        &TfwServices::companyFolderReader,
        [path = root.path()](
            const QString &name) { return name == QLatin1String(kLinkedFilesFolderParameter) ? path : QString(); },
        "companyFolderReader");
    const QString quoteFolder = root.path() + QStringLiteral("/Presupuestos Ventas/Q-1");
    ASSERT_TRUE(QDir().mkpath(quoteFolder));
    writeDocument({sdkQuote, QStringLiteral("Q-1")});
    // An order with the same number as the quote, to catch a deletion of lines that filters by
    // number and forgets the kind.
    writeDocument({sdkOrder, QStringLiteral("Q-1")});

    TpcEdicionDocumentosVentas *quotes = controller(sdkQuote);
    quotes->OpenDocument(QVariantList {sdkQuote, QStringLiteral("Q-1")});
    quotes->Cab->Delete();
    EXPECT_FALSE(QDir(quoteFolder).exists());
    // Only the quote's own folder goes; the parent is shared with other quotes and must remain.
    EXPECT_TRUE(QDir(root.path() + QStringLiteral("/Presupuestos Ventas")).exists());
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasCab WHERE TipoDoc = 1")), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE TipoDoc = 1")), 0);
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE TipoDoc = 2")), 2)
        << "the order of the same number keeps its lines";

    // A folder still holding a file stops the deletion before any line goes.
    writeDocument({sdkQuote, QStringLiteral("Q-2")});
    const QString busy = root.path() + QStringLiteral("/Presupuestos Ventas/Q-2");
    ASSERT_TRUE(QDir().mkpath(busy));
    // The folder must be non-empty for its removal to fail, and closing the file leaves its mere
    // presence as the obstacle.
    QFile file(busy + QStringLiteral("/plano.pdf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    quotes->OpenDocument(QVariantList {sdkQuote, QStringLiteral("Q-2")});
    EXPECT_ANY_THROW(quotes->Cab->Delete());
    // Both lines are still there, so the folder step has to run before the lines are deleted; the
    // other order would leave a quote without lines.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE Numero = 'Q-2'")), 2);

    // A header the database refuses to delete keeps its lines.
    s_db->exec(
        QStringLiteral("CREATE FUNCTION test_refuse_header_delete() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                       " IF OLD.Numero = 'Q-3' THEN RAISE EXCEPTION 'cabecera bloqueada'; END IF; RETURN OLD; END $$;"
                       "CREATE TRIGGER test_refuse_header_delete BEFORE DELETE ON DocumentosVentasCab"
                       " FOR EACH ROW EXECUTE FUNCTION test_refuse_header_delete()"));
    writeDocument({sdkQuote, QStringLiteral("Q-3")});
    quotes->OpenDocument(QVariantList {sdkQuote, QStringLiteral("Q-3")});
    // Calls the deletion directly instead of through Cab, so the failure is seen at the method
    // that removes header and lines together.
    EXPECT_ANY_THROW(quotes->DeleteDocument());
    // The database is shared by the suite, so the trigger and its function are removed as soon as
    // the refusal has been seen; the trigger goes first because it depends on the function.
    s_db->exec(QStringLiteral("DROP TRIGGER test_refuse_header_delete ON DocumentosVentasCab;"
                              "DROP FUNCTION test_refuse_header_delete()"));
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE Numero = 'Q-3'")), 2);
    // Checks the open dataset as well as the table: after a failure the user must see the lines
    // again and be able to go on working.
    EXPECT_EQ(quotes->Lin->DataSet()->RecordCount(), 2) << "the lines are shown again";
    EXPECT_EQ(quotes->Cab->State(), DataSetState::Browse);

    // Orders have no folder step.
    TpcEdicionDocumentosVentas *orders = controller(sdkOrder);
    orders->OpenDocument(QVariantList {sdkOrder, QStringLiteral("Q-1")});
    orders->Cab->Delete();
    // The order's two lines were the ones kept when the quote Q-1 was deleted; now they go with
    // their own header.
    EXPECT_EQ(countOf(QStringLiteral("SELECT count(*) FROM DocumentosVentasLin WHERE TipoDoc = 2")), 0);
    ReplaceService(&TfwServices::companyFolderReader, {}, "companyFolderReader");
}

TEST_F(SalesDocumentControllerTest, OpeningOnALineFocusesItsProduct)
{
    writeDocument({sdkOrder, QStringLiteral("L-1")}, 0, 3);
    TpcEdicionDocumentosVentas *c = controller(sdkOrder);
    // A third key element names a line: 20000 is the second of the three, so staying on the first
    // or the last row would fail.
    c->OpenDocument(QVariantList {sdkOrder, QStringLiteral("L-1"), 20000});
    EXPECT_EQ(c->Lin->Linea->AsInteger(), 20000);
    EXPECT_EQ(card.focusRequests, QList<const dataset::Field *> {c->Lin->Producto});

    // The text is passed in and may be replaced, so a marker value shows whether the controller
    // changed it. It does for the lines and leaves it alone for Variables.
    QString text = QStringLiteral("sin cambio");
    c->GetDeleteConfirmation(c->Lin->DataSet(), text);
    EXPECT_EQ(text, QStringLiteral("¿Borrar Línea?"));
    text = QStringLiteral("sin cambio");
    c->GetDeleteConfirmation(c->Variables, text);
    EXPECT_EQ(text, QStringLiteral("sin cambio"));
}

} // namespace
} // namespace talvo::sales
