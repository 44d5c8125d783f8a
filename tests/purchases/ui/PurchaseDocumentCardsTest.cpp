// The purchase quote and order cards offscreen on a database, and the copy
// of an order as a sales order into another company of the same database.
#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <string>

#include "framework/data/fwContext.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPickers.h"
#include "platform/dataset/core/DataSet.h"
#include "purchases/dmDocumentosCompras.h"
#include "purchases/ui/PurchaseWindows.h"
#include "purchases/kvPV220.h"
#include "purchases/ui/kvPV202.h"
#include "purchases/ui/kvPV220.h"
#include "purchases/ui/kvPV291.h"
#include "purchases/PurchaseNoteFromOrders.h"
#include "purchases/ui/kvPV296.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/FindWindowTestSupport.h"
#include "tests/support/DeferredSteps.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases {
namespace {

using test::FxPurchaseHeader;
using test::FxPurchaseKind;
using test::FxPurchaseLine;

// Runs the quote and order cards, the company copy dialog, the line listings and the window that
// makes a delivery note from orders against one database with two companies. Companies, supplier
// and customers are written once for the suite, while the quote, order and sales order tables are
// emptied before each test, which then writes the documents it needs. Windows are created by class
// name, driven through their own methods and freed by the test. Questions are answered by replies
// queued beforehand in boxes, and callbacks or a recorder stand in for opening other windows.
// CurrentCompany is shared by all of it and has to be 1 again after a copy.
class PurchaseDocumentCardsTest : public test::AreaWindowTest<PurchaseDocumentCardsTest, RegisterPurchaseWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_document_cards"));
        InstallGotoRecordForm();
        const QStringList parameters {QStringLiteral("GrupoContableNego=NEGO"), QStringLiteral("TipoIVA=GENERAL")};
        test::writeCompany(*s_db, test::FxMasterCompany {.parameters = parameters});
        test::writeCompany(
            *s_db, test::FxMasterCompany {.id = 2, .name = QStringLiteral("Filial"), .parameters = parameters});
        test::writeSupplier(*s_db, test::FxSupplier {});
        // Both companies get the same two customers: 5, which can be sold to, and 6, which is
        // blocked. The copy tests pick one of them by number in the target company.
        for (int company : {1, 2}) {
            test::writeBusinessCentre(*s_db, company, QStringLiteral("Central"));
            test::writeCustomer(*s_db, test::FxMasterCustomer {.company = company, .code = 5});
            test::writeCustomer(*s_db, test::FxMasterCustomer {.company = company, .code = 6, .blocked = true});
        }
        // The VAT type company 2's settings give the lines of its sales orders.
        s_db->exec(QStringLiteral("INSERT INTO TiposIVA (Empresa, Nombre, IVA, RE) VALUES (2, 'GENERAL', 21, 5.2)"));
    }
    void SetUp() override
    {
        test::AreaWindowTest<PurchaseDocumentCardsTest, RegisterPurchaseWindows>::SetUp();
        // Tests reuse numbers such as P-1 and N-1, so documents of an earlier test would get in
        // the way. The delivery note tables are not in this list; the test that needs them empty
        // clears them itself.
        s_db->clearTables({QStringLiteral("DocumentosComprasCab"), QStringLiteral("DocumentosComprasLin"),
            QStringLiteral("DocumentosVentasCab"), QStringLiteral("DocumentosVentasLin")});
        // The open company is global state, so a test that ended early in another company would
        // otherwise pass it on to the next.
        CurrentCompany = 1;
    }

    // Writes a document of centre Central. Without lines only the header has content, which is
    // enough for the tests that look at commands, navigation or searches.
    static void document(FxPurchaseKind kind, const char *numero, int estado, const QList<FxPurchaseLine> &lines = {})
    {
        FxPurchaseHeader h;
        h.kind = kind;
        h.numero = QString::fromLatin1(numero);
        h.estado = estado;
        h.centro = QStringLiteral("Central");
        test::writePurchaseDocument(*s_db, h, lines);
    }

    // The cast is unchecked, so className has to name a class derived from
    // TkvPurchaseDocumentCard. The key is a list of kind and number, with 1 for quotes and 2 for
    // orders. The caller frees the card.
    TkvPurchaseDocumentCard *card(const char *className, const QVariant &key)
    {
        auto *w = static_cast<TkvPurchaseDocumentCard *>(CreateModule(QString::fromLatin1(className)));
        w->Link()->KeyValue = key;
        w->ShowModule();
        test::settle();
        return w;
    }

    // A missing command fails the test here and counts as disabled. A caller that expects a
    // disabled command therefore still fails when the caption is misspelt.
    static bool enabled(TkvPurchaseDocumentCard *w, const char *caption)
    {
        QAction *action = w->Command(QString::fromUtf8(caption));
        EXPECT_TRUE(action) << caption;
        return action && action->isEnabled();
    }

    // The pointer goes null by itself when the dialog is destroyed. That is why callers test it
    // again after Execute and free only a dialog that still exists.
    static QPointer<TkvPV296> copyDialog()
    {
        QPointer<TkvPV296> dialog;
        CreateModuleOfClass<TkvPV296>(QStringLiteral("TkvPV296"), dialog);
        return dialog;
    }

    // The name has to be that of a node in the dialog's sheet, as the result of FindNode is used
    // directly.
    static void setNode(TkvPV296 *dialog, const char *name, const QVariant &value)
    {
        dialog->DataSheet()->FindNode(QString::fromLatin1(name))->SetValue(value);
    }
};

