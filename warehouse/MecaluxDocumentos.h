#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace talvo {
class TfwConnection;
}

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
    int purchaseOrderRows(const QString &batch, const QDateTime &since);
    int deliveryNoteRows(const QString &batch, const QDateTime &since);
    int palletRows(const QString &batch, const QDateTime &since);
    int transferRows(const QString &batch, const QDateTime &since);

    TmxRun &m_run;
    TmxConexion &m_wms;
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
