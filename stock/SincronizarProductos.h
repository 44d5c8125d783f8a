#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

// Copies a product from one company of the database into another (or into
// the same company under another code), with the master rows it refers to.
namespace talvo {

class TfwConnection;
class TdcProductos;

class TSincronizarProductos : public QObject {
    Q_OBJECT
public:
    // Runs on `connection` (the session's when none), inside whatever
    // transaction its caller holds.
    explicit TSincronizarProductos(QObject *owner = nullptr, TfwConnection *connection = nullptr);

    // Creates in the destination company the product's category, VAT types,
    // accounting group and units of measure missing there, inserts or updates
    // the destination product from the origin row and copies its notes. A
    // product missing in the origin raises the not-found error.
    void CopyProduct(int originCompany, const QString &code, const QString &destinationCode, int destinationCompany);
    // CopyProduct only when the destination lacks the product; then the
    // origin's special tariffs, variants and units-of-measure rows that the
    // destination lacks are added. Rows already there are skipped; any other
    // failure stops the copy with its error.
    void EnsureProduct(int originCompany, const QString &code, const QString &destinationCode, int destinationCompany);
    // Always CopyProduct.
    void UpdateProduct(int originCompany, const QString &code, const QString &destinationCode, int destinationCompany);

    // What the calls since the last ClearAdded inserted, one "table: key"
    // line per row.
    QStringList Added() const { return m_added; }
    void ClearAdded() { m_added.clear(); }

private:
    struct Copy;
    QStringList columnsOf(const QString &table);
    bool destinationHasProduct(int company, const QString &code);
    void copyMasterRow(const Copy &c, const QString &table, const QString &keyColumn, const QString &value);
    void copyProductRows(const Copy &c, const QString &table, const QString &productColumn,
        const QStringList &keyColumns, const QString &order);
    void insertOrUpdate(const Copy &c, const QString &table, const QString &codeColumn);

    TfwConnection *m_connection;
    TdcProductos *m_products = nullptr;
    QHash<QString, QStringList> m_columns;
    QStringList m_added;
};

} // namespace talvo