// The commands follow the document's state on both cards; the quote card
// has no company copy and names its own line import.
TEST_F(PurchaseDocumentCardsTest, CommandsFollowTheState)
{
    const struct {
        const char *className;
        FxPurchaseKind kind;
        int tipo;
        const char *caption;
        const char *copyLines;
    } cards[] = {{"TkvPV202", FxPurchaseKind::Order, 2, "Pedido Compra", "Copiar de otro Pedido..."},
        {"TkvPV102", FxPurchaseKind::Quote, 1, "Presupuesto Compra", "Copiar de Otro Presupuesto..."}};
    for (const auto &c : cards) {
        // State 0 cannot go back but allows the rest, state 1 allows everything, and state 2
        // allows nothing but going back.
        for (int estado : {0, 1, 2}) {
            SCOPED_TRACE(QStringLiteral("%1 Estado %2").arg(QLatin1String(c.className)).arg(estado).toStdString());
            // D-1 is written again for each state, so the builder is relied on to accept a number
            // that is already there.
            document(c.kind, "D-1", estado);
            TkvPurchaseDocumentCard *w = card(c.className, QVariantList {c.tipo, QStringLiteral("D-1")});
            EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
            EXPECT_EQ(w->Controller()->Header->Numero->AsString(), QStringLiteral("D-1"));
            EXPECT_EQ(enabled(w, "Retroceder..."), estado > 0);
            for (const char *caption : {"Pasar a Histórico...", "Insertar", c.copyLines})
                EXPECT_EQ(enabled(w, caption), estado < 2) << caption;
            // On the quote card the command must not exist at all. Checking only that it is
            // disabled would miss one that is there but greyed out.
            if (c.tipo == 2)
                EXPECT_EQ(enabled(w, "Crear como Pedido de Venta en Empresa..."), estado < 2);
            else
                EXPECT_FALSE(w->Command(QStringLiteral("Crear como Pedido de Venta en Empresa...")));
            w->Free();
        }
    }
}

TEST_F(PurchaseDocumentCardsTest, QuoteCardNamesWhatIsToBeOrdered)
{
    document(FxPurchaseKind::Quote, "Q-1", 0);
    TkvPurchaseDocumentCard *w = card("TkvPV102", QVariantList {1, QStringLiteral("Q-1")});
    // The quote card works on the same line fields as the order card, where they hold what was
    // received, and only the labels change.
    EXPECT_EQ(w->Controller()->Lines->CantRecibida->DisplayLabel(), QStringLiteral("Cant. a Pedir"));
    EXPECT_EQ(w->Controller()->Lines->UnidadesRecibidas->DisplayLabel(), QStringLiteral("Unid. a Pedir"));
    EXPECT_EQ(w->Controller()->Header->Numero->DisplayLabel(), QStringLiteral("Nº Presupuesto"));
    w->Free();
}

