/*
 * Shows the stock movements of one product as read-only grid rows held in memory. The bar, the
 * link's key and a reload all end in ShowLedger, which keeps the key in m_key, reads the ledger
 * and refills the dataset; the bar's path first checks that the product exists. The dataset
 * refuses changes unless m_filling is set, so code that alters the rows must set it as ShowLedger
 * does. mfOnCreate has to run before the other methods, because it makes the dataset and the edits
 * they use.
 */
#include "stock/ui/kvPR030.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwGrids.h"
#include "masterdata/qmProductos.h"
#include "platform/core/FormatDateTime.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

// The ledger's rows, read-only.
class TdcExtractoMovimientos : public TfwMemoryDataComponent {
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    // ShowLedger and the default column list in mfOnCreate look these fields up by name, so a
    // renamed field must change there too.
    void CreateFields() override
    {
        // Returns the field so that a display format can be chained to the call.
        auto label = [](dataset::Field *f, const QString &text, int width) {
            f->setDisplayLabel(text);
            f->setDisplayWidth(width);
            return f;
        };
        label(AddDateTimeField(QStringLiteral("Fecha")), QStringLiteral("Fecha"), 10)
            ->setDisplayFormat(QStringLiteral("dd-mm-yyyy"));
        label(AddIntegerField(QStringLiteral("Numero")), QStringLiteral("Número"), 8)->setVisible(false);
        label(AddStringField(QStringLiteral("Origen"), 20), QStringLiteral("Origen"), 10);
        label(AddStringField(QStringLiteral("Documento"), 60), QStringLiteral("Documento"), 12);
        label(AddStringField(QStringLiteral("Almacen"), 20), QStringLiteral("Almacén"), 8);
        label(AddStringField(QStringLiteral("Lote"), 30), QStringLiteral("Lote"), 10);
        label(AddDateTimeField(QStringLiteral("FechaCaducidad")), QStringLiteral("Caducidad"), 10)
            ->setDisplayFormat(QStringLiteral("dd-mm-yyyy"));
        label(AddStringField(QStringLiteral("Descripcion"), 100), QStringLiteral("Descripción"), 25);
        for (const char *name : {"Entradas", "Salidas", "Stock"})
            label(AddBCDField(QLatin1String(name)), QLatin1String(name), 10)
                ->setDisplayFormat(QStringLiteral("#,##0.00"));
    }
};

namespace {

// Journals and transfers are shown by the number their counter wrote.
QString documentText(const TStockLedgerRow &row)
{
    // With Origen 1, a Documento of "125" goes through StockDocumentNumberText(125); with Origen 3
    // it stays "125". Text that is not a whole number, such as "A-7", is shown as it is for every
    // origin.
    bool isNumber = false;
    const int numero = row.Documento.toInt(&isNumber);
    if (row.Origen <= 2 && isNumber)
        return StockDocumentNumberText(numero);
    return row.Documento;
}

} // namespace

TkvPR030::TkvPR030(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Extracto Movimientos"));
}

