/*
 * Sets up two label windows: one prints labels for a filtered set of products, the other a stock
 * label for a single product. The second is driven by its sheet: a change made by the user clears
 * the values that depend on it and calls RefreshLabel, which reads the stock and the name again.
 * Values written by the code go through setQuietly, whose m_quiet flag keeps the change handlers
 * from answering them. On printing, BeforeRunReport copies the sheet and the memo into the report.
 */
#include "products/ui/ProductLabels.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "products/kvPR023.h"
#include "products/kvPR023E.h"

namespace talvo {

namespace {

// Trims the value, so a key made of blanks counts as no key for both windows.
QString firstKeyValue(const QVariant &key)
{
    return FirstKeyValue(key).toString().trimmed();
}

} // namespace

void TkvPR023::mfOnCreate()
{
    TfwModulePageReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiquetas de Productos"));
    // The report gets a connection of its own; the window is its parent and deletes it.
    auto *connection = new TfwConnection(this);
    connection->Open();
    SetReport(reports::TfwQueryPageReport::Create<products::TqrProductosEtiquetas>(connection, SessionContext()));
}

// A product given as key becomes a preset filter on its code; without one the window opens
// unfiltered.
void TkvPR023::BeforeShowModule()
{
    TfwModulePageReport::BeforeShowModule();
    if (const QString code = firstKeyValue(Link()->KeyValue); !code.isEmpty())
        GetPresetFilters()->Add(QStringLiteral("Productos"), QStringLiteral("Codigo"), code);
}

void TkvPR023E::mfOnCreate()
{
    TfwModulePrintFreeLabel::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiqueta Stock Producto"));
    auto report = reports::TfwQueryPageReport::Create<products::kvPR023E::TqrLiniaEtiquetas>(
        SessionConnection, SessionContext());
    // Must come after SetModuleCaption, whose text it takes, and before the move below, which
    // leaves the local pointer empty.
    report->SetDocumentTitle(ModuleCaption());
    SetReport(std::move(report));
    if (QWidget *panel = EditablePanel())
        panel->setFixedHeight(80);
    if (auto *caption = findChild<QLabel *>(QStringLiteral("lblMemoLabel")))
        caption->hide();
}

TfwDataSheetNode *TkvPR023E::node(const QString &name) const
{
    return Sheet()->FindNode(name);
}

void TkvPR023E::setQuietly(const QString &name, const QVariant &value)
{
    // The earlier state is restored, not simply false, so a quiet call made inside another one
    // does not switch the handlers on too soon.
    const bool was = m_quiet;
    m_quiet = true;
    if (TfwDataSheetNode *n = node(name))
        n->SetValue(value);
    m_quiet = was;
}

// The node names given here are the keys by which the other methods find the cells; a renamed node
// must be renamed there too, since several of them use the result of node() without a null test.
void TkvPR023E::BuildSheet()
{
    TfwModulePrintFreeLabel::BuildSheet();
    TfwDataSheet *sheet = Sheet();
    TfwDataSheetNode *product = sheet->AddNode(QStringLiteral("Producto"), QStringLiteral("Producto"), ntGroup);
    TfwDataSheetNode *code = sheet->AddChildNode(product, QStringLiteral("Código"), ntString, QStringLiteral("Codigo"));
    code->EditModule = QStringLiteral("TkvPR010");
    code->OnChange = [this](TfwDataSheetNode *) {
        if (!m_quiet)
            ProductChanged();
    };
    TfwDataSheetNode *warehouse
        = sheet->AddChildNode(product, QStringLiteral("Almacén"), ntString, QStringLiteral("Almacen"));
    warehouse->LookupClass = QStringLiteral("TluAlmacenes");
    TfwDataSheetNode *lot = sheet->AddChildNode(product, QStringLiteral("Lote"), ntButtonText, QStringLiteral("Lote"));
    lot->OnButtonClick = [this](TfwDataSheetNode *) { PickLot(); };
    TfwDataSheetNode *expiry
        = sheet->AddChildNode(product, QStringLiteral("Fecha Caducidad"), ntDate, QStringLiteral("FechaCaducidad"));
    // Warehouse, batch and expiry share one handler, because a change in any of them makes the
    // shown stock out of date.
    for (TfwDataSheetNode *n : {warehouse, lot, expiry})
        n->OnChange = [this](TfwDataSheetNode *) {
            if (!m_quiet)
                StockKeyChanged();
        };
    sheet->AddChildNode(product, QStringLiteral("Stock"), ntFloat, QStringLiteral("Stock"));
    TfwDataSheetNode *printer = sheet->AddNode(QStringLiteral("Impresora"), QStringLiteral("Impresora"), ntGroup);
    sheet->AddChildNode(printer, QStringLiteral("Copias"), ntInteger, QStringLiteral("Copias"))->SetValue(1);
    sheet->FullExpand();
    // The code is set quietly and refreshed directly: the sheet is new, so ProductChanged would
    // have nothing to clear.
    if (const QString key = firstKeyValue(Link()->KeyValue); !key.isEmpty()) {
        setQuietly(QStringLiteral("Codigo"), key);
        RefreshLabel();
    }
}

// The cells are cleared quietly; otherwise batch and expiry would each start StockKeyChanged and
// read the stock again before the final refresh.
void TkvPR023E::ProductChanged()
{
    setQuietly(QStringLiteral("Lote"), QString());
    setQuietly(QStringLiteral("FechaCaducidad"), QVariant());
    setQuietly(QStringLiteral("Stock"), QVariant());
    RefreshLabel();
}

void TkvPR023E::StockKeyChanged()
{
    setQuietly(QStringLiteral("Stock"), QVariant());
    RefreshLabel();
}

void TkvPR023E::RefreshLabel()
{
    const products::TStockLabelRefresh r = products::ReadStockLabel(*SessionConnection, SessionContext(),
        node(QStringLiteral("Codigo"))->GetValue().toString(), node(QStringLiteral("Almacen"))->GetValue().toString());
    // Without a stock figure the cell is left alone; the two change handlers have emptied it
    // beforehand, so no old figure remains.
    if (r.hasStock)
        setQuietly(QStringLiteral("Stock"), r.stock);
    // Replaces whatever the user typed in the memo, so a change of product, warehouse, batch or
    // expiry discards an edited text.
    if (QPlainTextEdit *memo = MemoLabel()) {
        memo->clear();
        memo->setPlainText(r.name);
    }
}

// Fills the sheet from the chosen batch without calling RefreshLabel, so the picker's own stock
// stays in the cell and an edited label text survives.
void TkvPR023E::PickLot()
{
    TfwHourglass hourglass;
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvPR002F"),
        QVariantList {node(QStringLiteral("Codigo"))->GetValue().toString(),
            node(QStringLiteral("Almacen"))->GetValue().toString()},
        true);
    // Nothing chosen: the sheet stays as it was.
    if (!chosen.isValid() || chosen.isNull())
        return;
    // [batch, expiry, warehouse, stock]
    const QVariantList row = chosen.typeId() == QMetaType::QVariantList ? chosen.toList() : QVariantList {chosen};
    // A single value is taken as the batch alone. Positions missing from the list read as invalid
    // values, which give an empty warehouse, no expiry and a stock of 0.
    setQuietly(QStringLiteral("Lote"), row.value(0).toString());
    const QDateTime expiry = row.value(1).toDateTime();
    // An invalid date, or one not later than the date in this test, counts as no expiry and
    // empties the cell.
    setQuietly(QStringLiteral("FechaCaducidad"),
        expiry.isValid() && expiry.date() > QDate(1899, 12, 30) ? QVariant(expiry) : QVariant());
    setQuietly(QStringLiteral("Almacen"), row.value(2).toString());
    setQuietly(QStringLiteral("Stock"), row.value(3).toDouble());
}

// Hands over the values as they stand at printing time. Codes are trimmed while the label text
// goes as typed; an empty copies cell becomes 0.
void TkvPR023E::BeforeRunReport()
{
    auto *report = dynamic_cast<products::kvPR023E::TqrLiniaEtiquetas *>(Report());
    if (!report)
        return;
    const auto value = [this](const char *name) { return node(QLatin1String(name))->GetValue(); };
    report->SetLabel({.codigo = value("Codigo").toString().trimmed(),
        .texto = MemoLabel() ? MemoLabel()->toPlainText() : QString(),
        .almacen = value("Almacen").toString().trimmed(),
        .lote = value("Lote").toString().trimmed(),
        .caducidad = value("FechaCaducidad").toDateTime(),
        .stock = value("Stock").toDouble(),
        .copias = value("Copias").toInt()});
}

} // namespace talvo