// A quote and an order of the same number: the order card never shows the
// quote, and navigating past the last order keeps it.
TEST_F(PurchaseDocumentCardsTest, OrderCardStaysAmongOrders)
{
    document(FxPurchaseKind::Order, "N-1", 0);
    document(FxPurchaseKind::Order, "N-2", 0);
    document(FxPurchaseKind::Quote, "N-3", 0);
    TkvPurchaseDocumentCard *w = card("TkvPV202", QVariantList {2, QStringLiteral("N-1")});
    // The first step goes from N-1 to N-2. The second has no order left to go to: N-3 comes next
    // by number but is a quote, so a card that looked at the number alone would land on it.
    w->NavigateRecord(2);
    EXPECT_EQ(w->Controller()->Header->Numero->AsString(), QStringLiteral("N-2"));
    w->NavigateRecord(2);
    EXPECT_EQ(w->Controller()->Header->Numero->AsString(), QStringLiteral("N-2"));
    EXPECT_EQ(w->Controller()->Header->TipoDoc->AsInteger(), 2);
    w->Free();
}

// The number the finder answers or the user types opens the document of the
// card's own kind, not the other kind's of the same number.
TEST_F(PurchaseDocumentCardsTest, FindAndGoToOpenTheCardsOwnKind)
{
    // Each number exists as an order and as a quote, so a search by number alone could open the
    // wrong one.
    for (FxPurchaseKind kind : {FxPurchaseKind::Order, FxPurchaseKind::Quote})
        for (const char *numero : {"N-1", "N-2"})
            document(kind, numero, 0);
    struct Case {
        const char *card;
        int kind;
        bool typed; // go-to; otherwise find
    };
    for (const Case &c : {Case {"TkvPV202", 2, false}, Case {"TkvPV202", 2, true}, Case {"TkvPV102", 1, false},
             Case {"TkvPV102", 1, true}}) {
        SCOPED_TRACE(std::string(c.card) + (c.typed ? " go-to" : " find"));
        TkvPurchaseDocumentCard *w = card(c.card, QVariantList {c.kind, QStringLiteral("N-1")});
        ASSERT_EQ(w->Controller()->Header->Numero->AsString(), QStringLiteral("N-1"));
        {
            const test::DeferredContext scope = test::NewDeferredContext();
            // Queued before the search starts, because the form it opens is expected to wait for
            // an answer. The callback has no pointer to that form and looks for it among the
            // visible module forms, which include the card itself.
            QTimer::singleShot(0, scope.get(), [] {
                for (QWidget *widget : QApplication::allWidgets()) {
                    auto *form = qobject_cast<TfwModuleForm *>(widget);
                    if (!form || !form->isVisible())
                        continue;
                    // The go-to form is recognised by its class, the finder by the LOOKUP mode of
                    // its link. The card is neither, so the loop passes over it.
                    if (auto *goTo = qobject_cast<TfwFormGotoRecord *>(form)) {
                        goTo->SetRecordID(QStringLiteral("N-2"));
                        goTo->CloseWithResult(mrOk);
                        return;
                    }
                    if (form->Link()->Mode() == QLatin1String("LOOKUP")) {
                        // The answer is put on the link before the form closes, so it is in place
                        // when the card goes on.
                        form->Link()->ResultValue = QStringLiteral("N-2");
                        form->CloseWithResult(mrOk);
                        return;
                    }
                }
            });
            if (c.typed)
                w->GoToKey();
            else
                w->Find();
            test::settle();
        }
        // The card was opened on N-1, so N-2 shows that the answer was used, and the kind shows
        // that it was looked up among the card's own documents.
        EXPECT_EQ(w->Controller()->Header->Numero->AsString(), QStringLiteral("N-2"));
        EXPECT_EQ(w->Controller()->Header->TipoDoc->AsInteger(), c.kind);
        w->Free();
    }
}

