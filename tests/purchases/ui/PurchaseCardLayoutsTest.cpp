// The designs the purchase document cards open with, on a new installation
// at 1280x800: each shows the header fields its description names with their
// captions, the supplier, the ship-to address and the totals (the bases, their
// VAT and the total) with their values; its lines grid starts with product,
// description, quantity, price, discount and amount, keeps its keys hidden and
// read only, and a Tab moves through the columns in that order; nothing on it
// is cut.
#include <QApplication>
#include <QKeyEvent>

#include "framework/forms/ui/fwDesignClasses.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "purchases/PurchaseCardLayouts.h"
#include "purchases/PurchaseDocumentComponents.h"
#include "purchases/ui/PurchaseWindows.h"
#include "tests/framework/forms/ui/AreaWindowTest.h"
#include "tests/framework/forms/ui/StandardCardChecks.h"
#include "tests/support/DocumentPrintBuilders.h"
#include "tests/support/MasterDataBuilders.h"
#include "tests/support/PurchaseBuilders.h"

namespace talvo::purchases::cardlayoutstest {

// The suite writes a quote, an order, a delivery note and an invoice that share one supplier and
// the same totals, then opens each one's card and compares it with the layout description for that
// card. The kCards table drives the single test: each row names the card class, the key to open,
// the function that builds the description and the fields whose names differ between cards. The
// fixture's helpers open a card and find an edit or its label on the design panel, and the test
// closes each card before it opens the next.
const QString kSupplier = QStringLiteral("Suministros Industriales del Norte, S.A.");
const QString kShipTo = QStringLiteral("Nave 2 - Recepción");

// Written over the header rows of the quote, the order and the note. The invoice table uses other
// column names and gets its own values in the suite setup.
const QVariantMap kHeaderColumns {{QStringLiteral("ComNombre"), kSupplier},
    {QStringLiteral("NIF"), QStringLiteral("A28000002")},
    {QStringLiteral("ComDirec1"), QStringLiteral("Calle de la Industria, 40")},
    {QStringLiteral("ComPoblacion"), QStringLiteral("Bilbao")}, {QStringLiteral("ComCPostal"), QStringLiteral("48013")},
    {QStringLiteral("FormaPago"), QStringLiteral("CONTADO")},
    {QStringLiteral("NReferencia"), QStringLiteral("OC-2024-31")}, {QStringLiteral("EnvCodigo"), QStringLiteral("1")},
    {QStringLiteral("EnvNombre"), kShipTo},
    {QStringLiteral("EnvDirec1"), QStringLiteral("Polígono Fuente del Jarro, 7")},
    {QStringLiteral("EnvPoblacion"), QStringLiteral("Paterna")},
    {QStringLiteral("EnvCPostal"), QStringLiteral("46988")}, {QStringLiteral("EnvEstado"), QStringLiteral("Valencia")},
    {QStringLiteral("Comentario"), QStringLiteral("Descargar antes de las 14:00")}};

// A number shown as the edit shows it ("1.234,5"), read back.
double shownNumber(const QString &text)
{
    // The dots go first, as thousands separators, and only then does the comma become the decimal
    // point: "1.234,5" gives "1234,5" and then "1234.5". In the other order the decimal point
    // would be removed as well. Text that is no number, an empty edit included, gives -1, which
    // none of the expected totals equals.
    QString plain = text;
    plain.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : -1;
}

// One card to check. The description is held as a function, so it is built while the test runs and
// not when the table is initialised.
struct CardCase {
    const char *className;
    QString key;
    TfwCardLayoutDescription (*description)();
    // Field with the supplier's name: Nombre on the invoice, ComNombre on the other cards.
    const char *nameField;
    // Key fields of the lines grid, which must exist as columns but stay hidden and read only.
    QStringList keys;
    // Bases, VAT and total, in that order: the test matches them by index with 40, 8.4 and 48.4.
    const char *totals[3];
};

// Fixes the document kind, since CardCase holds a function without arguments. quoteLayout does the
// same for quotes.
TfwCardLayoutDescription orderLayout()
{
    return PurchaseDocumentCardLayout(pdkOrder);
}
TfwCardLayoutDescription quoteLayout()
{
    return PurchaseDocumentCardLayout(pdkQuote);
}

const CardCase kCards[] = {
    {"TkvPV102", QStringLiteral("PC-0001"), quoteLayout, "ComNombre",
        {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        {"SumaImportes", "ImporteIVA", "TotalConIVA"}},
    {"TkvPV202", QStringLiteral("PO-0001"), orderLayout, "ComNombre",
        {QStringLiteral("TipoDoc"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        {"SumaImportes", "ImporteIVA", "TotalConIVA"}},
    {"TkvPV302", QStringLiteral("CA-0001"), PurchaseNoteCardLayout, "ComNombre",
        {QStringLiteral("Numero"), QStringLiteral("Linea")}, {"SumaImportes", "ImporteIVA", "TotalConIVA"}},
    {"TkvPV402", QStringLiteral("FC-0001"), PurchaseInvoiceCardLayout, "Nombre",
        {QStringLiteral("Empresa"), QStringLiteral("Numero"), QStringLiteral("Linea")},
        {"ImporteNeto", "ImporteIVA", "TotalFactura"}},
};

class PurchaseCardLayoutsTest : public test::AreaWindowTest<PurchaseCardLayoutsTest, RegisterPurchaseWindows> {
protected:
    using Base = test::AreaWindowTest<PurchaseCardLayoutsTest, RegisterPurchaseWindows>;

    static void SetUpTestSuite()
    {
        OpenAreaDatabase(QStringLiteral("purchase_card_layouts"));
        test::writeSupplier(*s_db, test::FxSupplier {.name = kSupplier});
        const struct {
            test::FxPurchaseKind kind;
            const char *table;
            int tipoDoc; // 0: a delivery note
            const char *numero;
        } documents[] = {{test::FxPurchaseKind::Quote, "DocumentosComprasCab", pdkQuote, "PC-0001"},
            {test::FxPurchaseKind::Order, "DocumentosComprasCab", pdkOrder, "PO-0001"},
            {test::FxPurchaseKind::DeliveryNote, "AlbaranesComprasCab", 0, "CA-0001"}};
        for (const auto &d : documents) {
            test::FxPurchaseHeader h;
            h.kind = d.kind;
            h.numero = QString::fromLatin1(d.numero);
            h.nombre = kSupplier;
            // The delivery note is written in state 2, the quote and the order in state 0.
            h.estado = d.tipoDoc == 0 ? 2 : 0;
            // Two lines at 21 %: bases 40, VAT 8.40, total 48.40.
            test::writePurchaseDocument(*s_db, h,
                {{.linea = 10000,
                     .unidades = QStringLiteral("2"),
                     .precio = QStringLiteral("5"),
                     .importe = QStringLiteral("10")},
                    {.linea = 20000,
                        .unidades = QStringLiteral("3"),
                        .precio = QStringLiteral("10"),
                        .importe = QStringLiteral("30")}});
            // Quotes and orders share one table, so their key needs TipoDoc as well. The note is
            // found by company and number alone.
            QVariantMap key {{QStringLiteral("Empresa"), 1}, {QStringLiteral("Numero"), h.numero}};
            if (d.tipoDoc != 0)
                key.insert(QStringLiteral("TipoDoc"), d.tipoDoc);
            QVariantMap columns = kHeaderColumns;
            // The note carries the number of the invoice written below. The FacturasComprasAlba
            // row at the end of the setup records the same link from the invoice's side.
            if (d.tipoDoc == 0)
                columns.insert(QStringLiteral("NumFactura"), QStringLiteral("FC-0001"));
            test::setRowColumns(*s_db, QString::fromLatin1(d.table), key, columns);
            // The lines table has the header table's name with another ending:
            // DocumentosComprasCab gives DocumentosComprasLin, AlbaranesComprasCab gives
            // AlbaranesComprasLin.
            const QString lines = QString::fromLatin1(d.table).replace(QStringLiteral("Cab"), QStringLiteral("Lin"));
            for (const int linea : {10000, 20000}) {
                // A line's key is its header's key plus Linea, so the TipoDoc added above carries
                // over for quotes and orders.
                QVariantMap line = key;
                line.insert(QStringLiteral("Linea"), linea);
                test::setRowColumns(*s_db, lines, line,
                    {{QStringLiteral("Descripcion"), QStringLiteral("Tornillo DIN 933 M8x40 zincado")},
                        {QStringLiteral("Cantidad"), linea == 10000 ? 2 : 3}});
            }
        }
        // The amounts equal those of the other documents (40 + 8.4 = 48.4), so one list of
        // expected totals serves the four cards. Changing them here means changing that list and
        // the lines above.
        test::writePurchaseInvoice(*s_db,
            {.numero = QStringLiteral("FC-0001"),
                .estado = 3, // "Contabilizada"
                .nombre = kSupplier,
                .fraProveedor = QStringLiteral("2024/000117"),
                .importeNeto = QStringLiteral("40"),
                .totalFactura = QStringLiteral("48.4"),
                .importeIVA = QStringLiteral("8.4")});
        test::setRowColumns(*s_db, QStringLiteral("FacturasCompras"),
            {{QStringLiteral("Empresa"), 1}, {QStringLiteral("Numero"), QStringLiteral("FC-0001")}},
            {{QStringLiteral("NIF"), QStringLiteral("A28000002")},
                {QStringLiteral("Direc1"), QStringLiteral("Calle de la Industria, 40")},
                {QStringLiteral("Poblacion"), QStringLiteral("Bilbao")},
                {QStringLiteral("CPostal"), QStringLiteral("48013")},
                {QStringLiteral("ProveedorEstado"), QStringLiteral("Vizcaya")},
                {QStringLiteral("FechaRegistro"), QDate(2024, 2, 1)},
                {QStringLiteral("Observaciones"), QStringLiteral("Revisada con el albarán del proveedor")}});
        // The test expects the ship-to name and two grid lines on the invoice card too. This setup
        // writes those values to note CA-0001, which this row ties to the invoice.
        s_db->exec(QStringLiteral(
            "INSERT INTO FacturasComprasAlba (Empresa, Numero, NumAlbaran) VALUES (1, 'FC-0001', 'CA-0001')"));
    }
    void SetUp() override
    {
        Base::SetUp();
        // Both tables are emptied after the base setup and before the test opens a card, so no row
        // left in them can change how the card opens.
        s_db->exec(QStringLiteral("DELETE FROM _Modules"));
        s_db->exec(QStringLiteral("DELETE FROM _ModulesUser"));
    }

    // Opens the card on the document of the case. The key has to be on the link before ShowModule,
    // and settle lets pending work finish so that the caller can read the edits at once. The
    // caller closes the card.
    TfwMFData *card(const CardCase &c)
    {
        auto *w = qobject_cast<TfwMFData *>(CreateModule(QString::fromLatin1(c.className)));
        w->Link()->KeyValue = c.key;
        w->ShowModule();
        test::settle();
        return w;
    }

    // Finds the first edit bound to the field, whatever the case of the name, or null when there
    // is none. isVisibleTo asks whether the edit would show along with the card, so one that is
    // hidden itself, or sits in a hidden container inside the card, does not count.
    static layout::TfwDBEdit *editOf(const TfwMFData &card, const QString &field)
    {
        for (layout::TfwDBEdit *edit : card.DesignPanel()->findChildren<layout::TfwDBEdit *>())
            if (edit->DataField().compare(field, Qt::CaseInsensitive) == 0 && edit->isVisibleTo(&card))
                return edit;
        return nullptr;
    }

    static QString captionOf(const TfwMFData &card, const layout::TfwDBEdit &edit)
    {
        // The label is found by number: the caption of fwDBEdit7 is in fwLabel8. This relies on
        // each label being numbered right after its edit, so a change in how the design names its
        // controls breaks the caption checks. With no such label the result is empty, which cannot
        // equal a caption ending in a colon.
        const int n = edit.objectName().mid(QStringLiteral("fwDBEdit").size()).toInt();
        const auto *label = card.DesignPanel()->findChild<layout::TfwLabel *>(QStringLiteral("fwLabel%1").arg(n + 1));
        return label ? label->text() : QString();
    }
};

TEST_F(PurchaseCardLayoutsTest, EachCardShowsItsHeaderTotalsShipToAndLinesUncut)
{
    for (const CardCase &c : kCards) {
        SCOPED_TRACE(c.className);
        TfwMFData *w = card(c);
        ASSERT_NE(w->DesignPanel(), nullptr);

        const TfwCardLayoutDescription d = c.description();
        // Ungrouped rows and the rows of each group are put in one list, because the check on an
        // item is the same wherever it sits.
        QList<TfwCardLayoutRow> rows = d.Rows;
        for (const TfwCardLayoutGroup &g : d.Groups)
            rows << g.Rows;
        for (const TfwCardLayoutRow &row : rows)
            for (const TfwCardLayoutItem &item : row) {
                SCOPED_TRACE(item.Field.toStdString());
                const layout::TfwDBEdit *edit = editOf(*w, item.Field);
                ASSERT_NE(edit, nullptr);
                ASSERT_NE(edit->BoundField(), nullptr);
                // An item without a caption of its own takes the display label of the bound field.
                // Either way the label on the card ends in a colon.
                const QString caption = item.Caption.isEmpty() ? edit->BoundField()->DisplayLabel() : item.Caption;
                EXPECT_EQ(captionOf(*w, *edit), caption + u':');
            }

        EXPECT_EQ(editOf(*w, QString::fromLatin1(c.nameField))->text(), kSupplier);
        EXPECT_EQ(editOf(*w, QStringLiteral("EnvNombre"))->text(), kShipTo);
        EXPECT_EQ(editOf(*w, QStringLiteral("EnvPoblacion"))->text(), QStringLiteral("Paterna"));
        // Same order as the totals of CardCase. The comparison allows for the rounding of doubles,
        // so 8.4 read back from text matches.
        const double totals[] = {40, 8.4, 48.4};
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(shownNumber(editOf(*w, QString::fromLatin1(c.totals[i]))->text()), totals[i])
                << c.totals[i] << " " << editOf(*w, QString::fromLatin1(c.totals[i]))->text().toStdString();

        auto *grid = w->findChild<TfwDBGrid *>(QStringLiteral("GridLineas"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->DataSet() && grid->DataSet()->Active());
        EXPECT_EQ(grid->DataSet()->RecordCount(), 2);
        // Visible columns in grid order. Only the first six are compared below, so a layout may
        // show more columns after Importe.
        QStringList shown;
        for (int i = 0; i < grid->ColumnCount(); ++i)
            if (!grid->isColumnHidden(i))
                shown << grid->ColumnAt(i)->FieldName();
        EXPECT_EQ(shown.mid(0, 6),
            (QStringList {QStringLiteral("Producto"), QStringLiteral("Descripcion"), QStringLiteral("Cantidad"),
                QStringLiteral("PrecioCompra"), QStringLiteral("DtoLinea1"), QStringLiteral("Importe")}));
        for (const QString &key : c.keys) {
            SCOPED_TRACE(key.toStdString());
            EXPECT_FALSE(shown.contains(key));
            // Without this flag a key column missing from the grid would pass, as it would be
            // neither shown nor found editable.
            bool found = false;
            for (int i = 0; i < grid->ColumnCount(); ++i)
                if (grid->ColumnAt(i)->FieldName() == key) {
                    found = true;
                    EXPECT_TRUE(grid->ColumnAt(i)->ReadOnly());
                }
            EXPECT_TRUE(found);
        }
        grid->setFocus();
        // Starts on the first column and sends each Tab straight to the grid. sendEvent returns
        // once the key has been handled, so the selected field can be read right after it. A Tab
        // that stopped on a hidden column or skipped a visible one would give another field name.
        grid->SetSelectedIndex(0);
        for (const char *next : {"Descripcion", "Cantidad", "PrecioCompra", "DtoLinea1"}) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(grid, &tab);
            ASSERT_NE(grid->SelectedField(), nullptr);
            EXPECT_EQ(grid->SelectedField()->FieldName().toLower(), QString::fromLatin1(next).toLower());
        }
        grid->CloseEditor();

        // Both checks return a list of faults. Comparing it with an empty list, and not just
        // testing that it is empty, makes a failure print what was found.
        EXPECT_EQ(test::StandardCardFaults(*w), QStringList());
        EXPECT_EQ(test::CutCardFaults(*w), QStringList());
        EXPECT_GE(grid->height(), 150);
        // Closed before the loop goes on, so the next card opens without this one on screen.
        w->CloseModule();
        test::settle();
    }
}

} // namespace talvo::purchases::cardlayoutstest
