#pragma once

#include <QObject>
#include <QString>

// The copy of a model product into a product being inserted: its fields but
// the code, the stamps and the barcode, then its special tariffs and
// variants under the new code.
namespace talvo {

class TfwConnection;
class TdcProductos;
class TdcProductosTarifas;
class TdcProductosVariantes;

class TProductModelCopy : public QObject {
    Q_OBJECT
public:
    TProductModelCopy(QObject *owner, TfwConnection *connection);

    // The fields of `source` (of `company`) into the row `target` inserts;
    // false (nothing copied) when the source does not exist.
    bool CopyFields(int company, const QString &source, TdcProductos &target);
    // The source's special tariffs (by Tarifa) and variants (by NumVariante,
    // Atributo) appended under `code`; the first failure stops the rows
    // after it and raises, the rows posted so far stay.
    bool HasTariffs(int company, const QString &source);
    bool HasVariants(int company, const QString &source);
    void CopyTariffs(int company, const QString &source, const QString &code);
    void CopyVariants(int company, const QString &source, const QString &code);
    // Closes the source components.
    void Close();

private:
    // The components work for `company` from now on.
    void useCompany(int company);

    TdcProductos *m_source;
    TdcProductosTarifas *m_sourceTariffs;
    TdcProductosTarifas *m_targetTariffs;
    TdcProductosVariantes *m_sourceVariants;
    TdcProductosVariantes *m_targetVariants;
};

} // namespace talvo
