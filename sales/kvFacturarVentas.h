#pragma once

#include <QObject>
#include <QString>

// Sales invoicing: the process that turns delivery notes into invoices, its
// roll-back, and the small readers of a stored document's VAT groups that the
// editing controllers show as totals. Purchases have classes of the same
// names, hence the unit's namespace.
namespace talvo {
class TfwConnection;
class TfwQuery;
class TTotalesFra;
} // namespace talvo

namespace talvo::kvFacturarVentas {

// The VAT groups of a stored delivery note of the current company, read from
// its totals summary into a TTotalesFra.
class TkvDesglosarBasesAlbaran : public QObject {
    Q_OBJECT
public:
    // Without a connection it uses the thread's shared read connection.
    TkvDesglosarBasesAlbaran(QObject *owner, TfwConnection *connection);
    ~TkvDesglosarBasesAlbaran() override;

    // Adds each group's base, amount with VAT, outlays and cost to the
    // totals' sums and makes it a VAT group ("1", "2", ... in the order
    // read), then calculates the taxes.
    void Calculate(const QString &numAlbaran, TTotalesFra &totalesFra);
    // The same for the note of the company given.
    void Calculate(int empresa, const QString &numAlbaran, TTotalesFra &totalesFra);

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

// The same for a stored quote (TipoDoc 1) or order (2).
class TkvDesglosarBasesDocumentosVentas : public QObject {
    Q_OBJECT
public:
    TkvDesglosarBasesDocumentosVentas(QObject *owner, TfwConnection *connection);
    ~TkvDesglosarBasesDocumentosVentas() override;

    void Calculate(const QString &numero, int tipoDoc, TTotalesFra &totalesFra);
    void Calculate(int empresa, const QString &numero, int tipoDoc, TTotalesFra &totalesFra);

    TfwQuery *Query() const { return m_query; }

private:
    TfwQuery *m_query = nullptr;
};

} // namespace talvo::kvFacturarVentas
