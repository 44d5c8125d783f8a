#pragma once

#include <QString>
#include <functional>

#include "framework/data/fwContext.h"
#include "framework/data/fwDocument.h"
#include "framework/data/fwRuleNotes.h"

// A rental quote as a document: its header (stored alone, numbered by the
// rental quotes' counter at its first write), its lines and its services;
// the header's field rules (centre, customer, ship-to address, payment
// method, project, tax identifiers), the rules of the lines and services
// the contracts share (product, tariff, period, VAT, accessories) and the
// protection of accepted quotes.
namespace talvo {
class TfwConnection;
class TdcClientes;
class TdcClientesDirEnvio;
class TdcContadores;
class TdcFormasPago;
class TdcProyectos;
class TkvBuscarDatosCentro;
class TkvBuscarNIFDuplicado;
class TcCreditoDisponibleCliente;
struct TCreditCheckSettings;
} // namespace talvo

namespace talvo::rental {

class TRentalLineRules;
class TRentalServiceRules;
class TdcALContratosCab;
class TdcALPresupuestosCab;
class TdcALPresupuestosLin;
class TdcALPresupuestosServicios;

// "No es posible modificar/borrar una Presupuesto Aceptado."
extern const QString kAcceptedQuoteText;
// Lines and services are numbered 10000 apart.
constexpr int kQuoteLineStep = 10000;

// What a quote reads of where it is edited: the user's work centre, the
// counter-sale customer and whether the user may go past a credit limit.
struct TRentalQuoteEnvironment {
    QString CentroUsuario;
    int TPVClienteContado = 0;
    bool AccesoAreasRestingidas = false;
};

class TRentalQuoteDocument final : public TfwDocument {
    Q_OBJECT
public:
    TRentalQuoteDocument(
        QObject *owner, TfwConnection &connection, const TfwContext &context, const TRentalQuoteEnvironment &env);
    ~TRentalQuoteDocument() override;

    TdcALPresupuestosCab *Cab = nullptr;
    TdcALPresupuestosLin *Lin = nullptr;
    TdcALPresupuestosServicios *Servicios = nullptr;
    static constexpr int kServicesSet = 1;

    // Questions and warnings go to the user through it (without one: the
    // cautious reading).
    TfwAsk Ask;
    // The card's message bar (the refusal of an accepted quote's change).
    std::function<void(const QString &)> ShowMessageBar;
    // True while the user types in the header's number (which moves the
    // card rather than editing the quote).
    std::function<bool()> EditingNumber;

    TRentalLineRules &LineRules() const { return *m_lineRules; }
    TRentalServiceRules &ServiceRules() const { return *m_serviceRules; }

    int CentreSeries() const { return m_centreSeries; }
    QString CentreWarehouse() const { return m_centreWarehouse; }
    // An accepted quote: no edit, no delete, no line inserted, no second
    // acceptance.
    bool Accepted() const;
    // Before an acceptance: the credit check of the invoicing customer
    // (FraCliente) for no further amount, which may stop it.
    void CheckCreditForAcceptance();

protected:
    void HeaderDefaults() override;
    void LineDefaults() override;
    TfwRuleNotes CheckLine() override;

private:
    void installHeaderEvents();
    void installHeaderRules();
    void refuseAccepted();
    void centreChanged();
    void customerChanged();
    void copyCustomer();
    void copyLatestContract(int customer);
    void addressChanged();
    void projectChanged();
    // A typed tax id checked for its kind and country; stored blank as
    // null, otherwise normalised.
    void taxIdTyped(dataset::Field &field);
    void storeTaxId(dataset::Field &field);
    void installLineRules();
    TfwRuleNotes acceptedNotes() const;
    TdcALContratosCab *latestContracts();
    TkvBuscarNIFDuplicado *duplicateTaxIds();

    TRentalQuoteEnvironment m_env;
    TRentalLineRules *m_lineRules = nullptr;
    TRentalServiceRules *m_serviceRules = nullptr;
    TdcContadores *m_counters = nullptr;
    TdcClientes *m_customers = nullptr;
    TdcClientesDirEnvio *m_shipTo = nullptr;
    TdcProyectos *m_projects = nullptr;
    TdcFormasPago *m_payment = nullptr;
    TkvBuscarDatosCentro *m_centres = nullptr;
    TcCreditoDisponibleCliente *m_credit = nullptr;
    TdcALContratosCab *m_contracts = nullptr;
    TkvBuscarNIFDuplicado *m_duplicates = nullptr;
    int m_centreSeries = 1;
    QString m_centreWarehouse;
    int m_customerBefore = 0;
    bool m_copyingCustomer = false;
    bool m_normalising = false;
};

} // namespace talvo::rental
