// The designs the sales document cards open with, on a new installation at
// 1280x800: each shows the header fields its description names with their
// captions, the customer, the ship-to address and the totals with their
// values; its lines grid starts with product, description, quantity, price,
// discount and amount, keeps its keys hidden and read only, and a Tab moves
// through the columns in that order; nothing on it is cut. A layout a user
// stored is shown instead of the default one. With TALVO_SCREENSHOTS_DIR set
// the invoice, order and delivery-note cards are pictured there
// (scripts/screenshots).
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMainWindow>
#include <QSqlQuery>
#include <QTest>

#include "framework/data/fwDBQuery.h"
#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "sales/DocumentCardLayouts.h"
#include "sales/SalesTexts.h"
#include "sales/ui/SalesWindows.h"
#include "sales/ui/kvVE202.h"
#include "sales/ui/kvVE302.h"
#include "sales/ui/kvVE402.h"
#include "stock/ui/StockWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/StandardCardChecks.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/ProductBuilders.h"
#include "tests/support/SalesBuilders.h"

namespace talvo::sales::cardlayoutstest {

// Opens the quote, order, delivery-note and invoice cards on documents written once for the suite,
// and compares what they show with a table of expectations, kCards. The fixture's helpers open a
// card and find its edits, captions and lines grid by field or object name. One test walks all
// four cards, one types into a field and reads the saved value from the database, and one stores a
// layout before opening the card. The stored layouts are emptied before each test, so a card shows
// its default design unless the test stores another.
void registerCardWindows()
{
    RegisterStockWindows();
    RegisterSalesWindows();
}

// Used both to write the documents and to check the cards, so the two cannot drift apart.
const QString kCustomer = QStringLiteral("Distribuciones Levante, S.L.");
const QString kShipTo = QStringLiteral("Almacén Sagunto");

// What a user reads on the card, by field.
const QVariantMap kCustomerColumns {{QStringLiteral("VenNombre"), kCustomer},
    {QStringLiteral("NIF"), QStringLiteral("B12345674")},
    {QStringLiteral("VenDirec1"), QStringLiteral("Avenida del Puerto, 125")},
    {QStringLiteral("VenPoblacion"), QStringLiteral("Valencia")},
    {QStringLiteral("VenCPostal"), QStringLiteral("46023")}, {QStringLiteral("FormaPago"), QStringLiteral("CONTADO")},
    {QStringLiteral("SuReferencia"), QStringLiteral("REF-117")}, {QStringLiteral("EnvCodigo"), QStringLiteral("2")},
    {QStringLiteral("EnvNombre"), kShipTo},
    {QStringLiteral("EnvDirec1"), QStringLiteral("Polígono Ingruinsa, parcela 14")},
    {QStringLiteral("EnvPoblacion"), QStringLiteral("Sagunto")},
    {QStringLiteral("EnvCPostal"), QStringLiteral("46520")}, {QStringLiteral("EnvEstado"), QStringLiteral("Valencia")},
    {QStringLiteral("Comentario"), QStringLiteral("Entregar por la mañana, muelle 3")}};

// Two lines at 21 %: bases 40, VAT 8.40, total 48.40.
QList<test::FxSalesLine> documentLines()
{
    // The amounts are given, not worked out: 2 x 5 = 10 and 12.1 with VAT, 3 x 10 = 30 and 36.3
    // with VAT. Whoever changes a quantity or price has to change these, the invoice's amounts and
    // the totals expected in the test as well.
    return {{.linea = 10000,
                .unidades = QStringLiteral("2"),
                .precio = QStringLiteral("5"),
                .importe = QStringLiteral("10"),
                .importeConIVA = QStringLiteral("12.1")},
        {.linea = 20000,
            .unidades = QStringLiteral("3"),
            .precio = QStringLiteral("10"),
            .importe = QStringLiteral("30"),
            .importeConIVA = QStringLiteral("36.3")}};
}

// A number shown as the edit shows it ("1.234,5"), read back.
double shownNumber(const QString &text)
{
    QString plain = text;
    plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // Empty or unreadable text gives -1, which matches none of the expected totals, so the check
    // fails instead of passing as zero.
    return ok ? value : -1;
}

// What is expected of one card. The tests hold no branches by document kind: whatever differs
// between the cards is a value here.
struct CardCase {
    const char *className;
    // A list of kind and number for quotes and orders, a plain number for delivery notes and
    // invoices.
    QVariant key;
    // Takes no arguments, so a layout that depends on the document kind needs a small wrapper such
    // as orderLayout.
    TfwCardLayoutDescription (*description)();
    const char *nameField; // the customer's name on the header
    const char *priceField;
    // Key columns of the lines grid, which have to be present but hidden and read only.
    QStringList keys;
    const char *totals[3]; // bases, VAT and total, data set and field
    const char *picture; // empty: none
};

// Fixes the document kind so that the function fits CardCase::description.
TfwCardLayoutDescription orderLayout()
{
    return SalesDocumentCardLayout(sdkOrder);
}
TfwCardLayoutDescription quoteLayout()
{
    return SalesDocumentCardLayout(sdkQuote);
}

// The order matters: other tests take the order card as kCards[1] and the delivery note as
// kCards[2]. The invoice names its customer field and its totals differently from the others.
const CardCase kCards[] = {
    {"TkvVE102", QVariantList {sdkQuote, QStringLiteral("PR-0001")}, quoteLayout, "VenNombre", "PrecioVenta",
        {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        {"SumaImportes", "ImporteIVA", "TotalConIVA"}, ""},
    {"TkvVE202", QVariantList {sdkOrder, QStringLiteral("PV-0001")}, orderLayout, "VenNombre", "PrecioVenta",
        {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        {"SumaImportes", "ImporteIVA", "TotalConIVA"}, "pedido-venta-1280x800.png"},
    {"TkvVE302", QStringLiteral("AL-0001"), DeliveryNoteCardLayout, "VenNombre", "PrecioVenta",
        {QStringLiteral("Numero"), QStringLiteral("Linea")}, {"SumaImportes", "ImporteIVA", "TotalAlbaranConIVA"},
        "albaran-venta-1280x800.png"},
    {"TkvVE402", QStringLiteral("FV-0001"), SalesInvoiceCardLayout, "Nombre", "PrecioVenta",
        {QStringLiteral("Empresa"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        {"ImporteNeto", "ImporteIVA", "TotalFactura"}, "factura-venta-1280x800.png"},
};

// The documents are shared by the whole suite, so a test that saves changes uses PV-0002 or
// AL-0002 and leaves the ones checked in detail untouched.
class SalesCardLayoutsTest : public test::AreaWindowTest<SalesCardLayoutsTest, registerCardWindows> {
protected:
    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("sales_card_layouts"));
        test::writeCustomer(*s_db, test::FxMasterCustomer {.name = kCustomer});
        test::writeProduct(*s_db, test::FxProduct {});
        // The same 21 % that the amounts in documentLines() are based on.
        test::writePostingVatType(
            *s_db, QStringLiteral("GENERAL"), QStringLiteral("21"), QStringLiteral("0"), QStringLiteral("47700000"));
        writeDocument(test::FxSalesKind::Quote, QStringLiteral("PR-0001"), 0);
        writeDocument(test::FxSalesKind::Order, QStringLiteral("PV-0001"), 0);
        writeDocument(test::FxSalesKind::DeliveryNote, QStringLiteral("AL-0001"), 2);
        // These two stay at estado 0 for the test that edits a card, and get none of the customer
        // columns below.
        writeDocument(test::FxSalesKind::Order, QStringLiteral("PV-0002"), 0);
        writeDocument(test::FxSalesKind::DeliveryNote, QStringLiteral("AL-0002"), 0);
        for (const auto &[kind, numero] :
            {std::pair {test::FxSalesKind::Quote, "PR-0001"}, std::pair {test::FxSalesKind::Order, "PV-0001"},
                std::pair {test::FxSalesKind::DeliveryNote, "AL-0001"}}) {
            // Line number 0 addresses the header; 10000 and 20000 address the lines.
            test::setSalesDocumentColumns(*s_db, kind, QString::fromLatin1(numero), 0, kCustomerColumns);
            for (const int linea : {10000, 20000})
                test::setSalesDocumentColumns(*s_db, kind, QString::fromLatin1(numero), linea,
                    {{QStringLiteral("Descripcion"), QStringLiteral("Aceite de oliva virgen extra 5 l")},
                        {QStringLiteral("DtoLinea1"), QStringLiteral("0")}});
        }
        // Links the note to the invoice. The invoice is given no ship-to address of its own, yet
        // its card is expected to show the one this note carries.
        test::setSalesDocumentColumns(*s_db, test::FxSalesKind::DeliveryNote, QStringLiteral("AL-0001"), 0,
            {{QStringLiteral("NumFactura"), QStringLiteral("FV-0001")}});
        test::FxInvoiced invoice;
        invoice.header.numero = QStringLiteral("FV-0001");
        // The sums of the same two lines, so one set of expected totals serves the invoice and the
        // other documents.
        invoice.header.importeNeto = QStringLiteral("40");
        invoice.header.importeIVA = QStringLiteral("8.4");
        invoice.estado = 3; // "Contabilizada"
        invoice.nombre = kCustomer;
        invoice.total = QStringLiteral("48.4");
        invoice.albaranes = {QStringLiteral("AL-0001")};
        test::writeInvoiced(*s_db, invoice);
        // Completes the row writeInvoiced has just created, so it has to come after it. The
        // address columns have no "Ven" prefix here, unlike those of the other documents.
        test::setRowColumns(*s_db, QStringLiteral("FacturasVentas"),
            {{QStringLiteral("Empresa"), 1}, {QStringLiteral("Numero"), QStringLiteral("FV-0001")}},
            {{QStringLiteral("NIF"), QStringLiteral("B12345674")},
                {QStringLiteral("Direc1"), QStringLiteral("Avenida del Puerto, 125")},
                {QStringLiteral("Poblacion"), QStringLiteral("Valencia")},
                {QStringLiteral("CPostal"), QStringLiteral("46023")},
                {QStringLiteral("ClienteEstado"), QStringLiteral("Valencia")},
                {QStringLiteral("FormaPago"), QStringLiteral("CONTADO")},
                {QStringLiteral("Comentario"), QStringLiteral("Factura de los pedidos de mayo")}});
    }
    void SetUp() override
    {
        Base::SetUp();
        // A layout left by an earlier test would replace the default design; emptying both tables
        // makes the tests independent of their order.
        s_db->exec(QStringLiteral("DELETE FROM _Modules"));
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
    }
    using Base = test::AreaWindowTest<SalesCardLayoutsTest, registerCardWindows>;

    static void writeDocument(test::FxSalesKind kind, const QString &numero, int estado)
    {
        test::FxSalesHeader h;
        h.kind = kind;
        h.numero = numero;
        h.estado = estado;
        test::writeSalesDocument(*s_db, h, documentLines());
    }

    // Opens the card of a case on its document. The key is set before the card is shown, because
    // showing it is what loads the document. The caller closes the card.
    TfwMFData *card(const CardCase &c)
    {
        auto *w = qobject_cast<TfwMFData *>(CreateModule(QString::fromLatin1(c.className)));
        w->Link()->KeyValue = c.key;
        w->ShowModule();
        test::settle();
        return w;
    }

    // Finds the first edit bound to a field, ignoring case, or gives null. An edit counts only if
    // nothing between it and the card hides it, so a field that was placed but is out of sight is
    // reported as missing.
    static layout::TfwDBEdit *editOf(const TfwMFData &card, const QString &field)
    {
        for (layout::TfwDBEdit *edit : card.DesignPanel()->findChildren<layout::TfwDBEdit *>())
            if (edit->DataField().compare(field, Qt::CaseInsensitive) == 0 && edit->isVisibleTo(&card))
                return edit;
        return nullptr;
    }

    // The caption of the label the layout gives the edit (fwLabel<n + 1>).
    static QString captionOf(const TfwMFData &card, const layout::TfwDBEdit &edit)
    {
        // The number is taken from the object name: "fwDBEdit7" gives 7, and its caption is then
        // looked for in "fwLabel8".
        const int n = edit.objectName().mid(QStringLiteral("fwDBEdit").size()).toInt();
        const auto *label = card.DesignPanel()->findChild<layout::TfwLabel *>(QStringLiteral("fwLabel%1").arg(n + 1));
        // Without a label the caption is empty, which never equals an expected one, as those end
        // in a colon.
        return label ? label->text() : QString();
    }

    // The same object name serves all the cards; null if the card has no such grid.
    static TfwDBGrid *gridOf(const TfwMFData &card)
    {
        return card.findChild<TfwDBGrid *>(QStringLiteral("GridLineas"));
    }
};

TEST_F(SalesCardLayoutsTest, EachCardShowsItsHeaderTotalsShipToAndLinesUncut)
{
    for (const CardCase &c : kCards) {
        SCOPED_TRACE(c.className);
        TfwMFData *w = card(c);
        ASSERT_NE(w->DesignPanel(), nullptr);

        // Every described field, with its caption (the field's label unless
        // the description gives one).
        const TfwCardLayoutDescription d = c.description();
        // Rows outside any group and rows inside the groups go into one list, so no described
        // field escapes the check.
        QList<TfwCardLayoutRow> rows = d.Rows;
        for (const TfwCardLayoutGroup &g : d.Groups)
            rows << g.Rows;
        for (const TfwCardLayoutRow &row : rows)
            for (const TfwCardLayoutItem &item : row) {
                SCOPED_TRACE(item.Field.toStdString());
                const layout::TfwDBEdit *edit = editOf(*w, item.Field);
                ASSERT_NE(edit, nullptr);
                ASSERT_NE(edit->BoundField(), nullptr);
                // A caption in the description wins over the field's own label; the layout adds
                // the colon, so "Pedido" is shown as "Pedido:".
                const QString caption = item.Caption.isEmpty() ? edit->BoundField()->DisplayLabel() : item.Caption;
                EXPECT_EQ(captionOf(*w, *edit), caption + u':');
            }

        // The customer, the ship-to address and the totals with their values.
        EXPECT_EQ(editOf(*w, QString::fromLatin1(c.nameField))->text(), kCustomer);
        EXPECT_EQ(editOf(*w, QStringLiteral("EnvNombre"))->text(), kShipTo);
        EXPECT_EQ(editOf(*w, QStringLiteral("EnvPoblacion"))->text(), QStringLiteral("Sagunto"));
        // In the order of CardCase::totals. The shown text is read back as a number, so the count
        // of decimals on the card does not matter.
        const double totals[] = {40, 8.4, 48.4};
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(shownNumber(editOf(*w, QString::fromLatin1(c.totals[i]))->text()), totals[i])
                << c.totals[i] << " " << editOf(*w, QString::fromLatin1(c.totals[i]))->text().toStdString();

        // The lines: what a user fills first, the keys out of sight and
        // closed to typing.
        TfwDBGrid *grid = gridOf(*w);
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->DataSet() && grid->DataSet()->Active());
        EXPECT_EQ(grid->DataSet()->RecordCount(), 2);
        // Visible columns only, in grid order.
        QStringList shown;
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (!grid->isColumnHidden(i))
                shown << grid->ColumnAt(i)->FieldName();
        // Just the first six are fixed; further visible columns may follow.
        EXPECT_EQ(shown.mid(0, 6),
            (QStringList {QStringLiteral("Producto"), QStringLiteral("Descripcion"), QStringLiteral("Cantidad"),
                QString::fromLatin1(c.priceField), QStringLiteral("DtoLinea1"), QStringLiteral("Importe")}));
        for (const QString &key : c.keys) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_FALSE(shown.contains(key));
            // Without this flag a key column missing from the grid would pass, as the loop would
            // simply find nothing to check.
            bool found = false;
            for (int i = 0; i < grid->ColumnCount(); ++i)
                if (grid->ColumnAt(i)->FieldName() == key) {
                    found = true;
                    EXPECT_TRUE(grid->ColumnAt(i)->ReadOnly());
                    // Hidden, but still bound to a field of the data set.
                    EXPECT_NE(grid->ColumnField(grid->ColumnAt(i)), nullptr);
                }
            EXPECT_TRUE(found);
        }
        EXPECT_NE(grid->ColumnField(grid->ColumnAt(1)), nullptr);
        // Index 1 counts hidden columns too, so this also requires that no hidden key stands
        // before the description. The label carries the accent that the field name lacks.
        EXPECT_EQ(grid->ColumnField(grid->ColumnAt(1))->DisplayLabel(), QStringLiteral("Descripción"));
        // Taken before the Tab keys below move the selection, so the picture shows the card as it
        // opens. The quote has no file name and is skipped.
        if (*c.picture && !qEnvironmentVariable("TALVO_SCREENSHOTS_DIR").isEmpty()) {
            const QDir folder(qEnvironmentVariable("TALVO_SCREENSHOTS_DIR"));
            // The folder has to exist already: saving does not create it, and a failed save fails
            // the test.
            EXPECT_TRUE(m_main->grab().save(folder.filePath(QString::fromLatin1(c.picture))));
        }
        // From the product, three Tabs reach the price and a fourth the discount.
        grid->setFocus();
        // Column 0 is the product, the starting point the Tabs are counted from.
        grid->SetSelectedIndex(0);
        for (const char *next : {"Descripcion", "Cantidad", c.priceField, "DtoLinea1"}) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            // Sent straight to the grid, so the step does not depend on which widget has the
            // keyboard focus.
            QApplication::sendEvent(grid, &tab);
            ASSERT_NE(grid->SelectedField(), nullptr);
            EXPECT_EQ(grid->SelectedField()->FieldName().toLower(), QString::fromLatin1(next).toLower());
        }
        // The checks that follow look at the card without a cell editor open over the grid.
        grid->CloseEditor();

        // Compared with an empty list instead of counted, so a failure prints the faults
        // themselves.
        EXPECT_EQ(test::StandardCardFaults(*w), QStringList());
        EXPECT_EQ(test::CutCardFaults(*w), QStringList());
        EXPECT_GE(grid->height(), 150);

        w->CloseModule();
        // Each card is gone before the next one opens in the same main window.
        test::settle();
    }
}

