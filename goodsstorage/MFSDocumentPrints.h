#pragma once

#include <QString>

#include "platform/core/Currency.h"
#include "reports/fwQueryPageReport.h"
#include "reports/fwQueryReport.h"

// The prints of entry and exit documents: the document print shared by
// entries and exits (printing a document in "Edición" makes it "Impresa",
// whatever the output), the entry labels (one per unit, with their bar-code
// text) and the entries and exits lists.
namespace talvo {
class TfwConnection;
struct TfwContext;
class TdcClientes;
class TdcProductos;
class TdcTransportistas;
} // namespace talvo

namespace talvo::goodsstorage {

class TdcMFSEntradasSalidasCab;
class TdcMFSEntradasSalidasLin;
class TdcMFSProductos;

// The bar-code text of an entry label: the customer in at least 5 digits,
// then the product and the lot each cut or padded with blanks to 5.
QString MFSLabelBarCode(int cliente, const QString &producto, const QString &partida);

namespace kvMF030I {

// One document (header key Tipo, Numero) a record; data sets
// MFSEntradasSalidasCab, MFSEntradasSalidasLin, Transportistas,
// MFSProductos (the current line's), Productos (the process), Clientes.
class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // Without a connection the report opens one of its own.
    TqrReport(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrReport() override;

    TdcMFSEntradasSalidasCab *Header() const { return m_header; }
    TdcMFSEntradasSalidasLin *Lines() const { return m_lines; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TdcMFSEntradasSalidasCab *m_header = nullptr;
    TdcMFSEntradasSalidasLin *m_lines = nullptr;
    TdcTransportistas *m_carrier = nullptr;
    TdcMFSProductos *m_storageProduct = nullptr;
    TdcProductos *m_process = nullptr;
    TdcClientes *m_customer = nullptr;
};

} // namespace kvMF030I

namespace kvMF030E {

// One line (key Tipo, Numero, Linea) a record, as many labels as its units
// (half to even); a line without description prints none. Data sets
// MFSEntradasSalidasLin, MFSEntradasSalidasCab, MFSProductos, Clientes;
// the variable CodigoBarras.
class TqrEntradasSalidasEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    TqrEntradasSalidasEtiquetas(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrEntradasSalidasEtiquetas() override;

protected:
    void DoAfterCollectRecords() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TdcMFSEntradasSalidasLin *m_lines = nullptr;
    TdcMFSEntradasSalidasCab *m_header = nullptr;
    TdcMFSProductos *m_storageProduct = nullptr;
    TdcClientes *m_customer = nullptr;
};

} // namespace kvMF030E

// The entries or exits list: headers with their lines, customers and
// storage products, never the other kind whatever the user's filters; a
// row opens its document.
class TqrMFSEntradasSalidasList : public reports::TfwQueryLineReport {
    Q_OBJECT
public:
    TqrMFSEntradasSalidasList(int kind, TfwConnection *connection, const TfwContext &context, QObject *owner);
    int Kind() const { return m_kind; }

protected:
    void DoSetupQuery(TfwQueryMaker *maker) override;
    void DoBeforeGenerate(reports::TLineReport *engine) override;
    void DoDrillDown(reports::TLineReportCol *column, reports::TLineReportBand *band, const QVariant &key) override;

private:
    int m_kind;
};

namespace kvMF032 {
class TqrMFSEntradasSalidas : public TqrMFSEntradasSalidasList {
    Q_OBJECT
public:
    explicit TqrMFSEntradasSalidas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvMF032

namespace kvMF042 {
class TqrMFSEntradasSalidas : public TqrMFSEntradasSalidasList {
    Q_OBJECT
public:
    explicit TqrMFSEntradasSalidas(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvMF042

} // namespace talvo::goodsstorage
