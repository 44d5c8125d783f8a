/*
 * Looks workshop files up in OTExpedientes for the CRM area and hands them back as plain value
 * copies. Each lookup asks the environment for its connection and context at the time of the call
 * and builds a component under a local owner, so the component ends with the function and only the
 * copy leaves it. InstallWorkshopSeams moves the environment into one shared adapter, puts that in
 * the customers' service slot, and registers two factories that build list masters on demand for
 * the owner, connection and context they are given.
 */
#include "workorders/WorkshopSeams.h"

#include <QObject>

#include "customers/CRMActivityLists.h"
#include "customers/CustomersServices.h"
#include "framework/data/fwExceptions.h"
#include "shell/core/CompanyParameters.h"
#include "workorders/dmOT.h"

namespace talvo::workorders {

namespace {

TCRMWorkOrderFile fileOf(const TdcOTExpedientes &files)
{
    return {.id = files.ID->AsString(),
        .descripcion = files.Descripcion->AsString(),
        .matricula = files.Matricula->AsString(),
        .tipo = files.Tipo->AsString(),
        .marca = files.Marca->AsString(),
        .codigoModelo = files.CodigoModelo->AsString(),
        .modelo = files.Modelo->AsString(),
        .version = files.Version->AsString(),
        .color = files.Color->AsString(),
        .precioVenta = files.PrecioVenta->AsCurrency()};
}

} // namespace

TWorkshopCRMFiles::TWorkshopCRMFiles(TWorkshopSeamEnvironment environment)
    : m_environment(std::move(environment))
{
}

std::optional<TCRMWorkOrderFile> TWorkshopCRMFiles::Find(const QString &id)
{
    QObject owner;
    auto *files = TfwDataComponent::Create<TdcOTExpedientes>(
        &owner, QStringLiteral("CRMOTExpedientes"), m_environment.connection(), m_environment.context());
    if (!files->SelectByPK(id.trimmed()))
        return std::nullopt;
    return fileOf(*files);
}

std::optional<TCRMWorkOrderFile> TWorkshopCRMFiles::FindByRegistration(const QString &matricula)
{
    QObject owner;
    auto *files = TfwDataComponent::Create<TdcOTExpedientes>(
        &owner, QStringLiteral("CRMOTExpedientes"), m_environment.connection(), m_environment.context());
    if (!files->SelectWhere(
            QStringLiteral("Matricula"), 1, QStringLiteral("ID"), matricula.trimmed(), QStringLiteral("=")))
        return std::nullopt;
    return fileOf(*files);
}

// Returns false both for a file that can't be found and for a user who declines a warning.
// Exceptions other than EAbort pass through to the caller.
bool TWorkshopCRMFiles::Check(const TCRMWorkOrderFile &file)
{
    QObject owner;
    auto *files = TfwDataComponent::Create<TdcOTExpedientes>(
        &owner, QStringLiteral("CRMOTExpedientes"), m_environment.connection(), m_environment.context());
    if (!files->SelectByPK(file.id))
        return false;
    try {
        // An unset restrictedAreaRight counts as a right the user does not hold; testing it first
        // avoids calling an empty std::function.
        files->CheckWarnings(
            m_environment.ask, m_environment.restrictedAreaRight && m_environment.restrictedAreaRight());
    } catch (const EAbort &) {
        // The user chose not to go on: the activity keeps no file.
        return false;
    }
    return true;
}

QString TWorkshopCRMFiles::TableCaption() const
{
    return WorkshopCaption(*CompanySettings(*m_environment.connection(), m_environment.context()));
}

QString TWorkshopCRMFiles::RegistrationLabel() const
{
    return WorkshopLabelSecondIdentifier(*CompanySettings(*m_environment.connection(), m_environment.context()));
}

void InstallWorkshopSeams(TWorkshopSeamEnvironment environment)
{
    CustomersServices::Replace(&TCustomersServices::crmWorkOrderFiles,
        std::shared_ptr<ICRMWorkOrderFiles>(std::make_shared<TWorkshopCRMFiles>(std::move(environment))),
        "crmWorkOrderFiles");
    RegisterCRMListMaster(QStringLiteral("TdcOTExpedientes"),
        [](QObject *owner, TfwConnection *connection, const TfwContext &context) -> TfwDataComponent * {
            return TfwDataComponent::Create<TdcOTExpedientes>(
                owner, QStringLiteral("OTExpedientes"), connection, context);
        });
    RegisterCRMListMaster(QStringLiteral("TdcOTOrdenCab"),
        [](QObject *owner, TfwConnection *connection, const TfwContext &context) -> TfwDataComponent * {
            auto *headers
                = TfwDataComponent::Create<TdcOTOrdenCab>(owner, QStringLiteral("OTOrdenCab"), connection, context);
            // Without a class the headers would have no state texts and would navigate as class 0,
            // so the factory sets it before the list sees the component.
            headers->SetClass(otcOrden);
            return headers;
        });
}

} // namespace talvo::workorders
