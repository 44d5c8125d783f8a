/*
 * Looks up what a customer paid for a product on past delivery notes and turns a chosen row into
 * values for a line. Open runs the query and leaves its rows in m_query, which Rows() exposes;
 * TSalesPriceChoice::OfRow reads the row the cursor stands on, and ToList passes it on as a list
 * read by position.
 */
#include "sales/SalesPriceHistory.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {

// Paired by index with the pointers in OfRow: both must keep the same order and length, and the
// loop there counts to 5.
const char *const kDiscounts[] = {"DtoLinea1", "DtoLinea2", "DtoLinea3", "DtoCantidad", "DtoCliente"};

} // namespace

QVariantList TSalesPriceChoice::ToList() const
{
    return {unidadMedida, QVariant::fromValue(precioVenta), QVariant::fromValue(dtoLinea1),
        QVariant::fromValue(dtoLinea2), QVariant::fromValue(dtoLinea3), QVariant::fromValue(dtoCantidad),
        QVariant::fromValue(dtoCliente)};
}

TSalesPriceChoice TSalesPriceChoice::OfRow(dataset::DataSet &rows)
{
    TSalesPriceChoice c;
    c.unidadMedida = rows.FieldByName(QStringLiteral("UnidadMedida"))->AsString();
    c.precioVenta = rows.FieldByName(QStringLiteral("PrecioVenta"))->AsCurrency();
    Currency *discounts[] = {&c.dtoLinea1, &c.dtoLinea2, &c.dtoLinea3, &c.dtoCantidad, &c.dtoCliente};
    for (int i = 0; i < 5; ++i)
        *discounts[i] = rows.FieldByName(QLatin1String(kDiscounts[i]))->AsCurrency();
    return c;
}

TkvHistoricoPreciosCliente::TkvHistoricoPreciosCliente(QObject *owner, TfwConnection *connection)
    : QObject(owner)
{
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(connection);
}

TkvHistoricoPreciosCliente::~TkvHistoricoPreciosCliente() = default;

void TkvHistoricoPreciosCliente::Open(int company, int cliente, const QString &producto, const QDate &hasta)
{
    // Closed and emptied first, so that the same object can be opened again for another product or
    // customer.
    m_query->Close();
    m_query->SQL().Clear();
    m_query->SQL() << QStringLiteral("SELECT C.Fecha, C.Numero, L.Linea, L.Descripcion, L.UnidadMedida, L.Cantidad,")
                   << QStringLiteral("  L.PrecioVenta, L.DtoLinea1, L.DtoLinea2, L.DtoLinea3, L.DtoCantidad,")
                   << QStringLiteral("  L.DtoCliente, L.Importe") << QStringLiteral("FROM AlbaranesVentasCab C")
                   << QStringLiteral("  JOIN AlbaranesVentasLin L ON (L.Empresa = C.Empresa AND L.Numero = C.Numero)")
                   << QStringLiteral("WHERE C.Empresa = :PARAM_EMPRESA AND C.VenCliente = :PARAM_CLIENTE AND")
                   << QStringLiteral("  L.Producto = :PARAM_PRODUCTO");
    // The parameter exists only when this clause is added, so the same test guards its value
    // below. With the 15th as limit the bound is the 16th at 00:00, and a note of the 15th at
    // 18:30 is included.
    if (hasta.isValid())
        m_query->SQL() << QStringLiteral("  AND C.Fecha < :PARAM_HASTA");
    // Notes of the same date are ordered by number, the highest first, and the lines within a note
    // run upwards.
    m_query->SQL() << QStringLiteral("ORDER BY C.Fecha DESC, C.Numero DESC, L.Linea");
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(company);
    m_query->ParamByName(QStringLiteral("PARAM_CLIENTE"))->setValue(cliente);
    m_query->ParamByName(QStringLiteral("PARAM_PRODUCTO"))->setValue(producto);
    // The whole day counts, whatever time a note carries.
    if (hasta.isValid())
        m_query->ParamByName(QStringLiteral("PARAM_HASTA"))->setValue(hasta.addDays(1).startOfDay());
    m_query->Open();
    const struct {
        const char *field;
        const char *label;
    } labels[] = {{"Numero", "Albarán"}, {"Descripcion", "Descripción"}, {"UnidadMedida", "Unidad Medida"},
        {"PrecioVenta", "Precio"}, {"DtoLinea1", "Dto. 1"}, {"DtoLinea2", "Dto. 2"}, {"DtoLinea3", "Dto. 3"},
        {"DtoCantidad", "Dto. Cantidad"}, {"DtoCliente", "Dto. Cliente"}};
    // Done after Open, when the result's fields can be looked up; a name that is not found is
    // skipped.
    for (const auto &l : labels)
        if (dataset::Field *f = m_query->FindField(QLatin1String(l.field)))
            f->setDisplayLabel(QString::fromUtf8(l.label));
}

} // namespace talvo
