#pragma once

#include <QObject>
#include <QString>

// What the windows of several areas read of a work centre.
namespace talvo {

class TfwConnection;
class TfwQuery;

// A work centre's default series and warehouse.
class TkvBuscarDatosCentro final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TkvBuscarDatosCentro)
public:
    TkvBuscarDatosCentro(QObject *owner, TfwConnection *connection, int company);
    ~TkvBuscarDatosCentro() override;

    QString Centro;
    // False for a blank code or an unknown centre; an unknown centre with
    // raiseIfMissing tells the key-not-found warning through the master
    // data's ask (TMasterDataServices::ask) and aborts silently.
    bool Execute(bool raiseIfMissing);
    int Serie = 0;
    QString Almacen;

private:
    TfwQuery *m_query = nullptr;
    int m_company = 0;
};

// The warehouse a window of the open company works on: the user's work
// centre's own one, else the company's central warehouse.
QString WorkCentreWarehouse(
    TfwConnection *connection, int company, const QString &userCentre, const QString &centralWarehouse);

} // namespace talvo
