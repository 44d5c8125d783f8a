/*
 * Builds the portfolio listing windows from one report class, TqrEfectos, and varies only its
 * arguments and the caption. The first argument picks the side, 1 for payables and 0 for
 * receivables; the second is false where the filters handed over decide about settled bills.
 */
#include "treasury/ui/kvCA420.h"

#include "framework/data/fwContext.h"
#include "framework/util/fwClass.h"
#include "treasury/kvCA420.h"
#include "treasury/kvCA625.h"

namespace talvo::treasury {

kvCA420::TqrEfectos *TkvCA420::Listing() const
{
    return static_cast<kvCA420::TqrEfectos *>(Report());
}

void TkvCA420::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Pagos"));
    SetReport(new kvCA420::TqrEfectos(1, true, SessionContext(), nullptr, this));
}

void TkvCA620::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Listado de Cartera Cobros"));
    SetReport(new kvCA420::TqrEfectos(0, true, SessionContext(), nullptr, this));
}

void TkvCA625D::createListing(int cartera, const QString &caption)
{
    // Goes straight to the framework's base: TkvCA420::mfOnCreate would install its own payables
    // report first.
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(caption);
    SetReport(new kvCA420::TqrEfectos(cartera, false, SessionContext(), nullptr, this));
}

void TkvCA625D::mfOnCreate()
{
    createListing(0, QStringLiteral("Listado de Cartera Cobros"));
}

void TkvCA625D::BeforeShowModule()
{
    TkvCA420::BeforeShowModule();
    // Added at show time, because the opener sets the link key after the window is created.
    for (const TPresetFilter &f : PresetFiltersOf(Link()->KeyValue))
        if (!f.expression.isEmpty())
            FieldFilters()->Add(f.table, f.field, f.expression);
}

void TkvCA425D::mfOnCreate()
{
    createListing(1, QStringLiteral("Listado de Cartera Pagos"));
}

} // namespace talvo::treasury
