/*
 * Copies the component lines of one kit onto another inside one transaction. Execute points its
 * data components at the source and destination companies, checks the request, empties the
 * destination kit if the user agrees and then copies line by line. Components that the destination
 * company lacks are gathered as incidences, and the commit happens only when there are none. The
 * data components are reused between calls, so Execute sets their companies anew each time.
 */
#include "products/KitDuplication.h"

#include <initializer_list>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosConjuntos.h"
#include "platform/core/MessageError.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyOpening.h"

namespace talvo {

QString KitWithoutComponentsText()
{
    return QStringLiteral("El Conjunto de Origen no contiene Componentes");
}

QString KitDestinationCodeRequiredText()
{
    return QStringLiteral("Debe indicar el Código del Conjunto Destino");
}

QString KitSameDestinationText()
{
    return QStringLiteral("El Código del Conjunto Destino no puede ser igual al Conjunto Origen si la empresa de "
                          "destino es la misma que la origen");
}

QString KitReplaceComponentsQuestion()
{
    return QStringLiteral("El conjunto de Destino ya tiene componentes ¿Desea sustituirlos?");
}

QString KitCreatedInCompanyText(const QString &code, int company)
{
    return QStringLiteral("Se ha creado el Conjunto : ") + code + QStringLiteral(" en la Empresa: ")
        + QString::number(company);
}

TKitDuplicator::TKitDuplicator(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    // Each request names its companies (Execute).
    , m_companies(TfwDataComponent::Create<TdcEmpresa>(this, QStringLiteral("Empresas"), connection, TfwContext {}))
    , m_products(TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("Productos"), connection, TfwContext {}))
    , m_source(
          TfwDataComponent::Create<TdcProductosConjuntos>(this, QStringLiteral("Origen"), connection, TfwContext {}))
    , m_target(
          TfwDataComponent::Create<TdcProductosConjuntos>(this, QStringLiteral("Destino"), connection, TfwContext {}))
{
}

bool TKitDuplicator::elementInTarget(int company, int currentCompany, const QString &element, QStringList &incidences)
{
    // Within one company the source kit already uses the component, so it is not looked up; a line
    // without a component code passes too.
    if (company == currentCompany || element.isEmpty())
        return true;
    try {
        m_products->SelectByPKInCompanyOrRaise(company, element);
        return true;
    } catch (const MessageError &e) {
        // The message is kept instead of passed on, so one run reports all the missing components.
        incidences << e.message();
        return false;
    }
}

TKitDuplicationResult TKitDuplicator::Execute(const TKitDuplication &request)
{
    TKitDuplicationResult result;
    const int current = request.currentCompany;
    result.company = request.destinationCompany != 0 ? request.destinationCompany : current;
    for (TfwDataComponent *dc : std::initializer_list<TfwDataComponent *> {m_companies, m_products, m_source})
        dc->SetContext(TfwContext {.Company = current});
    m_target->SetContext(TfwContext {.Company = result.company});
    // The lines go into the destination company: only one the user's group
    // may open, refused before anything is read there.
    if (!IsCompanyAllowed(*m_connection, request.group, result.company))
        RaiseStop(CompanyNotAllowedText());

    TfwTransaction transaction(*m_connection);
    m_companies->SelectByPKOrRaise(result.company);
    m_products->SelectByPKInCompanyOrRaise(current, request.source);
    const QString source = m_products->Codigo->AsString();
    m_source->SelectWhere(current, QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), source, QStringLiteral("="));
    if (m_source->IsEmpty())
        RaiseStop(KitWithoutComponentsText());

    result.code = request.destinationCode.trimmed();
    // Within the company a blank code is refused, and so is the source's own code in any letter
    // case: "K1" and "k1" count as the same kit. In another company a blank code takes the
    // source's, so "K1" is copied to "K1" there.
    if (result.company == current) {
        if (result.code.isEmpty())
            RaiseStop(KitDestinationCodeRequiredText());
        if (result.code.compare(source, Qt::CaseInsensitive) == 0)
            RaiseStop(KitSameDestinationText());
    } else if (result.code.isEmpty()) {
        result.code = source;
    }
    // The destination must already exist as a product, since only lines are created here. This
    // lookup replaces the source in m_products, which is why its code was copied out earlier.
    m_products->SelectByPKInCompanyOrRaise(result.company, result.code);
    result.code = m_products->Codigo->AsString();

    m_target->SelectWhere(
        result.company, QStringLiteral("Conjunto"), 0, QStringLiteral("Linea"), result.code, QStringLiteral("="));
    if (!m_target->IsEmpty()) {
        if (!AskYes(request.ask, KitReplaceComponentsQuestion(), 1, TfwRuleLook::Caution))
            Abort();
        // Each delete shortens the set, so the loop returns to the first line until none is left.
        while (!m_target->IsEmpty()) {
            m_target->First();
            m_target->Delete();
        }
    }

    dataset::DataSet *lines = m_source->DataSet();
    for (lines->First(); !lines->Eof(); lines->Next()) {
        if (!elementInTarget(result.company, current, m_source->Elemento->AsString(), result.incidences))
            continue;
        m_target->Append();
        CopyRecordFields(lines, m_target->DataSet(), QStringLiteral("Conjunto"), true);
        // Company and kit are set after the copy, so the destination's values stand whatever the
        // copy brought over.
        m_target->GetCompanyField()->setAsInteger(result.company);
        m_target->Conjunto->setAsString(result.code);
        m_target->Post();
    }
    // The deletion of the old components hangs on this commit as well: with one incidence the
    // destination keeps the lines it had.
    if (result.incidences.isEmpty())
        transaction.Commit();
    return result;
}

} // namespace talvo
