/*
 * Sets up the sales history windows as two pairs, by customer and by product. In each pair the
 * derived window reuses the general one's report, replaces its caption and, just before showing,
 * merges its public texts with the link's key into preset filters.
 */
#include "customers/ui/kvVE031.h"

#include "framework/data/fwContext.h"
#include "customers/SalesHistory.h"
#include "framework/util/fwClass.h"

namespace talvo::customers {

namespace {

// The key's texts fill the public texts the caller left empty.
void addPresets(TfwFieldFilters *filters, const TSalesHistoryKey &key, bool productHistory)
{
    for (const QStringList &p : SalesHistoryPresets(key, productHistory))
        filters->Add(p.at(0), p.at(1), p.at(2));
}

// Blanks alone count as empty, but a text that is used comes back untrimmed: " 4 " stays " 4 ",
// while "  " gives the fallback.
QString firstOf(const QString &text, const QString &fallback)
{
    return text.trimmed().isEmpty() ? fallback : text;
}

} // namespace

void TkvVE031::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Clientes"));
    SetReport(new kvVE031::TqrLineReport(SessionContext(), this));
}

void TkvVE002H::mfOnCreate()
{
    TkvVE031::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Cliente"));
}

void TkvVE002H::BeforeShowModule()
{
    TkvVE031::BeforeShowModule();
    // The flag has to agree with the one given to addPresets() below: false for the customer
    // window, true for the product window.
    TSalesHistoryKey key = TSalesHistoryKey::FromVariant(Link()->KeyValue, false);
    key.Cliente = firstOf(Cliente, key.Cliente);
    key.Periodo = firstOf(Periodo, key.Periodo);
    key.Producto = firstOf(Producto, key.Producto);
    key.Documento = firstOf(Documento, key.Documento);
    key.Proyecto = firstOf(Proyecto, key.Proyecto);
    addPresets(FieldFilters(), key, false);
}

void TkvPR033::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Ventas Productos"));
    SetReport(new kvPR033::TqrLineReport(SessionContext(), this));
}

void TkvPR002V::mfOnCreate()
{
    TkvPR033::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Ventas Producto"));
}

void TkvPR002V::BeforeShowModule()
{
    TkvPR033::BeforeShowModule();
    // Documento and Proyecto have no public text in this window, so whatever the key holds for
    // them goes on unchanged.
    TSalesHistoryKey key = TSalesHistoryKey::FromVariant(Link()->KeyValue, true);
    key.Cliente = firstOf(Cliente, key.Cliente);
    key.Periodo = firstOf(Periodo, key.Periodo);
    key.Producto = firstOf(Producto, key.Producto);
    addPresets(FieldFilters(), key, true);
}

} // namespace talvo::customers
