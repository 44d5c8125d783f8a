#pragma once

#include "framework/forms/ui/fwModuleFormGrid.h"
#include "purchases/kvPV302P.h"

// "Productos en Pedidos Pendientes": the pending lines of a supplier's open
// purchase orders in an editable grid; OK writes the received quantities
// into a delivery note (TPendingOrderReceipt). Opened modally with the
// setters or the key [note number, supplier, warehouse, product]; the
// result (OK) is the note's number.
namespace talvo::purchases {

class TkvPV302P : public TfwModuleFormGrid {
    Q_OBJECT
public:
    using TfwModuleFormGrid::TfwModuleFormGrid;

    Q_INVOKABLE void SetNumero(const QString &numero) { m_input.Numero = numero; }
    Q_INVOKABLE void SetProveedor(int proveedor) { m_input.Proveedor = proveedor; }
    Q_INVOKABLE void SetAlmacen(const QString &almacen) { m_input.Almacen = almacen; }
    Q_INVOKABLE void SetProducto(const QString &producto) { m_input.Producto = producto; }
    Q_INVOKABLE void SetFecha(const QDateTime &fecha) { m_input.Fecha = fecha; }
    Q_INVOKABLE void SetSerie(int serie) { m_input.Serie = serie; }
    Q_INVOKABLE void SetProvAlbaran(const QString &numero) { m_input.ProvAlbaran = numero; }

    TPendingOrderReceipt *Receipt() const { return m_receipt; }
    QString Numero() const { return m_receipt ? m_receipt->Input.Numero : m_input.Numero; }

    // Writes the note and closes with OK.
    void Accept();
    void SelectRow() override;
    void PostPendingEdits() override;

protected:
    void mfOnCreate() override;
    void LoadData() override;

private:
    void readKey();
    void openDocument(const QString &column);

    TPendingReceiptInput m_input;
    TPendingOrderReceipt *m_receipt = nullptr;
    bool m_accepting = false;
};

} // namespace talvo::purchases