TEST_F(PurchaseDocumentCardsTest, NewOrderForSupplier)
{
    // An empty number opens the card without naming a document, and the new order is then started
    // from it.
    auto *w = static_cast<TkvPV202 *>(card("TkvPV202", QVariantList {2, QString()}));
    w->NewForSupplier(1);
    EXPECT_EQ(w->Controller()->Header->TipoDoc->AsInteger(), 2);
    EXPECT_EQ(w->Controller()->Header->ComProveedor->AsInteger(), 1);
    EXPECT_EQ(w->Controller()->Header->ComNombre->AsString(), QStringLiteral("Proveedor de Pruebas"));
    // The new order was never saved; its changes are dropped before the card is freed.
    w->CancelChanges();
    w->Free();
}

// A line with no product, 2 units and the given price. Clearing the product makes it free text, so
// no product can supply a price or a weight.
FxPurchaseLine freeLine(int linea, const char *precio)
{
    FxPurchaseLine l;
    l.linea = linea;
    l.producto.clear();
    l.unidades = QStringLiteral("2");
    l.precio = QString::fromLatin1(precio);
    return l;
}

// Into company 2: the sales order is written there, free-text lines sold at
// what they were bought for, and both documents name each other.
TEST_F(PurchaseDocumentCardsTest, OrderCopiedIntoAnotherCompany)
{
    document(FxPurchaseKind::Order, "P-1", 0, {freeLine(10000, "12.5"), freeLine(20000, "0")});
    QPointer<TkvPV296> dialog = copyDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->ModuleCaption(), QStringLiteral("Crear comp Pedido de Venta en Empresa"));
    // Has to come before the nodes are set: it ties the dialog to P-1, and a false result means
    // the dialog must not go on.
    ASSERT_TRUE(dialog->PrepareValues(QStringLiteral("P-1")));
    setNode(dialog, "EmpresaDestino", 2);
    setNode(dialog, "Cliente", 5);
    setNode(dialog, "Almacen", QStringLiteral("Central"));
    bool opened = false;
    // Opening the sales order is replaced by a flag. It has to stay false, as the new order
    // belongs to a company that is not the open one.
    dialog->OpenSalesOrder = [&opened](const QString &) { opened = true; };
    dialog->Execute();
    EXPECT_FALSE(opened);
    EXPECT_EQ(int(CurrentCompany), 1);
    const QStringList orders = test::salesOrderRows(*s_db, 2);
    ASSERT_EQ(orders.size(), 1);
    // A row reads number, purchase order, customer and warehouse, split by bars. The number is
    // assigned during the copy, so it is cut off and kept, and the rest is compared as fixed text.
    const QString numero = orders.at(0).section(u'|', 0, 0);
    EXPECT_EQ(orders.at(0).section(u'|', 1), QStringLiteral("P-1|5|Central"));
    EXPECT_TRUE(test::salesOrderRows(*s_db, 1).isEmpty());
    const QStringList lines = test::salesOrderLineRows(*s_db, 2, numero);
    ASSERT_EQ(lines.size(), 2);
    // The price is the field at index 4, counted from 0. The line bought at 0 is still copied and
    // stays at 0.
    EXPECT_EQ(lines.at(0).section(u'|', 4).toDouble(), 12.5);
    EXPECT_EQ(lines.at(1).section(u'|', 4).toDouble(), 0);
    // The link back: the purchase order keeps the new number in NReferencia, while the sales order
    // row above holds P-1.
    EXPECT_EQ(test::purchaseDocumentColumn(*s_db, 2, QStringLiteral("P-1"), QStringLiteral("NReferencia")), numero);
    EXPECT_TRUE(boxes.texts().contains(
        QStringLiteral("Se ha creado el Pedido de Venta: ") + numero + QStringLiteral(" en la empresa 2")));
    if (dialog)
        dialog->Free();
}

