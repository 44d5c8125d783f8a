/*
 * Builds a delivery note with its Intrastat data and, if it names one, its invoice. The sales or
 * purchase builders first create the plain rows, then UPDATE statements fill in the remaining
 * columns. That order matters, because an UPDATE on a row not yet created would change nothing.
 */
#include "tests/support/IntrastatBuilders.h"

#include <QVariant>
#include <QVariantList>

#include "tests/support/PurchaseBuilders.h"
#include "tests/support/QueryRows.h"
#include "tests/support/SalesBuilders.h"
#include "tests/support/TestDatabase.h"

namespace talvo::test {

namespace {

// An invalid QVariant is bound as SQL NULL, so a test can leave an Intrastat field missing by
// leaving it empty.
QVariant intrastatTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

void intrastatRun(TestDatabase &db, const QString &sql, const QVariantList &values)
{
    testsupport::QueryRowsWith(db.connection(), sql, values);
}

} // namespace

void writeIntrastatNote(TestDatabase &db, const FxIntrastatNote &note)
{
    // This one flag picks the tables, the country column, the type of the regime and the kind of
    // invoice, which must all agree.
    const bool sales = note.flow == FxIntrastatFlow::Sales;
    const QString cab = sales ? QStringLiteral("AlbaranesVentasCab") : QStringLiteral("AlbaranesComprasCab");
    const QString lin = sales ? QStringLiteral("AlbaranesVentasLin") : QStringLiteral("AlbaranesComprasLin");
    if (sales) {
        // Lines start with just their number and no product. The loop further down finds them
        // again by that number, so it must be unique within the note.
        QList<FxSalesLine> lines;
        for (const FxIntrastatLine &l : note.lines)
            lines << FxSalesLine {.linea = l.linea, .producto = {}};
        writeSalesDocument(db,
            {.company = note.company,
                .numero = note.numero,
                .fecha = note.fecha,
                .estado = note.estado,
                .regimenIVA = note.regimenIVA},
            lines);
    } else {
        QList<FxPurchaseLine> lines;
        for (const FxIntrastatLine &l : note.lines)
            lines << FxPurchaseLine {.linea = l.linea, .producto = {}};
        writePurchaseDocument(
            db, {.company = note.company, .numero = note.numero, .fecha = note.fecha, .estado = note.estado}, lines);
    }
    // Both kinds of note share these columns except for the country, VenPais or ComPais.
    // RegimenIVA is set here because the purchase builder is not given it.
    intrastatRun(db,
        QStringLiteral("UPDATE %1 SET %2 = ?, RegimenIVA = ?, IncotermsCodigo = ?, IntrastatDeclarar = ?, "
                       "IntrastatNaturaleza = ?, IntrastatModoTransporte = ?, IntrastatPuerto = ?, NumFactura = ? "
                       "WHERE Empresa = ? AND Numero = ?")
            .arg(cab, sales ? QStringLiteral("VenPais") : QStringLiteral("ComPais")),
        {intrastatTextOrNull(note.pais), note.regimenIVA, intrastatTextOrNull(note.incoterms), note.declarar,
            intrastatTextOrNull(note.naturaleza), intrastatTextOrNull(note.modoTransporte),
            intrastatTextOrNull(note.puerto), intrastatTextOrNull(note.numFactura), note.company, note.numero});
    for (const FxIntrastatLine &l : note.lines) {
        // Sales take the regime as text and purchases as an integer: "1" is bound as "1" or as 1.
        // An empty one is NULL in both; text that is not a number becomes 0 for a purchase.
        QVariant regimen = intrastatTextOrNull(l.regimen);
        if (!sales && !l.regimen.isEmpty())
            regimen = l.regimen.toInt();
        // Mass, units and amounts are cast to NUMERIC in the statement, while Descripcion is bound
        // as given, without turning empty text into NULL.
        intrastatRun(db,
            QStringLiteral("UPDATE %1 SET IntrastatCodigoNC = ?, IntrastatPaisOrigen = ?, "
                           "IntrastatRegimenEstadistico = ?, IntrastatMasaNeta = CAST(? AS NUMERIC), "
                           "IntrastatUnidadSuplementaria = CAST(? AS NUMERIC), "
                           "IntrastatImporteFacturado = CAST(? AS NUMERIC), "
                           "IntrastatValorEstadistico = CAST(? AS NUMERIC), Descripcion = ? "
                           "WHERE Empresa = ? AND Numero = ? AND Linea = ?")
                .arg(lin),
            {intrastatTextOrNull(l.codigoNC), intrastatTextOrNull(l.paisOrigen), regimen, l.masaNeta,
                l.unidadSuplementaria, l.importeFacturado, l.valorEstadistico, l.descripcion, note.company, note.numero,
                l.linea});
    }
    // Without an invoice number the note stays uninvoiced, with NumFactura NULL, and no invoice
    // row is written.
    if (note.numFactura.isEmpty())
        return;
    // An invoice date that is not set falls back to the note's date, so a test needs to give one
    // only when the two should differ.
    const QDate invoiceDate = note.fechaFactura.isValid() ? note.fechaFactura : note.fecha;
    // The invoice has its own VAT regime, which may differ from the note's, and it is set once the
    // invoice row exists.
    if (sales) {
        writeSalesInvoice(db, {.company = note.company, .numero = note.numFactura, .fecha = invoiceDate});
        intrastatRun(db, QStringLiteral("UPDATE FacturasVentas SET RegimenIVA = ? WHERE Empresa = ? AND Numero = ?"),
            {note.regimenIVAFactura, note.company, note.numFactura});
    } else {
        writePurchaseInvoice(db, {.company = note.company, .numero = note.numFactura, .fechaFra = invoiceDate});
        intrastatRun(db, QStringLiteral("UPDATE FacturasCompras SET RegimenIVA = ? WHERE Empresa = ? AND Numero = ?"),
            {note.regimenIVAFactura, note.company, note.numFactura});
    }
}

} // namespace talvo::test
