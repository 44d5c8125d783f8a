#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

#include "platform/core/Currency.h"
#include "taxlib/exchange/dmSII.h"

namespace talvo {

enum class TClaseFacturaEmitida : quint8 {
    cfeDesconocida,
    cfeComun,
    cfeExportacion,
    cfeIntracomunitaria,
    cfeInversionSujetoPasivo,
    cfeAgenciasViaje,
    cfeExenta,
    cfeCriterioCaja,
};

enum class TClaseFacturaRecibida : quint8 {
    cfrDesconocida,
    cfrComun,
    cfrImportacionAduana,
    cfrIntracomunitaria,
    cfrInversionSujetoPasivo,
    cfrImportacionProveedor,
    cfrAgenciasViaje,
    cfrCriterioCaja,
};

// The enumeration names written into ClaseFactura ("cfeComun").
QString ClaseFacturaName(TClaseFacturaEmitida clase);
QString ClaseFacturaName(TClaseFacturaRecibida clase);

// Exchange file of invoices: the common columns, then the invoice's.
class TdmFrasSII : public TdmSII {
    Q_OBJECT
public:
    TdmFrasSII(QObject *owner, const QString &name);
    ~TdmFrasSII() override;

    TEstadoCuadre GetEstadoCuadre() const;
    // Sums of the eight groups; a null counts as 0.
    Currency GetSumaBases() const;
    Currency GetSumaCuotas() const;
    // n = 1-4; any other n raises "Solo se permiten 4 bases<NumFra> (<name>)".
    bool BaseEntregaIsEmpty(int n) const;
    bool BaseServiciosIsEmpty(int n) const;
    int CalcularBasesEntrega() const;
    int CalcularBasesServicios() const;
    int CalcularBases() const;

    // While set, the invoice locates below pass over rows already confirmed
    // (RecepcionConfirmada 1), so that answer lines for two rows of the same
    // invoice go to one row each, in file order.
    bool SoloNoConfirmadas = false;

    // The date as a day or as SII date text (dd-mm-yyyy).
    bool LocateByFra(const QString &numFra, const QDate &fechaExpedicion);
    bool LocateByFra(const QString &numFra, const QString &fechaSII);
    bool LocateByNIFFra(const QString &nif, const QString &numFra, const QString &fechaSII);
    bool LocateByOtroIDFra(const QString &pais, const QString &otroID, const QString &tipoID, const QString &fechaSII,
        const QString &numFra);

protected:
    void CreateFields() override;
    // Stops with "Factura Duplicada en remesa de envio: " + `describe()` when
    // a row's key equals the key of the row just before it (only neighbours
    // are compared); ends on the first row.
    void CheckNeighbourDuplicates(const std::function<QStringList()> &key, const std::function<QString()> &describe);
    QString ClaveSuffix() const;

private:
    void checkBase(int n) const;
    bool Unconfirmed() const;
    bool allNull(std::initializer_list<QString> names) const;
};

class TdmFrasEmitidasSII final : public TdmFrasSII {
    Q_OBJECT
public:
    TdmFrasEmitidasSII(QObject *owner, const QString &name);
    ~TdmFrasEmitidasSII() override;

    // Read: the class the columns describe; write: sets those columns and
    // the class name (the data set must be in edit or insert state or the
    // current row is edited and posted).
    TClaseFacturaEmitida GetClaseFactura() const;
    void SetClaseFactura(TClaseFacturaEmitida clase);
    void ActualizarCampoClaseFactura(TClaseFacturaEmitida clase);

    // Names the current invoice in messages, ending with " {Clave:<ClaveOrigen>}".
    QString GetCurrentFraID() const;
    void CheckForDuplicates();
};

class TdmFrasRecibidaSII final : public TdmFrasSII {
    Q_OBJECT
public:
    TdmFrasRecibidaSII(QObject *owner, const QString &name);
    ~TdmFrasRecibidaSII() override;

    TClaseFacturaRecibida GetClaseFactura() const;
    void SetClaseFactura(TClaseFacturaRecibida clase);
    void ActualizarCampoClaseFactura(TClaseFacturaRecibida clase);

    // Names the current invoice in messages, ending with " {Clave:<ClaveOrigen>}".
    QString GetCurrentFraID() const;
    void CheckForDuplicates();
};

} // namespace talvo