// A blocked customer of the target company: nothing in either company and
// the open company given back; no customer stops before anything runs.
TEST_F(PurchaseDocumentCardsTest, RefusedCopyWritesNothing)
{
    document(FxPurchaseKind::Order, "P-1", 0, {freeLine(10000, "3")});
    const struct {
        int cliente;
        // Customer 6 exists in company 2 but is blocked, while 0 stands for a field left empty.
        // The first is refused during the copy, the second by the check on the dialog's fields.
        const char *message;
    } cases[] = {{6, "Cliente Bloqueado: 6"}, {0, "Debe llenar el campo Cliente"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        QPointer<TkvPV296> dialog = copyDialog();
        ASSERT_TRUE(dialog->PrepareValues(QStringLiteral("P-1")));
        setNode(dialog, "EmpresaDestino", 2);
        setNode(dialog, "Cliente", c.cliente);
        // Both refusals arrive as EStop. The failure line is reached only if Execute returns
        // normally, and an exception of another type would leave the test and fail it.
        try {
            dialog->Execute();
            ADD_FAILURE() << "copied";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        }
        // Checked after each refusal, because a copy into company 2 that stops halfway must still
        // leave company 1 open.
        EXPECT_EQ(int(CurrentCompany), 1);
        EXPECT_TRUE(test::salesOrderRows(*s_db, 2).isEmpty());
        EXPECT_TRUE(
            test::purchaseDocumentColumn(*s_db, 2, QStringLiteral("P-1"), QStringLiteral("NReferencia")).isEmpty());
        if (dialog)
            dialog->Free();
    }
}

// Into the open company (target left at 0) the new order opens; an order
// already linked asks first, and No leaves the dialog unshown.
TEST_F(PurchaseDocumentCardsTest, CopyIntoOwnCompanyOpensTheSalesOrder)
{
    // An order without lines can be copied too: the sales order is expected to exist and to have
    // no lines.
    document(FxPurchaseKind::Order, "P-1", 0);
    QPointer<TkvPV296> dialog = copyDialog();
    ASSERT_TRUE(dialog->PrepareValues(QStringLiteral("P-1")));
    setNode(dialog, "EmpresaDestino", 0);
    setNode(dialog, "Cliente", 5);
    QString opened;
    // Here the target is the open company, so the callback must be called with the new number. It
    // is compared with the one in the database and used again in the message below.
    dialog->OpenSalesOrder = [&opened](const QString &number) { opened = number; };
    dialog->Execute();
    const QStringList orders = test::salesOrderRows(*s_db, 1);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(opened, orders.at(0).section(u'|', 0, 0));
    EXPECT_TRUE(test::salesOrderLineRows(*s_db, 1, opened).isEmpty());
    if (dialog)
        dialog->Free();

    // This half depends on the copy above, which linked P-1 to a sales order. The reply is queued
    // first because PrepareValues asks its question while it runs.
    QPointer<TkvPV296> again = copyDialog();
    boxes.answer(TfwScriptedMessages::result(mrNo));
    EXPECT_FALSE(again->PrepareValues(QStringLiteral("P-1")));
    EXPECT_TRUE(
        boxes.texts().contains(QStringLiteral("Este Pedido de compra ya esta vinculado con el Pedido de Venta: ")
            + opened + QStringLiteral(". ¿Desea continuar?")));
    if (again)
        again->Free();
}

// Each listing holds its own kind's lines; the amount in local currency is
// the line's times the rate (0 at rate 0), and a line without product
// weighs nothing. A line opens its card on [kind, number, line].
TEST_F(PurchaseDocumentCardsTest, ListingsShowTheirKindInLocalCurrency)
{
    const struct {
        FxPurchaseKind kind;
        const char *numero;
        // Rate of the document. With a line amount of 10, rate 2 gives 20, rate 0 gives 0 and rate
        // 1 gives 10.
        double cotizacion;
    } documents[]
        = {{FxPurchaseKind::Order, "P-1", 2}, {FxPurchaseKind::Order, "P-0", 0}, {FxPurchaseKind::Quote, "Q-1", 1}};
    for (const auto &d : documents) {
        FxPurchaseHeader h;
        h.kind = d.kind;
        h.numero = QString::fromLatin1(d.numero);
        h.cotizacion = d.cotizacion;
        h.centro = QStringLiteral("Central");
        FxPurchaseLine l = freeLine(10000, "5");
        // Matches the line from freeLine: 2 units at 5.
        l.importe = QStringLiteral("10");
        test::writePurchaseDocument(*s_db, h, {l});
    }
    const struct {
        const char *className;
        const char *caption;
        QStringList rows; // "Numero|_ImporteDL|_PesoBruto"
    } listings[] = {{"TkvPV220", "Lista Pedidos Compra", {"P-0|0|0", "P-1|20|0"}},
        {"TkvPV120", "Listado Presupuestos Compra", {"Q-1|10|0"}}};
    for (const auto &c : listings) {
        SCOPED_TRACE(c.className);
        auto *w = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QString::fromLatin1(c.className)));
        w->ShowModule();
        test::settle();
        EXPECT_EQ(w->ModuleCaption(), QString::fromUtf8(c.caption));
        w->StartReport(3);
        test::settle();
        QStringList out;
        // The rows are read from the query behind the report, so the figures are checked without
        // the printed page.
        TfwQuery *rows = w->Report()->Maker()->QueryData();
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("Numero"))->AsString() + u'|'
                    + QString::number(rows->FieldByName(QStringLiteral("_ImporteDL"))->AsFloat()) + u'|'
                    + QString::number(rows->FieldByName(QStringLiteral("_PesoBruto"))->AsFloat());
        // Sorted so that the order of the report does not matter. The expected rows are written in
        // sorted order, P-0 before P-1.
        out.sort();
        EXPECT_EQ(out, c.rows);
        w->Free();
        test::settle();
    }
    test::RecordedWindowOpener recorder;
    // The drill-down is called on the report itself, without a window, and the recorder notes what
    // it would have opened. Type 1 makes it the quotes report, so a line has to open the quote
    // card.
    TqrDocumentosCompras report(SessionConnection, SessionContext());
    report.SetDocumentType(1);
    report.DoDrillDown(nullptr, nullptr, QVariantList {1, QStringLiteral("Q-1"), 10000});
    // An empty key must open nothing, so the recorder still holds just the entry of the line
    // before.
    report.DoDrillDown(nullptr, nullptr, QVariant()); // a totals line
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(std::get<0>(recorder.opened[0]), QStringLiteral("TkvPV102"));
    EXPECT_EQ(std::get<1>(recorder.opened[0]), QVariant(QVariantList {1, QStringLiteral("Q-1"), 10000}));
}

