#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <functional>

namespace talvo {
class TfwConnection;
class TfwQuery;
} // namespace talvo

// The documents the link sends so that the warehouse can expect or prepare
// goods: purchase orders, sales delivery notes, production pallets and
// warehouse transfers, each as one export step of the run.
namespace talvo::warehouse {

class TmxConexion;
class TmxRun;
class TmxTablaRor;
class TmxTablaRorLines;
class TmxTablaSor;
class TmxTablaSorLines;
class TmxTablaAsn;
class TmxTablaAsnLines;

// The subjects of the dates: transfers keep their own although they go to
// SOR01 as the delivery notes do.
inline const QString SubjectPedidosCompra = QStringLiteral("ROR01");
inline const QString SubjectAlbaranesVenta = QStringLiteral("SOR01");
inline const QString SubjectPalets = QStringLiteral("ASN01");
inline const QString SubjectTraspasos = QStringLiteral("SOR01MA");

// A kind of document the warehouse gets as a header and its lines, each
// line of a product of `Types`: the tables, the further conditions of the
// headers and the lines, the labels of the logged queries, the companies
// and the mark (null: none) of the settings.
struct TmxDocumentoConLineas {
    QString HeaderTable;
    QString LineTable;
    QString HeaderWhere;
    QString LineWhere;
    QString HeaderLabel;
    QString LinesLabel;
    QVariantList Companies;
    QVariantList Types;
    QString Mark;
};

class TmxDocumentos final : public QObject {
    Q_OBJECT
public:
    // The gateways on `wms`; the program's rows from `program`;
    // `cuentaTraspasos` is the warehouse's account of the transfers.
    TmxDocumentos(TmxRun &run, TmxConexion &wms, TfwConnection &program, const QString &cuentaTraspasos,
        QObject *owner = nullptr);
    ~TmxDocumentos() override;

    // Puts the four steps into the run (its warehouse transaction is the
    // master exports').
    void Install();

    void ExportPurchaseOrders();
    void ExportSalesDeliveryNotes();
    void ExportPallets();
    void ExportWarehouseTransfers();

private:
    // The headers changed since with a line that counts, each followed by
    // its lines; answers how many headers went.
    int sendDocuments(const TmxDocumentoConLineas &kind, const QDateTime &since,
        const std::function<void(TfwQuery &)> &header, const std::function<void(TfwQuery &)> &line);
    // Delivery notes and transfers, both shipment orders: `what` names the
    // document in the log, `document` goes to CstAtt01.
    int shipmentRows(const TmxDocumentoConLineas &kind, const QString &batch, const QDateTime &since,
        const QString &what, const std::function<QString(TfwQuery &)> &account, const QString &document);
    int purchaseOrderRows(const QString &batch, const QDateTime &since);
    int deliveryNoteRows(const QString &batch, const QDateTime &since);
    int palletRows(const QString &batch, const QDateTime &since);
    int transferRows(const QString &batch, const QDateTime &since);

    TmxRun &m_run;
    TfwConnection &m_program;
    QString m_cuentaTraspasos;
    TmxTablaRor *m_ror = nullptr;
    TmxTablaRorLines *m_rorLines = nullptr;
    TmxTablaSor *m_sor = nullptr;
    TmxTablaSorLines *m_sorLines = nullptr;
    TmxTablaAsn *m_asn = nullptr;
    TmxTablaAsnLines *m_asnLines = nullptr;
};

} // namespace talvo::warehouse
