/*
 * Compares a tax-book invoice with the journal entry behind it, using facts the caller has already
 * gathered. The main check runs its tests in a fixed order and adds a line for each failure
 * instead of stopping at the first, so an empty result means that no test failed. The small
 * functions classify numeric kinds, and the main check uses them to choose which identification
 * rule applies and to name the account's kind. Nothing is remembered between calls.
 */
#include "tax/InvoiceEntryChecks.h"

#include <QStringList>

#include "accounting/dmLDGFacturas.h"
#include "framework/util/fwCodeChecks.h"
#include "platform/core/FormatFloat.h"

namespace talvo {

QString IrpfKindName(int kind)
{
    // Kinds count from 1 and the list from 0, so kind 1 gives "Profesionales" and kind 7 the last
    // name. Reordering the list would rename the kinds.
    static const QStringList names {QStringLiteral("Profesionales"), QStringLiteral("Alquileres"),
        QStringLiteral("Agricolas y Ganaderas"), QStringLiteral("Estimación Objetiva"), QStringLiteral("Consejeros"),
        QStringLiteral("Intereses de préstamos no bancarios"), QStringLiteral("Atribución de cargos")};
    return kind >= 1 && kind <= names.size() ? names.at(kind - 1) : QString();
}

bool IsForeignInvoiceKind(bool issued, int kind)
{
    // The same number can differ by book: 4 is foreign only when issued, 9 and 10 only when
    // received.
    if (issued)
        return kind == 2 || kind == 3 || kind == 4;
    return kind == 2 || kind == 3 || kind == 9 || kind == 10;
}

bool IsIntraCommunityInvoiceKind(bool issued, int kind)
{
    // Each kind accepted here is also foreign in its book; the main check relies on that, asking
    // this only after the foreign test.
    return issued ? kind == 4 : (kind == 2 || kind == 9);
}

QString CheckInvoiceAgainstEntry(const TInvoiceEntryFacts &f)
{
    QStringList lines;
    const auto add = [&lines](const QString &text) { lines << QStringLiteral("- ") + text + QStringLiteral("\r\n"); };
    // Such a sale may lack a NIF, and it alone may fill "Hasta Documento".
    const bool cashSaleWithoutId = f.Issued && f.TipoNIF == 0 && f.NIF.trimmed().isEmpty();
    const QString book = f.Issued ? QStringLiteral("Emitida") : QStringLiteral("Recibida");

    if (f.Ejercicio != f.EntryYear)
        add(QStringLiteral("El Ejercicio no corresponde con el Ejercicio del Asiento"));
    if (f.Fecha != f.EntryDate)
        add(QStringLiteral("La Fecha de Registro Fiscal no corresponde con la Fecha del Asiento"));
    if (f.SIIActive && f.SIIDays != 0 && f.SIIEstado == 0) {
        QDate reference = f.FechaEmision;
        // A received invoice counts from the later of its creation and registration dates:
        // registered on the 3rd and created on the 5th, it counts from the 5th. Without a valid
        // creation date, registration is used.
        if (!f.Issued)
            reference = f.FechaCreado.isValid() && !(f.Fecha > f.FechaCreado) ? f.FechaCreado : f.Fecha;
        if (!IsWithinSIIDeadline(f.SIIDays, reference, f.Fecha, f.Today))
            add(QStringLiteral(
                "La Fecha del Registro Contable de la Factura esta fuera del Plazo de Presentación del SII"));
    }
    if (f.Fecha > f.Today)
        add(QStringLiteral("La Fecha de Registro es Futura (") + QString::number(f.Today.daysTo(f.Fecha))
            + QStringLiteral(" dias)"));
    if (f.Issued && f.FechaEmision != f.Fecha)
        add(QStringLiteral("La Fecha de Emisión és diferente a la Fecha de Registro Fiscal"));
    if (!f.IsSubaccount)
        add(QStringLiteral("Cuenta Incorrecta"));
    if (f.Cuenta.trimmed() != f.EntryAccount.trimmed())
        add(QStringLiteral("La Cuenta no corresponde con la Cuenta del Asiento"));
    if (f.Cuenta.trimmed().isEmpty() || f.OtherSideAccount)
        add(QStringLiteral("La Cuenta: ") + f.Cuenta
            + QStringLiteral(" no pertenece al grupo previsto para facturas de ") + book);
    if (f.AccountIrpfKind > 0 && f.IRPFImporte.raw() == 0)
        add(QStringLiteral("La Cuenta: ") + f.Cuenta + QStringLiteral(" es de Tipo IRPF ")
            + IrpfKindName(f.AccountIrpfKind) + QStringLiteral(" y el campo Importe IRPF esta en blanco"));
    if (f.Documento.trimmed() != f.EntryDocument.trimmed())
        add(QStringLiteral("El Número de Documento no corresponde con el Documento del Asiento"));
    if (!cashSaleWithoutId && !f.HastaDocumento.trimmed().isEmpty())
        add(QStringLiteral(
            "Solo es posible rellenar el campo \"Hasta Documento\" para ventas al contado y sin Identifación"));
    if (f.Nombre.trimmed().isEmpty())
        add(QStringLiteral("El Campo Nombre esta en blanco"));
    if (!cashSaleWithoutId && !f.NIF.trimmed().isEmpty() && (f.TipoNIF == 0 || f.TipoNIF == 1)
        && NormalizeTaxId(f.NIF).size() != 9)
        add(QStringLiteral("NIF Incorrecto"));
    if (!cashSaleWithoutId && f.NIF.trimmed().isEmpty())
        add(f.Issued ? QStringLiteral("Debe rellear el NIF. (Para Ventas al Contado debe dejar en blanco el \"Tipo de "
                                      "Identificación\")")
                     : QStringLiteral("Debe rellear el NIF"));
    // At most one line comes from this chain. A domestic kind rejects types above 1 only for
    // Spain; a foreign kind first needs a country, then exactly type 2 if intra-community,
    // otherwise 2 or more. So type 3 fails for issued kind 4 but passes for issued kind 2.
    const bool foreign = IsForeignInvoiceKind(f.Issued, f.Tipo);
    if (!foreign) {
        if (f.CountryFiscalCode == QLatin1String("ES") && f.TipoNIF > 1)
            add(QStringLiteral("El Campo Tipo Identificación es Incorrecto"));
    } else if (f.CountryBlank) {
        add(QStringLiteral("El Campo País esta en blanco"));
    } else if (IsIntraCommunityInvoiceKind(f.Issued, f.Tipo)) {
        if (f.TipoNIF != 2)
            add(QStringLiteral("El Campo Tipo Identificación debe ser NIF-IVA (Intracomunitario)"));
    } else if (f.TipoNIF < 2) {
        add(QStringLiteral("El Campo Tipo Identificación es Incorrecto"));
    }
    // Zero stands for no duplicate found, and a blank document number is not reported as one.
    if (!f.Documento.trimmed().isEmpty() && f.DuplicateNumber != 0)
        add(QStringLiteral("Ya esiste otro registro de factura con el mismo número de documento para este ejercicio. "
                           "(Registro: ")
            + QString::number(f.DuplicateNumber) + QStringLiteral(")"));
    // These kinds skip the total comparison in both books, as does an invoice whose total is zero.
    // The difference shown is entry minus invoice: 121 against 100 gives 21.
    const bool totalChecked = !(f.Tipo == 2 || f.Tipo == 4 || f.Tipo == 5 || f.Tipo == 6 || f.Tipo == 9);
    if (totalChecked && f.ImporteFactura.raw() != 0 && f.ImporteFactura != f.EntryAmount)
        add(QStringLiteral("El Total de la Factura no coincide con Importe del Asiento (Diferencia: ")
            + FormatCurr(QStringLiteral("#,##0.00##;; "), f.EntryAmount - f.ImporteFactura) + QStringLiteral(")"));
    // Each line already carries its own ending, so nothing goes between them.
    return lines.join(QString());
}

} // namespace talvo