// Values that pass every check, so a case that spoils one of them can fail for that reason only.
// The number and supplier also fit the repeated-note test.
TSupplierNoteInput fullNote()
{
    return TSupplierNoteInput {.Proveedor = QStringLiteral("1"),
        .NumeroAlbaran = QStringLiteral("SUP-7"),
        .Fecha = QDate(2026, 3, 2),
        .Almacen = QStringLiteral("Central"),
        .Serie = 1};
}

// The values are asked in their order, the first missing one named.
TEST_F(PurchaseDocumentCardsTest, NoteFromOrdersNeedsEveryValue)
{
    // Two cases clear a second value to prove the order: without date and supplier the date is
    // named, and without number and series the number is. Text of spaces alone counts as missing,
    // and so does series 0.
    const struct {
        const char *caption;
        void (*clear)(TSupplierNoteInput &);
    } cases[] = {
        {"Fecha Albarán",
            [](TSupplierNoteInput &v) {
                v.Fecha = QDate();
                v.Proveedor.clear();
            }},
        {"Proveedor", [](TSupplierNoteInput &v) { v.Proveedor = QStringLiteral("  "); }},
        {"Nº Albarán Proveedor",
            [](TSupplierNoteInput &v) {
                v.NumeroAlbaran.clear();
                v.Serie = 0;
            }},
        {"Serie", [](TSupplierNoteInput &v) { v.Serie = 0; }},
        {"Almacen", [](TSupplierNoteInput &v) { v.Almacen = QStringLiteral(" "); }},
    };
    auto *w = static_cast<TkvPV291 *>(CreateModule(QStringLiteral("TkvPV291")));
    EXPECT_EQ(w->ModuleCaption(), QStringLiteral("Crear Albarán a partir de Pedidos"));
    int received = 0;
    // Counts the calls that get past the checks. It has to stay at 0, since no case supplies every
    // value.
    w->ReceiveOrders = [&received](const TSupplierNoteInput &) {
        ++received;
        return QString();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption);
        // Each case starts from a full set, so values cleared by the one before do not carry over
        // in the window they share.
        TSupplierNoteInput values = fullNote();
        c.clear(values);
        w->SetValues(values);
        try {
            w->Execute();
            ADD_FAILURE() << "accepted";
        } catch (const EStop &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Debe rellenar el campo ") + QString::fromUtf8(c.caption));
        }
    }
    EXPECT_EQ(received, 0);
    w->Free();
}