// An order or a delivery note of a customer invoiced by EDI is served from
// one of the customer's operational points: the card shows the one the
// document carries and takes another typed, which the invoice's EDI file
// then names.
TEST_F(SalesCardLayoutsTest, TheOperationalPointIsShownAndTyped)
{
    // Documents still open to editing (written with the suite's).
    CardCase order = kCards[1];
    // Works on a copy, so the shared table keeps the key the other tests use.
    order.key = QVariantList {sdkOrder, QStringLiteral("PV-0002")};
    CardCase note = kCards[2];
    note.key = QStringLiteral("AL-0002");
    // The cases refer to the two copies above, which have to live as long as the loop.
    const struct {
        const CardCase &card;
        test::FxSalesKind kind;
        const char *numero;
    } cases[] = {{order, test::FxSalesKind::Order, "PV-0002"}, {note, test::FxSalesKind::DeliveryNote, "AL-0002"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card.className);
        const QString numero = QString::fromLatin1(c.numero);
        // Written directly to the database before the card opens, so the value shown first can
        // only have been loaded.
        test::setSalesDocumentColumns(
            *s_db, c.kind, numero, 0, {{QStringLiteral("PuntoOperacional"), QStringLiteral("PO1")}});
        TfwMFData *w = card(c.card);
        layout::TfwDBEdit *edit = editOf(*w, QStringLiteral("PuntoOperacional"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("PO1"));
        // Clicked, its text replaced and left with Tab, as a user types it.
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
        QTest::keyClick(edit, Qt::Key_Home);
        // Home and then Shift+End select the whole text; without that the typed text would be
        // added to "PO1" instead of replacing it.
        QTest::keyClick(edit, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(edit, QStringLiteral("PO2"));
        QTest::keyClick(edit, Qt::Key_Tab);
        test::settle();
        w->SaveChanges();
        // Read from the database, not from the card, so it proves that the typed value was saved.
        EXPECT_EQ(test::salesDocumentHeaderColumn(*s_db, c.kind, numero, QStringLiteral("PuntoOperacional")),
            QStringLiteral("PO2"));
        w->CloseModule();
        test::settle();
    }
}

// A layout stored for the card is what it shows; the lines grid keeps its
// columns.
TEST_F(SalesCardLayoutsTest, AStoredLayoutIsShownInsteadOfTheDefault)
{
    QSqlQuery q(s_db->connection());
    // Has to be stored before the card opens. The row is named after the card's class, and the
    // layout text is bound as a value, so its own quotes need no escaping.
    q.prepare(QStringLiteral("INSERT INTO _Modules (ID, Name, Type, Object) VALUES ('TkvVE202', 'Form', 1, ?)"));
    q.addBindValue(QString(QStringLiteral("object TkvVE202_Form: TfwDesignDBForm\r\n"
                                          "  Width = 400\r\n"
                                          "  Height = 60\r\n"
                                          "  object DesignerArea: TPanel\r\n"
                                          "    Align = alClient\r\n")
        + CardLayoutEdit(1, 80, 10, 120, QStringLiteral("Cab"), QStringLiteral("Numero"), QStringLiteral("Pedido"))
        + QStringLiteral("  end\r\nend\r\n")));
    ASSERT_TRUE(q.exec());
    TfwMFData *w = card(kCards[1]);
    const auto edits = w->DesignPanel()->findChildren<layout::TfwDBEdit *>();
    // Exactly one edit: the stored layout takes the place of the default one and is not merged
    // with it.
    ASSERT_EQ(edits.size(), 1);
    EXPECT_EQ(edits.first()->text(), QStringLiteral("PV-0001"));
    EXPECT_EQ(captionOf(*w, *edits.first()), QStringLiteral("Pedido:"));
    // The stored text describes no grid, yet the lines still open with the product first.
    EXPECT_EQ(gridOf(*w)->ColumnAt(0)->FieldName(), QStringLiteral("Producto"));
    w->CloseModule();
}

} // namespace talvo::sales::cardlayoutstest
