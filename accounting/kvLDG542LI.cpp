/*
 * Lists statement structures with one query over two tables, headers and lines. The constructor
 * registers both with their keys, order, filter and columns, and DoSetupQuery joins them by
 * "Codigo" when the query is built.
 */
#include "accounting/kvLDG542LI.h"

#include "accounting/dmLDGModelos.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwQuery.h"

namespace talvo::kvLDG542LI {

namespace {

const QString kStructureHeaders = QStringLiteral("LDGInformesCab");
const QString kStructureLines = QStringLiteral("LDGInformesLin");

} // namespace

TqrLDGReport::TqrLDGReport(QObject *owner, TfwConnection *connection, const TfwContext &context)
    : reports::TfwQueryLineReport(owner)
{
    TfwConnection *c = connection;
    // Both tables must share one connection, so one is opened here when the caller gives none.
    if (!c) {
        c = new TfwConnection(this);
        c->Open();
    }
    Cabecera = TfwDataComponent::Create<TdcLDGInformesCab>(this, kStructureHeaders, c, context);
    Lineas = TfwDataComponent::Create<TdcLDGInformesLin>(this, kStructureLines, c, context);
    GetSources().Add(Cabecera);
    GetSources().Add(Lineas);
    GetKeyCols().Add(kStructureHeaders, QStringLiteral("Codigo"));
    GetKeyCols().Add(kStructureLines, QStringLiteral("Linea"));
    GetOrder().Add(kStructureHeaders, QStringLiteral("Codigo"));
    GetOrder().Add(kStructureLines, QStringLiteral("Linea"));
    Filters()->Add(kStructureHeaders, QStringLiteral("Codigo"));
    DesignTitle << QStringLiteral("Estructura Informe");
    for (const char *f : {"Codigo", "Nombre"})
        DesignColumns()->Add(QLatin1String(f), kStructureHeaders);
    for (const char *f : {"Linea", "TextoI", "FormulaI", "ImprimirI", "TextoD", "FormulaD", "ImprimirD"})
        DesignColumns()->Add(QLatin1String(f), kStructureLines);
}

void TqrLDGReport::DoSetupQuery(TfwQueryMaker *maker)
{
    // A statement without lines is listed too.
    maker->Joins().Add(kStructureHeaders, QStringLiteral("Codigo"), kStructureLines, QStringLiteral("Codigo"), jtLeft);
}

} // namespace talvo::kvLDG542LI
