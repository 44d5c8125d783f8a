#pragma once

#include <QObject>
#include <QString>

#include "framework/forms/data/fwMemData.h"

// The import of a handheld barcode reader's file: one scan a line (seller,
// code with optional batch and ddmmyy expiry, quantity in, quantity out),
// read into lines with their incidences and grouped by product, batch and
// expiry for the window that asked for them.
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcProductos;
class TkvBuscarPorEAN;

// The read lines ("dsDatosLector").
class TdcDatosLector : public TfwMemoryDataComponent {
    Q_OBJECT
public:
    using TfwMemoryDataComponent::TfwMemoryDataComponent;

protected:
    void CreateFields() override;
};

// Reads a reader file into the read lines, looking codes up as barcodes
// and products of the current company on `connection`.
class TReaderFile : public QObject {
    Q_OBJECT
public:
    // Products and barcodes are looked up in the context's company.
    TReaderFile(QObject *owner, TfwConnection *connection, const TfwContext &context);

    // Every line but those of another seller when `sellerFilter` is set;
    // the read lines are positioned on the first.
    void Read(const QString &fileName, const QString &sellerFilter);
    TdcDatosLector *Lines() const { return m_lines; }

private:
    void readLine(const QString &line, const QString &sellerFilter);

    TdcDatosLector *m_lines = nullptr;
    TdcProductos *m_products = nullptr;
    TkvBuscarPorEAN *m_barcodes = nullptr;
};

// The grouped rows ("ProductosLector"): one per product, batch and expiry
// with the summed quantities.
class TProductosLector : public QObject {
    Q_OBJECT
public:
    explicit TProductosLector(QObject *owner);

    void Group(TfwMemoryDataSet *lines);
    TfwMemoryDataSet *DataSet() const;

private:
    class TRows;
    TRows *m_rows = nullptr;
};

// Moves the read file into "Ok/" beside it (copy, then delete). The warning
// when the copy failed and the file stayed; empty when it moved.
QString MoveToOkFolder(const QString &fileName);

} // namespace talvo
