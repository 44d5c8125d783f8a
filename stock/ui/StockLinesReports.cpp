/*
 * Prepares four report windows: each sets a caption and hands a report object to the base class in
 * mfOnCreate. Two of them then turn the opener's key into filters on Movimientos in
 * BeforeShowModule, after the base class has done its own part. The inventory window instead
 * passes a warehouse to its report as an option, and keeps it in a member so that it can be
 * applied again once the window is shown.
 */
#include "stock/ui/StockLinesReports.h"

#include "framework/data/fwContext.h"
#include "framework/data/fwSession.h"
#include "framework/util/fwClass.h"
#include "stock/StockReports.h"

namespace talvo {

namespace {

const QString kMovimientos = QStringLiteral("Movimientos");

// Returns one part of the key, trimmed. A list shorter than the index gives an empty string, and a
// key that is not a list has just part 0: "A1" gives "A1" for index 0 and an empty string for
// index 1.
QString keyText(const QVariant &key, int index)
{
    if (key.metaType().id() == QMetaType::QVariantList || key.metaType().id() == QMetaType::QStringList)
        return key.toList().value(index).toString().trimmed();
    return index == 0 ? key.toString().trimmed() : QString();
}

} // namespace

// ---- TkvPR002H

void TkvPR002H::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Histórico Producto"));
    SetReport(new TqrHistoricoProducto(SessionConnection, SessionContext(), this));
}

void TkvPR002H::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const std::pair<const char *, QString> presets[] {
        {"Producto", keyText(Link()->KeyValue, 0)}, {"Almacen", keyText(Link()->KeyValue, 1)}};
    for (const auto &[field, value] : presets)
        if (!value.isEmpty())
            FieldFilters()->Add(kMovimientos, QLatin1String(field), value);
}

// ---- TkvPR002S

void TkvPR002S::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Stock Producto"));
    SetReport(new TqrDetalleStockProducto(SessionConnection, SessionContext(), this));
}

void TkvPR002S::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const QVariant &key = Link()->KeyValue;
    // Values the opener has set win, and the key fills just the empty ones. With Producto "P1" and
    // the key ["P2", "01"], the filters are P1 and 01.
    if (Producto.isEmpty())
        Producto = keyText(key, 0);
    if (Almacen.isEmpty())
        Almacen = keyText(key, 1);
    if (Periodo.isEmpty())
        Periodo = keyText(key, 2);
    const std::pair<const char *, QString> presets[] {{"Producto", Producto}, {"Almacen", Almacen}, {"Fecha", Periodo}};
    for (const auto &[field, value] : presets)
        if (!value.trimmed().isEmpty())
            FieldFilters()->Add(kMovimientos, QLatin1String(field), value.trimmed());
    if (!Producto.isEmpty())
        SetModuleCaption(QStringLiteral("Detalle Stock Producto: ") + Producto);
}

// ---- TkvPR336

void TkvPR336::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado Traspasos"));
    SetReport(new TqrListadoTraspasos(SessionConnection, SessionContext(), this));
}

// ---- TkvPR374

void TkvPR374::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Inventario Físico"));
    m_report = new TqrInventarioFisico(SessionConnection, SessionContext(), this);
    SetReport(m_report);
}

void TkvPR374::BeforeShowModule()
{
    TfwModuleLinesReport::BeforeShowModule();
    const QString almacen = keyText(Link()->KeyValue, 0);
    if (!almacen.isEmpty())
        SetAlmacen(almacen);
}

// The flag decides here, not the text, so a warehouse set to an empty string is applied again too.
void TkvPR374::ModuleShown()
{
    TfwModuleLinesReport::ModuleShown();
    if (m_almacenSet)
        applyAlmacen();
}

// Call it after mfOnCreate, because applyAlmacen dereferences m_report, which is null until then.
void TkvPR374::SetAlmacen(const QString &text)
{
    m_almacen = text;
    m_almacenSet = true;
    applyAlmacen();
}

void TkvPR374::applyAlmacen()
{
    m_report->SetAlmacen(m_almacen);
    // The run reads the options from the sheet: it must show the new value.
    if (Sheet())
        RebuildSheet();
}

} // namespace talvo
