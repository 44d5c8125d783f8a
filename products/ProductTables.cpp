/*
 * Holds the rules behind the product tables: unit barcodes, subcategories and the rows a new table
 * starts with. For a barcode, OffersCheckDigit decides whether to ask, UnitBarcodeText applies the
 * answer and UnitBarcodeNeedsConfirmation tests the resulting value. The default rows are built as
 * TReferenceRows and appended for the current company, and only where the data set has no rows
 * yet. InsertSubCategory works on the caller's open data set and leaves it on the new row.
 */
#include "products/ProductTables.h"

#include "framework/util/fwCodeChecks.h"
#include "masterdata/ReferenceRows.h"
#include "masterdata/dmAlergenos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/SessionState.h"

namespace talvo {

bool OffersCheckDigit(const QString &typed)
{
    // Twelve characters are an EAN-13 without its last digit. Only the length is tested here, not
    // that they are digits.
    return typed.size() == 12;
}

QString CheckDigitQuestion()
{
    return QStringLiteral("¿Calcular Dígito de Control?");
}

QString WithCheckDigit(const QString &typed)
{
    // "123456789012" becomes "1234567890128": the weighted sum is 26 + 3 * 22 = 92, and 8
    // completes it to 100. The caller makes sure the text has twelve digits.
    return typed + EAN13CheckDigitOf(typed);
}

QString UnitBarcodeText(const QString &typed, bool appendCheckDigit)
{
    if (typed.trimmed().isEmpty())
        return QString();
    // Text that is not blank keeps its outer blanks; the trimming above serves only the test.
    return appendCheckDigit ? WithCheckDigit(typed) : typed;
}

bool UnitBarcodeNeedsConfirmation(const QString &value)
{
    // An empty barcode is accepted without a question.
    return !value.isEmpty() && !IsValidEAN13(value);
}

QString WrongValueText()
{
    return QStringLiteral("Valor Incorrecto");
}

QString SubCategoryCode(const QString &code)
{
    // "A" gives "A:001", and a subcategory goes one level deeper: "A:001:001".
    return code + QStringLiteral(":001");
}

QString InsertSubCategory(TdcProductosCategorias &categories)
{
    // Code and accounting group are read before Append, which moves the data set off the parent
    // row.
    const QString code = SubCategoryCode(categories.Codigo->AsString());
    const QVariant group = categories.GrupoContable->Value();
    dataset::DataSet *ds = categories.DataSet();
    ds->DisableControls();
    // The destructor turns the controls back on however the function ends, a failed Post included.
    struct Enable {
        dataset::DataSet *ds;
        ~Enable() { ds->EnableControls(); }
    } enable {ds};
    categories.Append();
    categories.Codigo->setAsString(code);
    categories.GrupoContable->setValue(group);
    try {
        categories.Post();
    } catch (...) {
        categories.Cancel();
        throw;
    }
    // Reopening reads the rows again but loses the position, so Locate returns to the new one.
    ds->Close();
    ds->Open();
    ds->Locate(QStringLiteral("Codigo"), code, dataset::LocateCaseInsensitive);
    return code;
}

const TReferenceRows &DefaultSeasons()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const TReferenceRows rows = [] {
        TReferenceRows r;
        r.fields = {QStringLiteral("Codigo"), QStringLiteral("Descripcion"), QStringLiteral("DiaMesInicio"),
            QStringLiteral("DiaMesFin")};
        // Start and end are day and month without a year: "0112" is 1 December and "2802" 28
        // February. Winter therefore starts later in the calendar than it ends. The codes are read
        // as UTF-8 because of "Otoño".
        const struct {
            const char *code, *start, *end;
        } seasons[] = {{"Invierno", "0112", "2802"}, {"Otoño", "0109", "3011"}, {"Primavera", "0103", "3105"},
            {"Verano", "0106", "3108"}};
        for (const auto &s : seasons) {
            const QString code = QString::fromUtf8(s.code);
            r.rows.append(QVariantList {code, QString(QStringLiteral("Temporada de ") + code),
                QString::fromLatin1(s.start), QString::fromLatin1(s.end)});
        }
        return r;
    }();
    return rows;
}

const TReferenceRows &DefaultProductTypes()
{
    static const TReferenceRows rows = [] {
        TReferenceRows r;
        r.fields = {QStringLiteral("Codigo"), QStringLiteral("Descripcion")};
        // Each type serves as both code and description.
        for (const char *type : {"Acabado", "MateriaPrima", "Envase", "Intermedio", "Recurso"})
            r.rows.append(QVariantList {QString::fromLatin1(type), QString::fromLatin1(type)});
        return r;
    }();
    return rows;
}

bool AddDefaultSeasons(TdcProductosTemporadas &seasons)
{
    if (!seasons.DataSet()->Active())
        seasons.SelectAll(QStringLiteral("Codigo"));
    // One existing season is enough to add nothing, so a repeated call does not duplicate rows.
    if (!seasons.DataSet()->IsEmpty())
        return false;
    AppendReferenceRows(seasons, DefaultSeasons(), int(CurrentCompany));
    return true;
}

TReferenceRows DefaultManufacturingPhases(const QString &product)
{
    // Returned by value, not kept static like the seasons, because each row carries the product's
    // code.
    TReferenceRows r;
    r.fields = {QStringLiteral("Producto"), QStringLiteral("Orden"), QStringLiteral("Codigo"), QStringLiteral("Nombre"),
        QStringLiteral("TipoProductos")};
    // The last column joins product type codes from DefaultProductTypes with "|".
    const struct {
        int order;
        const char *code, *name, *types;
    } phases[] = {{10, "PREPARACION", "Preparación", "MateriaPrima|Intermedio"},
        {20, "ELABORACION", "Elaboración", "MateriaPrima|Intermedio"}, {30, "ENVASADO", "Envasado", "Acabado|Envase"},
        {40, " ALMACENAJE", "Almacenaje", "Acabado"}};
    for (const auto &p : phases)
        r.rows.append(QVariantList {
            product, p.order, QString::fromLatin1(p.code), QString::fromUtf8(p.name), QString::fromLatin1(p.types)});
    return r;
}

bool AddDefaultPhases(TdcProductosFasesFabricacion &phases, const QString &product)
{
    // Unlike the seasons, the phases are not opened here. The caller must have selected this
    // product's rows, since emptiness is judged on what is open.
    if (product.isEmpty() || !phases.DataSet()->Active() || !phases.DataSet()->IsEmpty())
        return false;
    AppendReferenceRows(phases, DefaultManufacturingPhases(product), int(CurrentCompany));
    // Goes back to the first phase after the appends.
    phases.DataSet()->First();
    return true;
}

} // namespace talvo
