/*
 * Gives four listing windows their report through one shared base class. Each derived constructor
 * passes on only a fixed caption and two flags; the base stores them, and its mfOnCreate picks the
 * report class by one flag and sets the book by the other. The registration at the end ties each
 * window to the access code of its own number.
 */
#include "tax/ui/kvLDG572.h"

#include "framework/data/fwContext.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModules.h"
#include "tax/kvLDG572.h"

namespace talvo::tax {

TkvLDGCashBookListing::TkvLDGCashBookListing(
    QWidget *owner, bool embedded, QObject *master, const QString &caption, bool issued, bool totals)
    : reports::TfwModuleLinesReport(owner, embedded, master)
    , m_caption(caption)
    , m_issued(issued)
    , m_withTotals(totals)
{
}

void TkvLDGCashBookListing::mfOnCreate()
{
    reports::TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(m_caption);
    // One report is created and the other pointer stays null. The book is set before SetReport
    // hands the report to the window. TkvLDG575 passes true for both flags, for example, so it
    // gets the kvLDG574 report with SetBook(true); TkvLDG572 passes false twice and gets the
    // kvLDG572 report with SetBook(false).
    if (m_withTotals) {
        m_totals = new kvLDG574::TqrListadoLibroIVA(SessionContext(), this);
        m_totals->SetBook(m_issued);
        SetReport(m_totals);
    } else {
        m_lines = new kvLDG572::TqrListadoLibroIVA(SessionContext(), this);
        m_lines->SetBook(m_issued);
        SetReport(m_lines);
    }
}

TkvLDG572::TkvLDG572(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGCashBookListing(
        owner, embedded, master, QStringLiteral("Listado de Facturas Recibidas Pagadas"), false, false)
{
}

TkvLDG573::TkvLDG573(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGCashBookListing(
        owner, embedded, master, QStringLiteral("Listado de Facturas Emitidas Cobradas"), true, false)
{
}

TkvLDG574::TkvLDG574(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGCashBookListing(
        owner, embedded, master, QStringLiteral("Listado Facturas Recibidas Criterio Caja"), false, true)
{
}

TkvLDG575::TkvLDG575(QWidget *owner, bool embedded, QObject *master)
    : TkvLDGCashBookListing(
        owner, embedded, master, QStringLiteral("Listado Facturas Emitidas Criterio Caja"), true, true)
{
}

void RegisterCashBookListings()
{
    const auto menu = [](const char *code) {
        return TfwModuleAccessRule {TfwModuleAccess::Catalogue, QLatin1String(code), {}};
    };
    RegisterModuleClass<TkvLDG572>(QStringLiteral("TkvLDG572"), menu("LDG572"));
    RegisterModuleClass<TkvLDG573>(QStringLiteral("TkvLDG573"), menu("LDG573"));
    RegisterModuleClass<TkvLDG574>(QStringLiteral("TkvLDG574"), menu("LDG574"));
    RegisterModuleClass<TkvLDG575>(QStringLiteral("TkvLDG575"), menu("LDG575"));
}

} // namespace talvo::tax
