/*
 * Works out where a product copy goes and under which code, then passes the copying to
 * TSincronizarProductos. Resolve checks the company, finds the source, settles the code and
 * returns a TDuplicateTarget, which Copy then takes. Copy looks at neither `refusal` nor `exists`,
 * so the caller must act on both first. The text functions give the messages and questions for
 * those steps.
 */
#include "products/ProductDuplication.h"

#include <QSqlQuery>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "masterdata/dmConta.h"
#include "platform/sql/SqlSession.h"
#include "masterdata/dmProductos.h"
#include "products/ProductCodeCounter.h"
#include "shell/core/CompanyOpening.h"
#include "stock/SincronizarProductos.h"

namespace talvo {

QString AutomaticCodeText()
{
    // Resolve compares the typed code with this same text, so the proposal and the check must keep
    // sharing it.
    return QStringLiteral("[Automatico]");
}

QString ProposedDuplicateCode(int destination, int currentCompany, const QString &source, bool atShowing)
{
    const bool same = destination == currentCompany || (destination == 0 && atShowing);
    return same ? AutomaticCodeText() : source;
}

QString SameCodeSameCompanyText()
{
    return QStringLiteral("El Código del Producto Destino no puede ser igual al Origen si la empresa de destino es "
                          "la misma que la origen");
}

QString DestinationExistsQuestion(const QString &code)
{
    return QStringLiteral("El Coódigo ") + code + QStringLiteral(" ya existe. ¿Desea continuar?");
}

QString DuplicatedInCompanyText(const QString &code, int company)
{
    return QStringLiteral("Se ha creado/modificado el Producto: ") + code + QStringLiteral(" en la Empresa: ")
        + QString::number(company);
}

QString KitComponentsQuestion()
{
    return QStringLiteral("El Producto Origen es un Conjunto. ¿Desea incluir también sus componentes?");
}

TProductDuplicator::TProductDuplicator(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    // Each call names its companies (Resolve).
    , m_companies(TfwDataComponent::Create<TdcEmpresa>(this, QStringLiteral("Empresas"), connection, TfwContext {}))
    , m_products(
          TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("ProductosOrigen"), connection, TfwContext {}))
    , m_existing(
          TfwDataComponent::Create<TdcProductos>(this, QStringLiteral("ProductosDestino"), connection, TfwContext {}))
    , m_copier(new TSincronizarProductos(this, connection))
{
}

TDuplicateTarget TProductDuplicator::Resolve(
    const QString &group, int currentCompany, int destination, const QString &source, const QString &typedCode)
{
    TDuplicateTarget target;
    target.company = destination != 0 ? destination : currentCompany;
    // The copy writes into the destination company: only one the user's
    // group may open, checked before anything is read or taken from it.
    if (!IsCompanyAllowed(*m_connection, group, target.company)) {
        target.refusal = CompanyNotAllowedText();
        return target;
    }
    // The components are created with an empty context and reused, so each call sets it again. The
    // source is read in the current company, m_existing in the destination.
    const TfwContext current {.Company = currentCompany};
    m_companies->SetContext(current);
    m_products->SetContext(current);
    m_existing->SetContext(TfwContext {.Company = target.company});
    // These two raise on a missing row, and they run before the counter is used, so no number is
    // taken for a copy that cannot start.
    m_companies->SelectByPKOrRaise(target.company);
    m_products->SelectByPKInCompanyOrRaise(currentCompany, source);
    target.code = typedCode.trimmed();
    if (target.company == currentCompany) {
        if (target.code.isEmpty() || target.code.compare(AutomaticCodeText(), Qt::CaseInsensitive) == 0) {
            // Created the first time an automatic code is needed, then kept and pointed at the
            // company of the call.
            if (!m_counters)
                m_counters = TfwDataComponent::Create<TdcContadores>(
                    this, QStringLiteral("Contadores"), m_connection, current);
            else
                m_counters->SetContext(current);
            target.code = NextAutomaticProductCode(*m_counters, currentCompany);
        }
        // Runs after the automatic code is filled in, so that one is checked too. Case is ignored:
        // "ab1" is refused as a copy of "AB1".
        if (target.code.compare(source, Qt::CaseInsensitive) == 0) {
            target.refusal = SameCodeSameCompanyText();
            return target;
        }
    } else if (target.code.isEmpty()) {
        target.code = source;
    }
    target.exists = m_existing->SelectByPKInCompany(target.company, target.code);
    return target;
}

void TProductDuplicator::Copy(int currentCompany, const QString &source, const TDuplicateTarget &target)
{
    m_copier->EnsureProduct(currentCompany, source, target.code, target.company);
}

bool TProductDuplicator::HasKitComponents(int company, const QString &source)
{
    // One row is enough to know that the kit has components, hence TOP 1.
    QSqlQuery q = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT TOP 1 Linea FROM ProductosConjuntos WHERE Empresa = :PARAM_EMPRESA AND Conjunto = "
                       ":PARAM_CONJUNTO ORDER BY Linea"),
        {{QStringLiteral("PARAM_EMPRESA"), company}, {QStringLiteral("PARAM_CONJUNTO"), source}});
    return q.next();
}

} // namespace talvo
