/*
 * Lets the user enter received quantities on pending purchase-order lines and turns them into a
 * delivery note. LoadData completes the input from setters and key, builds the receipt object from
 * it and shows that object's rows in the grid. The OK menu and PostPendingEdits both end in
 * Accept, which runs the receipt, returns the note's number and closes the window. The document
 * menu and SelectRow open the sales order or work order behind a row.
 */
#include "purchases/ui/kvPV302P.h"

#include <QVariantList>

#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/data/fwMemData.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/util/fwModuleOpener.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

void TkvPV302P::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    SetModuleCaption(QStringLiteral("Productos en Pedidos Pendientes"));
    QMenu *ok = AddMenu(QStringLiteral("  OK  "), QStringLiteral("OkMenuItem"));
    connect(ok->menuAction(), &QAction::triggered, this, [this] { Accept(); });
    QMenu *documents = AddMenu(QStringLiteral("Documentos"), QStringLiteral("DocumentosMenu"));
    AddAction(QStringLiteral("Pedido Venta"), documents, 0, -1, QStringLiteral("PedidoVentaAction"), QString(),
        [this](QAction *) { openDocument(QStringLiteral("PedidoVentaNumero")); });
    AddAction(QStringLiteral("Orden de Trabajo"), documents, 0, -1, QStringLiteral("OrdenTrabajoAction"), QString(),
        [this](QAction *) { openDocument(QStringLiteral("NumeroOT")); });
}

void TkvPV302P::readKey()
{
    const QVariant key = Link()->KeyValue;
    if (key.typeId() != QMetaType::QVariantList)
        return;
    const QVariantList parts = key.toList();
    // Values given through the setters win over the key, part by part. With SetProveedor(5), a key
    // ["", 7, "A1", "X"] keeps supplier 5 but takes warehouse "A1" and product "X". Date, series
    // and the supplier's note number are not read from the key.
    if (m_input.Numero.isEmpty())
        m_input.Numero = parts.value(0).toString();
    if (m_input.Proveedor == 0)
        m_input.Proveedor = parts.value(1).toInt();
    if (m_input.Almacen.isEmpty())
        m_input.Almacen = parts.value(2).toString();
    if (m_input.Producto.isEmpty())
        m_input.Producto = parts.value(3).toString();
}

void TkvPV302P::LoadData()
{
    TfwModuleFormGrid::LoadData();
    readKey();
    // Defaults to today at midnight. This and readKey must come before the receipt is built,
    // because m_input is handed to it there.
    if (!m_input.Fecha.isValid())
        m_input.Fecha = QDateTime(QDate::currentDate(), QTime());
    // Its own connection: acceptance is one transaction of its own.
    m_receipt = new TPendingOrderReceipt(
        this, nullptr, SessionContext(), m_input, TPendingReceiptSettings::OfSession(kvRegistroEmpresaActiva()));
    m_receipt->LoadPendingLines();
    TfwMemoryDataSet *rows = m_receipt->Rows();
    SetMainDataSet(rows);
    SetGridDataSet(rows);
    SetDefaultColumns(TPendingOrderReceipt::DefaultVisibleColumns);
    SetEditMode(1);
    SetGridMode(1);
    if (TfwDBGrid *grid = Grid()) {
        // The read-only flag is set on the column objects, so they are made before the loop goes
        // through them.
        grid->MaterializeColumns();
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            TColumn *column = grid->ColumnAt(i);
            // Only columns named in EditableFields accept typing; the comparison ignores case.
            column->setReadOnly(
                !TPendingOrderReceipt::EditableFields.contains(column->FieldName(), Qt::CaseInsensitive));
        }
    }
}

void TkvPV302P::Accept()
{
    if (!m_receipt || m_accepting)
        return;
    m_accepting = true;
    // The guard clears the flag on every way out, including an exception. If the receipt throws,
    // the lines below are skipped, the window is not closed from here and Accept can be run again.
    struct Clear {
        bool &flag;
        ~Clear() { flag = false; }
    } clear {m_accepting};
    m_receipt->Accept();
    // The number is read from the receipt after acceptance, as Numero() does, and not from
    // m_input.
    Link()->ResultValue = m_receipt->Input.Numero;
    CloseWithResult(mrOk);
}

void TkvPV302P::PostPendingEdits()
{
    // Saving what was typed is accepting it.
    if (m_receipt && !m_accepting)
        Accept();
}

void TkvPV302P::SelectRow()
{
    // Selecting a row does not accept it. It opens a document, and only when the selected cell is
    // in one of the two document columns.
    TfwDBGrid *grid = Grid();
    const dataset::Field *field = grid ? grid->SelectedField() : nullptr;
    if (!field)
        return;
    if (field->FieldName().compare(QLatin1String("PedidoVentaNumero"), Qt::CaseInsensitive) == 0)
        openDocument(QStringLiteral("PedidoVentaNumero"));
    else if (field->FieldName().compare(QLatin1String("NumeroOT"), Qt::CaseInsensitive) == 0)
        openDocument(QStringLiteral("NumeroOT"));
}

void TkvPV302P::openDocument(const QString &column)
{
    // An empty grid, an absent column or a blank number leaves nothing to open, so the call ends
    // quietly.
    if (!m_receipt || m_receipt->Rows()->IsEmpty())
        return;
    const dataset::Field *field = m_receipt->Rows()->FindField(column);
    if (!field || field->AsString().trimmed().isEmpty())
        return;
    const QString window
        = column == QLatin1String("NumeroOT") ? QStringLiteral("TkvOT002") : QStringLiteral("TkvVE202");
    OpenModuleWindow(window, QVariantList {2, field->AsString()});
}

} // namespace talvo::purchases
