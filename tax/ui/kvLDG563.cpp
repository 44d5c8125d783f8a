/*
 * Hosts the VAT book and invoice listings as report windows. The four book windows differ only in
 * the caption and book flag that their constructors pass down; the shared base keeps both until
 * mfOnCreate, where it builds the report. Registration ties each window's name to its class and
 * access rule.
 */
#include "tax/ui/kvLDG563.h"

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "tax/kvLDG563.h"

namespace talvo::tax {

TkvLDGVatBookListing::TkvLDGVatBookListing(
    QWidget *owner, bool embedded, QObject *master, const QString &caption, bool issued)
    : reports::TfwModuleLinesReport(owner, embedded, master)
    , m_caption(caption)
    , m_issued(issued)
{
}

void TkvLDGVatBookListing::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(m_caption);
    m_listing = new kvLDG563::TqrListadoLibroIVA(SessionContext(), this);
    // The book is set before SetReport, so the window receives a report that already knows whether
    // it lists received or issued invoices.
    m_listing->SetBook(m_issued);
    SetReport(m_listing);
}

TkvLDG563::TkvLDG563(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGVatBookListing(owner, embedded, master, QStringLiteral("Listado IVA Facturas Recibidas"), false)
{
}

TkvLDG567::TkvLDG567(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGVatBookListing(owner, embedded, master, QStringLiteral("Listado IVA Facturas Emitidas"), true)
{
}

TkvLDG563D::TkvLDG563D(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGVatBookListing(owner, embedded, master, QStringLiteral("Listado Facturas de Compra"), false)
{
}

TkvLDG567D::TkvLDG567D(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGVatBookListing(owner, embedded, master, QStringLiteral("Listado Facturas de Venta"), true)
{
}

void TkvLDG564D::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle Facturas"));
    // This window shows another report, the invoice listing, fixed to the received book; hence it
    // does not derive from TkvLDGVatBookListing.
    m_listing = new TqrListadoFacturas(SessionContext(), this);
    m_listing->SetBook(false);
    SetReport(m_listing);
}

void RegisterVatBookListings()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvLDG563>(QStringLiteral("TkvLDG563"), menu("LDG563"));
    RegisterModuleClass<TkvLDG567>(QStringLiteral("TkvLDG567"), menu("LDG567"));
    // The detail variants open from other windows with their filters set.
    const TfwModuleAccessRule free {TfwModuleAccess::Free, {}, {}};
    RegisterModuleClass<TkvLDG563D>(QStringLiteral("TkvLDG563D"), free);
    RegisterModuleClass<TkvLDG567D>(QStringLiteral("TkvLDG567D"), free);
    // Unlike the two detail variants above, this one is tied to a menu code, the same LDG564 under
    // which the IRPF card is registered.
    RegisterModuleClass<TkvLDG564D>(QStringLiteral("TkvLDG564D"), menu("LDG564"));
}

} // namespace talvo::tax
