#pragma once

#include "reports/fwQueryPageReport.h"

// The prints of a laboratory sample: the request, the package label and the
// certificate over one report (unit kvPR545P), and the container labels
// (unit kvPR545E).
namespace talvo {

class TfwConnection;
struct TfwContext;
class TdcAnalisisMuestrasCab;
class TdcAnalisisMuestrasLin;
class TdcAnalisisLaboratorios;
class TdcProductos;
class TdcClientes;
class TdcVendedores;

namespace kvPR545P {

class TqrReport : public reports::TfwQueryPageReport {
    Q_OBJECT
public:
    // The certificate goes to the customer; the request and the package
    // label to the laboratory. The samples are the context's company's.
    TqrReport(QObject *owner, TfwConnection *connection, const TfwContext &context, bool certificate);
    ~TqrReport() override;

    TdcAnalisisMuestrasLin *Lines() const { return m_lines; }

protected:
    void DoReadOptions() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    bool m_certificate;
    TdcAnalisisMuestrasCab *m_sample = nullptr;
    TdcAnalisisMuestrasLin *m_lines = nullptr;
    TdcAnalisisLaboratorios *m_laboratory = nullptr;
    TdcProductos *m_product = nullptr;
    TdcClientes *m_customer = nullptr;
    TdcVendedores *m_technician = nullptr;
};

} // namespace kvPR545P

namespace kvPR545E {

class TqrLiniaEtiquetas : public reports::TfwQueryLabelPageReport {
    Q_OBJECT
public:
    TqrLiniaEtiquetas(QObject *owner, TfwConnection *connection, const TfwContext &context);
    ~TqrLiniaEtiquetas() override;

protected:
    void DoAfterCollectRecords() override;
    void PrepareRecord(const QVariant &keys, quint16 currentCopy, quint16 &copies, bool &skip) override;

private:
    TdcAnalisisMuestrasCab *m_sample = nullptr;
    TdcProductos *m_product = nullptr;
};

} // namespace kvPR545E

} // namespace talvo
