#pragma once

#include "reports/fwQueryPageReport.h"

// The page reports of pallets: the label of one pallet ("Calculados" with the
// GS1-128 strings; printing it marks the pallet's label printed) and the list
// of an output line's pallets (renumbering them on request).
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcOrdenesProduccionCab;
class TdcOrdenesProduccionEnt;
class TdcOrdenesProduccionPalets;
class TdcProductos;
class TdcPalets;
namespace sales {
class TdcDocumentosVentasCab;
}
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::manufacturing {

// The names of the label's computed fields, in the format's order.
QStringList PalletLabelFieldNames();

// "Imprimir Etiqueta Palet": one pallet a document, "Copias" (2) copies.
class TqrPalletLabel : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrPalletLabel(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrPalletLabel() override;

    dataset::MemTable *Calculated() const { return m_calculated; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TdcOrdenesProduccionPalets *m_pallets = nullptr;
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TdcPalets *m_palletTypes = nullptr;
    dataset::MemTable *m_calculated = nullptr;
};

// "Imprimir Lista de Palets": one output line a document with its order, its
// sales order, its product and all its pallets; "Copias" (1) and
// "Reordenar palés".
class TqrPalletList : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    TqrPalletList(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrPalletList() override;

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TfwConnection *m_connection = nullptr;
    int m_company = 0;
    TdcOrdenesProduccionEnt *m_lines = nullptr;
    TdcOrdenesProduccionCab *m_header = nullptr;
    TdcOrdenesProduccionPalets *m_pallets = nullptr;
    sales::TdcDocumentosVentasCab *m_salesOrder = nullptr;
    TdcProductos *m_products = nullptr;
    bool m_renumber = false;
};

} // namespace talvo::manufacturing