// A note number the supplier already used asks (whatever the date); Yes
// shows that note and keeps the values, No goes on. The same number of
// another supplier asks nothing. After each run the number and date go,
// whether a note was made or not.
TEST_F(PurchaseDocumentCardsTest, NoteFromOrdersAsksForARepeatedNote)
{
    // Not covered by the fixture's SetUp, and a note left by another test could change which
    // numbers count as used.
    s_db->clearTables({QStringLiteral("AlbaranesComprasCab"), QStringLiteral("AlbaranesComprasLin")});
    FxPurchaseHeader note;
    note.numero = QStringLiteral("A-9");
    // Differs from the date in fullNote, 2 March 2026, so the question shows that the date plays
    // no part in the match. The message gives it as 01/12/2025.
    note.fecha = QDate(2025, 12, 1);
    note.provAlbaran = QStringLiteral("SUP-7");
    test::writePurchaseDocument(*s_db, note, {});
    // The same header is changed and written again as a second note, of supplier 2. It keeps the
    // date of the first.
    note.numero = QStringLiteral("A-10");
    note.proveedor = 2;
    note.provAlbaran = QStringLiteral("SUP-8");
    test::writePurchaseDocument(*s_db, note, {});

    test::RecordedWindowOpener recorder;
    auto *w = static_cast<TkvPV291 *>(CreateModule(QStringLiteral("TkvPV291")));
    QStringList received;
    QString made;
    // Stands in for receiving the orders: it notes the supplier's number and returns whatever made
    // holds at that moment. Empty means no note was created; the test sets a number later for the
    // last run.
    w->ReceiveOrders = [&received, &made](const TSupplierNoteInput &v) {
        received << v.NumeroAlbaran;
        return made;
    };
    w->SetValues(fullNote());
    // The reply has to be queued before Execute asks.
    boxes.answer(TfwScriptedMessages::result(mrYes));
    w->Execute();
    EXPECT_EQ(boxes.texts().value(0),
        QStringLiteral("Ya existe otro albarán de este proveedor con la misma numeración y con fecha 01/12/2025. "
                       "¿Desea verlo?"));
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(std::get<1>(recorder.opened[0]), QVariant(QStringLiteral("A-9")));
    // With Yes the run ends at showing A-9: nothing is received and the values stay for another
    // try.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_EQ(w->Values().NumeroAlbaran, QStringLiteral("SUP-7"));

    boxes.answer(TfwScriptedMessages::result(mrNo));
    w->Execute();
    EXPECT_EQ(received, QStringList {QStringLiteral("SUP-7")});
    EXPECT_EQ(recorder.opened.size(), 1);
    EXPECT_TRUE(w->Values().NumeroAlbaran.isEmpty());
    EXPECT_FALSE(w->Values().Fecha.isValid());
    EXPECT_EQ(w->Values().Proveedor, QStringLiteral("1"));

    // A full set is needed again, as the last run cleared the number and the date.
    TSupplierNoteInput other = fullNote();
    other.NumeroAlbaran = QStringLiteral("SUP-8");
    w->SetValues(other);
    made = QStringLiteral("A-11");
    // The count is taken before the run to show that nothing was asked. SUP-8 is in use, but by
    // supplier 2, and these values are for supplier 1.
    const int questions = int(boxes.texts().size());
    w->Execute();
    EXPECT_EQ(int(boxes.texts().size()), questions);
    // A returned number opens the new note's card. It is the second entry, after A-9 from the
    // first run.
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(std::get<0>(recorder.opened[1]), QStringLiteral("TkvPV302"));
    EXPECT_EQ(std::get<1>(recorder.opened[1]), QVariant(QStringLiteral("A-11")));
    w->Free();
}

} // namespace
} // namespace talvo::purchases
