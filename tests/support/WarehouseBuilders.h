#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QStringList>
#include <vector>

namespace talvo::test {

// A PostgreSQL database standing in for the warehouse system's SQL Server:
// the dialect's run-time of the program's database and the interface tables
// (tests/support/wms/wms-standin.sql), made fresh in the run's cluster and
// dropped on destruction. Tests play the warehouse system by writing its
// output rows here, and read back what the program wrote.
class WmsDatabase final {
public:
    WmsDatabase();
    ~WmsDatabase();
    WmsDatabase(const WmsDatabase &) = delete;
    WmsDatabase &operator=(const WmsDatabase &) = delete;

    QString name() const { return m_name; }

    // The rows of `table`, each its `columns` as text (NULL as "<null>",
    // booleans "1"/"0", dates "yyyy-MM-dd HH:mm:ss"), in identity order.
    std::vector<QStringList> rows(const QString &table, const QStringList &columns);
    int rowCount(const QString &table);
    // The largest identity of `table` (0 when empty).
    int lastId(const QString &table);
    // Empties every interface table.
    void clear();

    // A trigger on ITM01 that writes each new product into a table of its
    // own (WMSITEMLOG), whose identities run far ahead of ITM01's: the
    // session's last identity then is the log's, never the product's.
    void addItemLogTrigger();
    // A trigger on `table` that refuses a row whose `column` is `value`
    // (an error in the middle of a step).
    void refuseRowsOf(const QString &table, const QString &column, const QString &value);

    // The warehouse system announcing a batch in OUTPUTQUEUE.
    int addOutputQueue(const QString &batch, const QString &message, const QString &creationDate);
    // One row the warehouse system writes into `table` (its inbound tables:
    // REF01, SOF01 and their lines), column by column; answers its identity.
    int addRow(const QString &table, const QList<QPair<QString, QVariant>> &values);
    // The warehouse system changing one column of the row `id` of `table`.
    void updateRow(const QString &table, int id, const QString &column, const QVariant &value);

private:
    void exec(const QString &sql);
    QString m_name;
};

} // namespace talvo::test
