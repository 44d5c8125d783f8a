/*
 * Copies a model product's record, tariffs and variants to another product code through five data
 * components that live as long as this object. Each public operation but Close first sets the
 * company on the five components, then selects the rows it needs, so the operations don't depend
 * on an earlier call having opened anything. CopyFields fills a row that the caller owns and
 * posts, while CopyTariffs and CopyVariants append and post their own rows. Close ends the work by
 * closing the components, which a later call can select again.
 */
#include "products/ProductModelCopy.h"

#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosTarifas.h"
#include "masterdata/dmVariantes.h"

namespace talvo {

namespace {

// What a copied product never takes from its model.
const QString kModelExcluded
    = QStringLiteral("Codigo;TCActualizada;TVActualizada;FechaAlta;Actualizado;Operador;CodBarras");
// Producto is left out because CopyTariffs writes the new code itself.
const QString kTariffExcluded = QStringLiteral("Producto;Contador;Actualizado;Operador");

// Each call names the company it works for (useCompany).
template<class T> T *modelComponent(QObject *owner, const char *name, TfwConnection *connection)
{
    return TfwDataComponent::Create<T>(owner, QString::fromLatin1(name), connection, TfwContext {});
}

} // namespace

// Source and target are separate components over the same kind of data because both are open
// during a copy: one is walked while the other appends.
TProductModelCopy::TProductModelCopy(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_source(modelComponent<TdcProductos>(this, "ProductoModelo", connection))
    , m_sourceTariffs(modelComponent<TdcProductosTarifas>(this, "TarifasModelo", connection))
    , m_targetTariffs(modelComponent<TdcProductosTarifas>(this, "TarifasCopia", connection))
    , m_sourceVariants(modelComponent<TdcProductosVariantes>(this, "VariantesModelo", connection))
    , m_targetVariants(modelComponent<TdcProductosVariantes>(this, "VariantesCopia", connection))
{
}

void TProductModelCopy::useCompany(int company)
{
    // The casts give the braced list a single element type. A component added to the class must
    // join this list and the one in Close, or it would keep its former company.
    for (TfwDataComponent *dc : {static_cast<TfwDataComponent *>(m_source),
             static_cast<TfwDataComponent *>(m_sourceTariffs), static_cast<TfwDataComponent *>(m_targetTariffs),
             static_cast<TfwDataComponent *>(m_sourceVariants), static_cast<TfwDataComponent *>(m_targetVariants)})
        dc->SetContext(TfwContext {.Company = company});
}

bool TProductModelCopy::CopyFields(int company, const QString &source, TdcProductos &target)
{
    useCompany(company);
    // The target is untouched when the model is not found. On success its Codigo is still for the
    // caller to set, since the copy excludes it.
    if (!m_source->SelectByPKInCompany(company, source))
        return false;
    CopyRecordFields(m_source->DataSet(), target.DataSet(), kModelExcluded, true);
    return true;
}

bool TProductModelCopy::HasTariffs(int company, const QString &source)
{
    useCompany(company);
    // The same selection as in CopyTariffs, which repeats it, so asking here first is optional.
    m_sourceTariffs->SelectWhere(
        company, QStringLiteral("Producto"), 0, QStringLiteral("Tarifa"), source, QStringLiteral("="));
    return !m_sourceTariffs->IsEmpty();
}

bool TProductModelCopy::HasVariants(int company, const QString &source)
{
    useCompany(company);
    m_sourceVariants->SelectWhere(company, QStringLiteral("CodProducto"), 0, QStringLiteral("NumVariante, Atributo"),
        source, QStringLiteral("="));
    return !m_sourceVariants->IsEmpty();
}

void TProductModelCopy::CopyTariffs(int company, const QString &source, const QString &code)
{
    useCompany(company);
    m_sourceTariffs->SelectWhere(
        company, QStringLiteral("Producto"), 0, QStringLiteral("Tarifa"), source, QStringLiteral("="));
    // Selects the rows of the new code, so the appended rows join the set they belong to.
    m_targetTariffs->SelectWhere(
        company, QStringLiteral("Producto"), 0, QStringLiteral("Tarifa"), code, QStringLiteral("="));
    for (m_sourceTariffs->First(); !m_sourceTariffs->Eof(); m_sourceTariffs->Next()) {
        m_targetTariffs->Append();
        try {
            CopyRecordFields(m_sourceTariffs->DataSet(), m_targetTariffs->DataSet(), kTariffExcluded, true);
            m_targetTariffs->Producto->setAsString(code);
            m_targetTariffs->Post();
        } catch (...) {
            // Drops the half-filled row so the component is not left inserting, then passes the
            // error on. If the second of three tariffs fails, the first stays posted and the third
            // is not tried.
            m_targetTariffs->Cancel();
            throw;
        }
    }
}

void TProductModelCopy::CopyVariants(int company, const QString &source, const QString &code)
{
    useCompany(company);
    m_sourceVariants->SelectWhere(company, QStringLiteral("CodProducto"), 0, QStringLiteral("NumVariante, Atributo"),
        source, QStringLiteral("="));
    m_targetVariants->SelectWhere(
        company, QStringLiteral("CodProducto"), 0, QStringLiteral("NumVariante, Atributo"), code, QStringLiteral("="));
    for (m_sourceVariants->First(); !m_sourceVariants->Eof(); m_sourceVariants->Next()) {
        m_targetVariants->Append();
        try {
            CopyRecordFields(m_sourceVariants->DataSet(), m_targetVariants->DataSet(), QString(), true);
            // The new code must be written after the copy and before Post; in the reverse order
            // the copy could put the model's code back and the variant would be posted under the
            // model.
            m_targetVariants->CodProducto->setAsString(code);
            m_targetVariants->Post();
        } catch (...) {
            // As with the tariffs, the pending row is cancelled before the error leaves, and the
            // variants already posted remain.
            m_targetVariants->Cancel();
            throw;
        }
    }
}

void TProductModelCopy::Close()
{
    // The two target components are closed too, not just the source ones.
    for (TfwDataComponent *dc : {static_cast<TfwDataComponent *>(m_source),
             static_cast<TfwDataComponent *>(m_sourceTariffs), static_cast<TfwDataComponent *>(m_targetTariffs),
             static_cast<TfwDataComponent *>(m_sourceVariants), static_cast<TfwDataComponent *>(m_targetVariants)})
        dc->Close();
}

} // namespace talvo