void TkvPR030::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_rows = TfwMemoryDataComponent::Create<TdcExtractoMovimientos>(this, QStringLiteral("ExtractoMovimientos"));
    dataset::DataSet *rows = m_rows->DataSet();
    rows->Open();
    // The ledger is read from the movements: the rows are not edited.
    const auto refuse = [this](dataset::DataSet &) {
        // Throwing from the before event stops the change. ShowLedger's own deletes and appends
        // meet the same handlers and pass because m_filling is true while it works.
        if (!m_filling)
            throw EAbort();
    };
    rows->setEvent(dataset::DataSetEvent::BeforeEdit, refuse);
    rows->setEvent(dataset::DataSetEvent::BeforeDelete, refuse);
    rows->setEvent(dataset::DataSetEvent::BeforeInsert, refuse);
    SetMainDataSet(rows);
    SetGridDataSet(rows);
    SetDefaultColumns(
        QStringLiteral("Fecha;Origen;Documento;Almacen;Lote;FechaCaducidad;Descripcion;Entradas;Salidas;Stock;"));
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);

    auto *bar = new QWidget(ClientArea());
    bar->setObjectName(QStringLiteral("panProducto"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    const auto edit = [bar, row](const QString &caption, const char *name, int width) {
        auto *label = new QLabel(caption, bar);
        auto *e = new QLineEdit(bar);
        e->setObjectName(QLatin1String(name));
        // The width is a limit in characters, not a size on screen.
        e->setMaxLength(width);
        // The buddy makes the & letter of the caption move the focus to this edit.
        label->setBuddy(e);
        row->addWidget(label);
        row->addWidget(e);
        return e;
    };
    m_product = edit(QStringLiteral("&Producto:"), "edtProducto", 20);
    m_warehouse = edit(QStringLiteral("&Almacén:"), "edtAlmacen", 20);
    m_show = new QPushButton(QStringLiteral("&Ver Extracto"), bar);
    m_show->setObjectName(QStringLiteral("btnVerExtracto"));
    row->addWidget(m_show);
    row->addStretch(1);
    // Position 0 puts the bar above what the client area already holds.
    if (auto *layout = qobject_cast<QBoxLayout *>(ClientArea()->layout()))
        layout->insertWidget(0, bar);
    const auto show = [this] {
        // An exception must not leave a slot called by Qt's event loop, so it ends here as a
        // message.
        try {
            ShowChosenLedger();
        } catch (const std::exception &e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    };
    connect(m_show, &QPushButton::clicked, this, show);
    connect(m_product, &QLineEdit::returnPressed, this, show);
    connect(m_warehouse, &QLineEdit::returnPressed, this, show);
}

void TkvPR030::ShowChosenLedger()
{
    // A fresh key carries no batch or expiry, so choosing from the bar drops those of an earlier
    // key.
    TStockLedgerKey key;
    key.Producto = m_product->text().trimmed();
    key.Almacen = m_warehouse->text().trimmed();
    if (key.Producto.isEmpty()) {
        ShowWarning(QStringLiteral("Indique el producto del que desea ver el extracto."));
        m_product->setFocus();
        return;
    }
    TkvGetNombreProducto name(nullptr, Session().Connection(), CurrentCompany);
    if (!name.Execute(key.Producto)) {
        ShowWarning(QStringLiteral("No existe el producto: ") + key.Producto);
        m_product->setFocus();
        return;
    }
    ShowLedger(key);
}

void TkvPR030::LoadData()
{
    ShowLedger(TStockLedgerKey::FromVariant(Link()->KeyValue));
}

void TkvPR030::ReloadData()
{
    // Repeats the last key, batch and expiry included. Text typed in the bar but not yet shown is
    // replaced by that key's product and warehouse.
    ShowLedger(m_key);
}

void TkvPR030::ShowLedger(const TStockLedgerKey &key)
{
    m_key = key;
    m_product->setText(key.Producto);
    m_warehouse->setText(key.Almacen);
    // A window opened without a key ends here, with nothing queried.
    if (key.Producto.isEmpty())
        return;
    TfwHourglass hourglass;
    TfwConnection *connection = Session().Connection();
    // The whole ledger is read before any row is deleted, so a failed query leaves the old rows in
    // the grid.
    const QList<TStockLedgerRow> ledger = ReadStockLedger(*connection, CurrentCompany, key);

    TkvGetNombreProducto name(nullptr, connection, CurrentCompany);
    QString caption = QStringLiteral("Extracto Movimientos: ") + key.Producto;
    if (name.Execute(key.Producto))
        caption += QStringLiteral(" ") + name.Nombre;
    if (!key.Almacen.isEmpty())
        caption += QStringLiteral(" (") + key.Almacen + u')';
    SetModuleCaption(caption);

    // Goes back to its former value on every way out, exceptions included, so the rows cannot stay
    // open to editing.
    const QScopedValueRollback<bool> filling(m_filling, true);
    dataset::DataSet *rows = m_rows->DataSet();
    // Keeps the grid from following each delete and append. Both the normal path and the catch
    // block must call EnableControls to match it.
    rows->DisableControls();
    try {
        while (!rows->IsEmpty()) {
            rows->First();
            rows->Delete();
        }
        for (const TStockLedgerRow &r : ledger) {
            rows->Append();
            rows->FieldByName(QStringLiteral("Fecha"))->setAsDateTime(r.Fecha);
            rows->FieldByName(QStringLiteral("Numero"))->setValue(r.Numero);
            rows->FieldByName(QStringLiteral("Origen"))->setValue(StockOriginName(r.Origen));
            rows->FieldByName(QStringLiteral("Documento"))->setValue(documentText(r));
            rows->FieldByName(QStringLiteral("Almacen"))->setValue(r.Almacen);
            rows->FieldByName(QStringLiteral("Lote"))->setValue(r.NumeroSerie);
            // Without a valid expiry the field is left unset, and the cell has no date.
            if (r.FechaCaducidad.isValid())
                rows->FieldByName(QStringLiteral("FechaCaducidad"))->setAsDateTime(r.FechaCaducidad);
            rows->FieldByName(QStringLiteral("Descripcion"))->setValue(r.Descripcion);
            // Each row fills one of the two columns. Tipo 0 with Unidades 5 and Stock 12 gives
            // Entradas 5, Salidas unset and Stock 12; any other Tipo puts the 5 in Salidas.
            rows->FieldByName(r.Tipo == 0 ? QStringLiteral("Entradas") : QStringLiteral("Salidas"))
                ->setAsCurrency(r.Unidades);
            rows->FieldByName(QStringLiteral("Stock"))->setAsCurrency(r.Stock);
            rows->Post();
        }
        rows->First();
    } catch (...) {
        rows->EnableControls();
        throw;
    }
    rows->EnableControls();
}

} // namespace talvo
