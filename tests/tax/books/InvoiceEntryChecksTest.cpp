// The checks of an invoice against the entry it was opened from: a clean
// invoice gives no line, and each fault gives its own line as the entry
// editor shows it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/FormatSettings.h"
#include "tax/InvoiceEntryChecks.h"

namespace talvo {
namespace {

// A received domestic invoice that matches its entry.
TInvoiceEntryFacts cleanInvoice()
{
    // Fields not assigned here keep the defaults of the struct. The "clean" case shows that those
    // defaults raise no line either.
    TInvoiceEntryFacts f;
    // An invoice field and its entry counterpart get their value in one chained assignment, so a
    // case that changes one side breaks just that match.
    f.Ejercicio = f.EntryYear = 2026;
    f.Fecha = f.FechaEmision = f.FechaCreado = f.EntryDate = QDate(2026, 3, 2);
    f.Cuenta = f.EntryAccount = QStringLiteral("40000001");
    f.Documento = f.EntryDocument = QStringLiteral("FP-9");
    f.Nombre = QStringLiteral("Proveedor");
    f.NIF = QStringLiteral("B12345674");
    f.TipoNIF = 1;
    f.ImporteFactura = f.EntryAmount = Currency::fromInt(121);
    // One day after the invoice dates, so the clean invoice is not in the future. The "future"
    // case moves the dates to 13 March, which is 10 days after this day.
    f.Today = QDate(2026, 3, 3);
    return f;
}

// The whole returned text is compared, so a change that trips a second check fails too, through
// the extra line. A fault line starts with "- " and ends with CR LF.
TEST(InvoiceEntryChecksTest, EachFaultItsLine)
{
    // Must run before the checks build their text: the "total" case expects the difference with a
    // decimal comma, 121 - 111 = "10,00".
    setFormatSettings(FormatSettings::spanish());
    const struct {
        const char *what;
        // Takes the facts by reference and edits the copy made for its case.
        std::function<void(TInvoiceEntryFacts &)> change;
        QString line;
    } cases[] = {
        {"clean", [](TInvoiceEntryFacts &) {}, QString()},
        {"year", [](TInvoiceEntryFacts &f) { f.Ejercicio = 2025; },
            QStringLiteral("- El Ejercicio no corresponde con el Ejercicio del Asiento\r\n")},
        {"future",
            [](TInvoiceEntryFacts &f) { f.Fecha = f.FechaEmision = f.EntryDate = f.FechaCreado = QDate(2026, 3, 13); },
            QStringLiteral("- La Fecha de Registro es Futura (10 dias)\r\n")},
        {"issued dates",
            [](TInvoiceEntryFacts &f) {
                // Only the issue date moves, to 1 March, while the register date stays on 2 March.
                f.Issued = true;
                f.FechaEmision = QDate(2026, 3, 1);
            },
            QStringLiteral("- La Fecha de Emisión és diferente a la Fecha de Registro Fiscal\r\n")},
        {"other side", [](TInvoiceEntryFacts &f) { f.OtherSideAccount = true; },
            QStringLiteral("- La Cuenta: 40000001 no pertenece al grupo previsto para facturas de Recibida\r\n")},
        {"irpf", [](TInvoiceEntryFacts &f) { f.AccountIrpfKind = 2; },
            QStringLiteral(
                "- La Cuenta: 40000001 es de Tipo IRPF Alquileres y el campo Importe IRPF esta en blanco\r\n")},
        {"until document", [](TInvoiceEntryFacts &f) { f.HastaDocumento = QStringLiteral("FP-12"); },
            QStringLiteral("- Solo es posible rellenar el campo \"Hasta Documento\" para ventas al contado y sin "
                           "Identifación\r\n")},
        {"nif length", [](TInvoiceEntryFacts &f) { f.NIF = QStringLiteral("B1234"); },
            QStringLiteral("- NIF Incorrecto\r\n")},
        {"no nif received", [](TInvoiceEntryFacts &f) { f.NIF.clear(); }, QStringLiteral("- Debe rellear el NIF\r\n")},
        {"cash sale without id",
            [](TInvoiceEntryFacts &f) {
                // The same last document raises a line in the "until document" case. It passes
                // here because the invoice is issued, has no NIF and has id kind 0. The empty NIF
                // passes as well, though it is a fault on the received invoice of the case before.
                f.Issued = true;
                f.NIF.clear();
                f.TipoNIF = 0;
                f.HastaDocumento = QStringLiteral("FP-12");
            },
            QString()},
        {"intra-community id kind",
            [](TInvoiceEntryFacts &f) {
                // TipoNIF is still 1 from the clean invoice, and that is the mismatch under test.
                // The country is filled in so that it cannot be the cause of a line.
                f.Tipo = 2;
                f.CountryBlank = false;
                f.CountryFiscalCode = QStringLiteral("FR");
            },
            QStringLiteral("- El Campo Tipo Identificación debe ser NIF-IVA (Intracomunitario)\r\n")},
        {"foreign without country", [](TInvoiceEntryFacts &f) { f.Tipo = 3; },
            QStringLiteral("- El Campo País esta en blanco\r\n")},
        {"domestic with foreign id", [](TInvoiceEntryFacts &f) { f.TipoNIF = 3; },
            QStringLiteral("- El Campo Tipo Identificación es Incorrecto\r\n")},
        {"duplicate", [](TInvoiceEntryFacts &f) { f.DuplicateNumber = 14; },
            QStringLiteral("- Ya esiste otro registro de factura con el mismo número de documento para este "
                           "ejercicio. (Registro: 14)\r\n")},
        {"total", [](TInvoiceEntryFacts &f) { f.ImporteFactura = Currency::fromInt(111); },
            QStringLiteral("- El Total de la Factura no coincide con Importe del Asiento (Diferencia: 10,00)\r\n")},
        {"total of an intra-community invoice",
            [](TInvoiceEntryFacts &f) {
                // The same 111 against 121 that gives a line in the "total" case gives none for an
                // invoice of Tipo 2. Id kind and country are made to fit, so the empty result
                // depends on the amount alone.
                f.Tipo = 2;
                f.TipoNIF = 2;
                f.CountryBlank = false;
                f.CountryFiscalCode = QStringLiteral("FR");
                f.ImporteFactura = Currency::fromInt(111);
            },
            QString()},
        {"sii deadline",
            [](TInvoiceEntryFacts &f) {
                // From 2 March to 20 April there are 49 days, far more than the 4 allowed. The
                // four dates keep their clean value, so only the deadline is at stake.
                f.SIIActive = true;
                f.SIIDays = 4;
                f.Today = QDate(2026, 4, 20);
                f.Fecha = f.FechaEmision = f.FechaCreado = f.EntryDate = QDate(2026, 3, 2);
            },
            QStringLiteral("- La Fecha del Registro Contable de la Factura esta fuera del Plazo de Presentación del "
                           "SII\r\n")},
    };
    for (const auto &c : cases) {
        // A fresh copy for each case keeps one change from leaking into the next.
        TInvoiceEntryFacts facts = cleanInvoice();
        c.change(facts);
        // A failed expectation does not stop the loop, and the name of the case tells which one
        // broke.
        EXPECT_EQ(CheckInvoiceAgainstEntry(facts), c.line) << c.what;
    }
}

} // namespace
} // namespace talvo
