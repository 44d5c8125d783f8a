/*
 * Keeps one in-memory row in insert state and fills it with the stock of a product. Restart sets
 * the warehouse, and Show then reads it from the row to run the stock query, so Restart comes
 * first.
 */
#include "rental/ProductStockPanel.h"

#include "framework/data/fwFields.h"
#include "platform/dataset/core/DataSet.h"
#include "rental/RentalQueries.h"

namespace talvo::rental {

void TDSStocks::CreateFields()
{
    Almacen = AddStringField(QStringLiteral("Almacen"), 12);
    Almacen->setDisplayLabel(QStringLiteral("Almacen"));
    if (TfwFieldAnnex *annex = FieldAnnexOf(Almacen)) {
        annex->SetIsCode(true);
        annex->LookupListClassName = QStringLiteral("TluAlmacenes");
    }
    const struct {
        dataset::Field **field;
        const char *name;
        const char *label;
    } amounts[] = {
        {&Total, "Total", "Total"},
        {&Alquilado, "Alquilado", "Alquilado"},
        {&EnReparacion, "EnReparacion", "En Reparación"},
        {&Disponible, "Disponible", "Disponible"},
    };
    // Read-only fields keep the user from typing amounts; Show has to lift this for its own
    // writes.
    for (const auto &a : amounts) {
        *a.field = AddBCDField(QLatin1String(a.name));
        (*a.field)->setDisplayLabel(QString::fromUtf8(a.label));
        (*a.field)->setDisplayFormat(QLatin1String(QuantityDisplayFormat));
        (*a.field)->setReadOnly(true);
    }
}

void TDSStocks::Restart(const QString &warehouse)
{
    dataset::DataSet *ds = DataSet();
    if (!ds->Active())
        ds->Open();
    // A row already being inserted is kept, with its old amounts until the next Show; any other
    // pending edit is cancelled first.
    if (ds->State() != dataset::DataSetState::Insert) {
        if (ds->State() != dataset::DataSetState::Browse)
            ds->Cancel();
        ds->Append();
    }
    // The handler is taken off so that setting the warehouse from code does not act like a user's
    // change.
    const auto onChange = Almacen->OnChange;
    Almacen->OnChange = nullptr;
    Almacen->setValue(warehouse.isEmpty() ? QVariant() : QVariant(warehouse));
    Almacen->OnChange = onChange;
}

void TDSStocks::Show(TALGetStock &stock, int company, const QString &product)
{
    // An empty warehouse is stored as null and reaches the query as the field's text.
    stock.Execute(company, product, Almacen->AsString());
    // The amounts are the program's, not the user's.
    for (dataset::Field *f : {Total, Alquilado, EnReparacion, Disponible})
        f->setReadOnly(false);
    Total->setAsCurrency(stock.Total);
    Alquilado->setAsCurrency(stock.Alquilado);
    EnReparacion->setAsCurrency(stock.EnReparacion);
    Disponible->setAsCurrency(stock.Disponible());
    for (dataset::Field *f : {Total, Alquilado, EnReparacion, Disponible})
        f->setReadOnly(true);
}

} // namespace talvo::rental
