#pragma once

#include <QDate>
#include <QString>
#include <memory>

#include "taxlib/SIIWebServiceBase.h"
#include "taxlib/exchange/SIIUtils.h"

namespace talvo {

class TdmFrasEmitidasSII;
class TdmFrasRecibidaSII;
class TdmCobrosSII;
class TdmPagosCobrosSII;

// The five SII services the exports create. Each owns its exchange data set
// and switches between its test and production endpoint. A send reads the
// exchange file, sends all its rows in one request and writes the agency's
// answers back into it; a query replaces the file's rows by what the agency
// holds. A failure leaves the file as it was. The invoice books live in
// SIIFacturas.cpp, the cash collections in SIICobrosMetalico.cpp, the
// payments and collections of invoices in SIIPagosCobros.cpp.

template<class T> struct TQObjectFree {
    void operator()(T *object) const;
};

class TSII_FactEmitidas final : public TSIIWebServiceBase {
public:
    TSII_FactEmitidas();
    ~TSII_FactEmitidas() override;
    void SetModoPruebas(bool value) override;
    TSII_WebServiceEstadoEnvio Suministro(TSII_FrasTipoComunicacion tipo);
    TSII_WebServiceEstadoEnvio Anulacion();
    int Consulta(int ejercicio, int periodo);

private:
    std::unique_ptr<TdmFrasEmitidasSII, TQObjectFree<TdmFrasEmitidasSII>> FdmFrasSII;
};

class TSII_FactRecibidas final : public TSIIWebServiceBase {
public:
    TSII_FactRecibidas();
    ~TSII_FactRecibidas() override;
    void SetModoPruebas(bool value) override;
    TSII_WebServiceEstadoEnvio Suministro(TSII_FrasTipoComunicacion tipo);
    TSII_WebServiceEstadoEnvio Anulacion();
    int Consulta(int ejercicio, int periodo);

private:
    std::unique_ptr<TdmFrasRecibidaSII, TQObjectFree<TdmFrasRecibidaSII>> FdmFrasSII;
};

class TSII_CobrosMetalico final : public TSIIWebServiceBase {
public:
    TSII_CobrosMetalico();
    ~TSII_CobrosMetalico() override;
    void SetModoPruebas(bool value) override;
    TSII_WebServiceEstadoEnvio Suministro(TSII_FrasTipoComunicacion tipo);
    TSII_WebServiceEstadoEnvio Anulacion();
    int Consulta(int ejercicio);

private:
    std::unique_ptr<TdmCobrosSII, TQObjectFree<TdmCobrosSII>> FdmCobrosSII;
};

class TSII_FactEmitidasCobros final : public TSIIWebServiceBaseCobrosPagos {
public:
    TSII_FactEmitidasCobros();
    ~TSII_FactEmitidasCobros() override;
    void SetModoPruebas(bool value) override;
    TSII_WebServiceEstadoEnvio Suministro(TSII_FrasTipoComunicacion tipo);
    int Consulta(const QString &numFra, const QDate &fechaExpedicion);

private:
    std::unique_ptr<TdmPagosCobrosSII, TQObjectFree<TdmPagosCobrosSII>> FdmPagosCobrosSII;
};

class TSII_FactRecibidasPagos final : public TSIIWebServiceBaseCobrosPagos {
public:
    TSII_FactRecibidasPagos();
    ~TSII_FactRecibidasPagos() override;
    void SetModoPruebas(bool value) override;
    TSII_WebServiceEstadoEnvio Suministro(TSII_FrasTipoComunicacion tipo);
    int Consulta(const QString &numFra, const QDate &fechaExpedicion, const QString &nifProveedor,
        const QString &nombreProveedor, const QString &codigoPais, const QString &tipoID, const QString &otroID);

private:
    std::unique_ptr<TdmPagosCobrosSII, TQObjectFree<TdmPagosCobrosSII>> FdmPagosCobrosSII;
};

} // namespace talvo
