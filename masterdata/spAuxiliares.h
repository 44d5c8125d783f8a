#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace talvo {

class TfwConnection;
class TfwDBStoredProc;

// The exchange rate of a currency in force at a date, through the
// database's GetCotizacionMoneda. Cotizacion is 0 when there is none
// (callers then use 1).
class TspGetCotizacionMoneda : public QObject {
    Q_OBJECT
public:
    // Without a connection it opens one of its own for reading.
    explicit TspGetCotizacionMoneda(QObject *owner = nullptr, TfwConnection *connection = nullptr);
    ~TspGetCotizacionMoneda() override;

    QString Moneda;
    QDateTime Fecha;
    double Cotizacion = 0;

    // Always true; a database error propagates.
    bool Execute();

private:
    TfwConnection *m_connection = nullptr;
    TfwDBStoredProc *m_proc = nullptr;
};

} // namespace talvo
