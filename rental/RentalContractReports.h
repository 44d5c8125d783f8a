#pragma once

#include <QString>
#include <QStringList>

#include "reports/fwQueryPageReport.h"

// The printouts of a rental contract: the contract itself (kvAL301I) and the
// return report (kvAL301FI), each over one contract header, with its lines
// (all, and all but the first as "dcALContratosLinUtiles"), customer,
// carrier, project, line meters and the first line's readings one field per
// meter type ("dcContadoresProductoPrincipal").
namespace talvo {
class TdcClientes;
class TdcProyectos;
class TdcTransportistas;
class TfwConnection;
struct TfwContext;
namespace dataset {
class MemTable;
}
} // namespace talvo

namespace talvo::rental {

class TdcALContadores;
class TdcALContratosCab;
class TdcALContratosLin;
class TdcALContratosLinContadores;
class TdcALContratoServicios;
class TdcALProductos;
class TdcALProductosAccesorios;
class TdcALProductosCaracteristicas;

// The kinds of document print format (FormatosDocumentosLin.TipoDoc) of the
// rental documents; a fresh database has their "Estandard" layouts.
enum TRentalDocumentType : int { dtContratoAlquiler = 9, dtDevolucionAlquiler = 10, dtPresupuestoAlquiler = 11 };

// "Copias" outside 1..100 prints one copy.
int RentalReportCopies(int copias);
// One line of "Contadores": "COD: exit (S)", with "   /   return (E)" once
// the return reading is there; a null reading prints empty.
QString RentalMeterReadingText(const QString &meter, const QString &exit, const QString &back);

class TqrRentalContractReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    bool ReturnReport() const { return m_return; }
    dataset::MemTable *MainProductMeters() const { return m_mainMeters; }
    TdcALContratosLin *UsefulLines() const { return m_useful; }
    // The layout the report prints when its view has none: the "Estandard"
    // one of its kind, when stored.
    QString StoredDefaultFormat() const;

protected:
    TqrRentalContractReport(TfwConnection *connection, const TfwContext &context, bool returnReport, QObject *owner);
    ~TqrRentalContractReport() override;

    void BeforeExecute() override;
    void DoReadOptions() override;
    void DoDefineVariables(dataset::MemTable &vars) override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;
    // After a contract was read (not for one that is gone).
    virtual void ContractPrepared() { }

private:
    void prepareLine();
    void resetMainMeters();
    void setVar(const QString &name, const QVariant &value);

    TfwConnection *m_connection = nullptr;
    bool m_return = false;
    bool m_firstLine = true;
    TdcALContratosCab *m_header = nullptr;
    TdcALContratosLin *m_lines = nullptr;
    TdcALContratosLin *m_useful = nullptr;
    TdcALProductos *m_products = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcTransportistas *m_carriers = nullptr;
    TdcProyectos *m_projects = nullptr;
    TdcALContratosLinContadores *m_meters = nullptr;
    TdcALProductosCaracteristicas *m_characteristics = nullptr;
    TdcALProductosAccesorios *m_accessories = nullptr;
    TdcALContratoServicios *m_services = nullptr;
    dataset::MemTable *m_mainMeters = nullptr;
    QStringList m_meterCodes;
};

namespace kvAL301I {
// "Imprimir Contrato Alquiler": prepared once a contract was read, so that
// the card goes on to confirm it.
class TqrReport : public TqrRentalContractReport {
    Q_OBJECT
public:
    TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
    bool Prepared() const { return m_prepared; }

protected:
    void ContractPrepared() override { m_prepared = true; }

private:
    bool m_prepared = false;
};
} // namespace kvAL301I

namespace kvAL301FI {
// "Imprimir Informe Devolución".
class TqrReport : public TqrRentalContractReport {
    Q_OBJECT
public:
    TqrReport(TfwConnection *connection, const TfwContext &context, QObject *owner = nullptr);
};
} // namespace kvAL301FI

} // namespace talvo::rental
