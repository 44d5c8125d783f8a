/*
 * Turns text copied from a spreadsheet into catalogue lines, then carries the new prices to
 * supplier prices and products. A layout assigns column letters to each value, TTarbaseColumns
 * turns them into indexes, and PasteIntoStaging uses these to fill an in-memory table.
 * UpdateCatalogue writes that table to the brand's lines under one time stamp, ImportTime.
 * UpdateSupplierPrices and UpdateProducts recognise the imported lines by that stamp, so they must
 * follow it on the same object. Each phase has its own transaction, so a committed phase stays
 * when a later one raises.
 */
#include "products/TarbaseSheetImport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/data/fwTransaction.h"
#include "framework/util/fwPriceCalc.h"
#include "framework/util/fwUtilsNumbers.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosProveedores.h"
#include "platform/dataset/core/DataSet.h"
#include "products/dmTarbase.h"

namespace talvo {

namespace {

const QString kColumn = QStringLiteral("Columna");

// A tolerance of 0.00001 day: the rows this import has just written.
constexpr qint64 kSameImportMs = 864;

// An unassigned column (-1) and a line with too few cells both read as an empty text, so callers
// need no range checks.
QString cellOf(const QStringList &cells, int index)
{
    return index >= 0 && index < cells.size() ? cells.at(index) : QString();
}

// The trimmed text of the cells with the separators given between them.
QString joined(const QStringList &parts, const QStringList &separators)
{
    // Separators are added even beside empty parts; the final trim removes those at the ends. A
    // missing separator counts as empty, so the list may be shorter than the gaps.
    QString out = parts.value(0);
    for (int i = 1; i < parts.size(); ++i)
        out += separators.value(i - 1) + parts.at(i);
    return out.trimmed();
}

double sheetQuantity(const QString &text)
{
    // Quantities are kept to four decimals: 1.23456 becomes 12345.6, rounds to 12346 and gives
    // 1.2346.
    return std::round(CleanStrToFloat(text) * 10000.0) / 10000.0;
}

void setText(dataset::Field *field, const QString &text)
{
    // Text longer than its column is cut to the column's width; a width of zero or less means no
    // limit.
    const int width = TdcTarbaseTemp::Width(field->FieldName());
    field->setAsString(width > 0 ? text.left(width) : text);
}

// A value the spreadsheet did not give: 0 or empty.
void copyValue(dataset::Field *to, const dataset::Field *from)
{
    if (!from->IsNull()) {
        to->setValue(from->Value());
        return;
    }
    // A null source still overwrites the target, so a price that is no longer in the sheet becomes
    // 0 in the catalogue instead of keeping its old figure. The kind of empty value follows the
    // target field's type.
    switch (to->DataType()) {
    case dataset::FieldType::String:
        to->setAsString(QString());
        break;
    case dataset::FieldType::BCD:
        to->setAsCurrency(Currency());
        break;
    default:
        to->setAsFloat(0);
        break;
    }
}

} // namespace

// ---- layout

const QList<TTarbaseLayoutSection> &TarbaseLayoutSections()
{
    // The order here is the order of the sections in the saved text. The flag is set on the two
    // sections that TTarbaseColumns::Read splits into up to four columns.
    static const QList<TTarbaseLayoutSection> sections {
        {"REFERENCIA", "Referéncia"},
        {"DESCRIPCION", "Descripción", true},
        {"PRECIO_COMPRA", "Precio Compra"},
        {"DTO_1_COMPRA", "% Dto. Compra 1"},
        {"DTO_2_COMPRA", "% Dto. Compra 2"},
        {"PVP", "PVP (sin IVA)"},
        {"PVP_IVA_INCLUIDO", "PVP (IVA Incluido)"},
        {"IVA", "% IVA"},
        {"EAN", "EAN"},
        {"UNIDADES_ENVASE", "Unidades Envase"},
        {"CANT_MINIMA", "Cant. Mínima"},
        {"NOTAS", "Notas", true},
        {"FABRICANTE", "Marca / Fabricante"},
    };
    return sections;
}

// Same names as the section table, but the manufacturer comes before the notes here, so the two
// lists cannot replace each other.
QStringList TarbaseLayoutDialogOrder()
{
    return {QStringLiteral("REFERENCIA"), QStringLiteral("DESCRIPCION"), QStringLiteral("PRECIO_COMPRA"),
        QStringLiteral("DTO_1_COMPRA"), QStringLiteral("DTO_2_COMPRA"), QStringLiteral("PVP"),
        QStringLiteral("PVP_IVA_INCLUIDO"), QStringLiteral("IVA"), QStringLiteral("EAN"),
        QStringLiteral("UNIDADES_ENVASE"), QStringLiteral("CANT_MINIMA"), QStringLiteral("FABRICANTE"),
        QStringLiteral("NOTAS")};
}

TTarbaseLayout TTarbaseLayout::Parse(const QString &iniText)
{
    TTarbaseLayout layout;
    QString section;
    // Splitting on the line feed leaves a carriage return at the end, which the trim removes, so
    // both kinds of line ending work. For example "[iva]" followed by "columna = c" stores C under
    // IVA.
    for (QString line : iniText.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        // Lines before the first section, lines without an equals sign and other keys are skipped.
        // If a section appears twice, its last value wins.
        const qsizetype eq = line.indexOf(u'=');
        if (section.isEmpty() || eq < 0)
            continue;
        if (line.left(eq).trimmed().compare(kColumn, Qt::CaseInsensitive) == 0)
            layout.SetValue(section, line.mid(eq + 1));
    }
    return layout;
}

QString TTarbaseLayout::Text() const
{
    QString text;
    // Known sections are written even when empty, and a section outside the table is dropped.
    // Parse reads the result back to the same values.
    for (const TTarbaseLayoutSection &s : TarbaseLayoutSections()) {
        const QString name = QString::fromLatin1(s.name);
        text += u'[' + name + QStringLiteral("]\r\n") + kColumn + u'=' + Value(name) + QStringLiteral("\r\n\r\n");
    }
    return text;
}

QString TTarbaseLayout::Value(const QString &section) const
{
    return m_values.value(section.toUpper());
}

void TTarbaseLayout::SetValue(const QString &section, const QString &value)
{
    // Names and values are stored in upper case and Value looks names up the same way, so case
    // never separates two entries.
    m_values.insert(section.toUpper(), value.trimmed().toUpper());
}

void TTarbaseLayout::Check() const
{
    if (Value(QStringLiteral("REFERENCIA")).isEmpty() || Value(QStringLiteral("DESCRIPCION")).isEmpty())
        RaiseStop(QStringLiteral("No se han seleccionado correctamente las columnas. Las columnas obligatorias son: "
                                 "Reférencia, Descripción"));
    const QString pvp = Value(QStringLiteral("PVP"));
    const QString pvpIva = Value(QStringLiteral("PVP_IVA_INCLUIDO"));
    const QString purchase = Value(QStringLiteral("PRECIO_COMPRA"));
    // Two unassigned columns are both empty and would compare as equal, so the test needs a chosen
    // column first. The same holds for the purchase price below.
    if (!pvp.isEmpty() && pvp.compare(pvpIva, Qt::CaseInsensitive) == 0)
        RaiseStop(QStringLiteral("Las columnas PVP y PVP (IVA Incluido) no pueden ser Iguales"));
    if (!purchase.isEmpty() && purchase.compare(pvpIva, Qt::CaseInsensitive) == 0)
        RaiseStop(QStringLiteral("Las columnas Precio Compra y PVP (IVA Incluido) no pueden ser Iguales"));
}

int ColumnLetterIndex(const QString &value)
{
    // A gives 0, C gives 2 and Z gives 25. Only the first character counts, so the columns that
    // can be chosen end at Z; an empty value or any other character gives -1, meaning unassigned.
    const QString v = value.trimmed().toUpper();
    if (v.isEmpty() || v.at(0) < u'A' || v.at(0) > u'Z')
        return -1;
    return v.at(0).unicode() - u'A';
}

QStringList ColumnLetters()
{
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        letters << QString(QChar::fromLatin1(c));
    return letters;
}

QString PickedColumnsText(const QStringList &letters)
{
    // Four is the size of the arrays that TTarbaseColumns::Read fills from this text, and the
    // semicolon is the separator it splits on.
    if (letters.size() > 4)
        RaiseStop(QStringLiteral("El límite máximo es de 4 columnas"));
    return letters.join(u';');
}

TTarbaseColumns TTarbaseColumns::Read(const TTarbaseLayout &layout)
{
    const auto one = [&](const char *section) { return ColumnLetterIndex(layout.Value(QLatin1String(section))); };
    // Positions are kept, so "B;;D" gives 1, -1, 3, -1. Pieces beyond the fourth are ignored, and
    // unused places stay at -1.
    const auto four = [&](const char *section) {
        std::array<int, 4> out {-1, -1, -1, -1};
        const QStringList pieces = layout.Value(QLatin1String(section)).split(u';');
        for (int i = 0; i < 4 && i < pieces.size(); ++i)
            out[std::size_t(i)] = ColumnLetterIndex(pieces.at(i));
        return out;
    };
    TTarbaseColumns c;
    c.referencia = one("REFERENCIA");
    c.descripcion = four("DESCRIPCION");
    c.precioCompra = one("PRECIO_COMPRA");
    c.dto1 = one("DTO_1_COMPRA");
    c.dto2 = one("DTO_2_COMPRA");
    c.pvp = one("PVP");
    c.pvpIva = one("PVP_IVA_INCLUIDO");
    c.iva = one("IVA");
    c.ean = one("EAN");
    c.unidadesEnvase = one("UNIDADES_ENVASE");
    c.cantMinima = one("CANT_MINIMA");
    c.notas = four("NOTAS");
    c.fabricante = one("FABRICANTE");
    return c;
}

// ---- the paste

void RaiseWithInstructions(const QString &text)
{
    RaiseStop(text
        + QStringLiteral("\r\n\r\nINSTRUCCIONES: Para importar las tarifas de la hoja excel debe seleccionar las "
                         "columnas y las filas coon los datos y copiarlo al Portapapeles"));
}

// Replaces whatever was staged before and returns the number of articles added. The staging table
// is left open for UpdateCatalogue, which closes it.
int PasteIntoStaging(TdcTarbaseTemp &staging, const QString &text, const TTarbaseColumns &columns, Currency vatPercent)
{
    TfwMemoryDataSet *ds = staging.DataSet();
    if (!ds->Active())
        ds->Open();
    ds->EmptyTable();
    const auto field = [ds](const char *name) { return ds->FieldByName(QLatin1String(name)); };
    const bool anyNotes = std::any_of(columns.notas.begin(), columns.notas.end(), [](int i) { return i >= 0; });
    QString heading;
    int staged = 0;
    QString all = text;
    all.remove(u'\r');
    for (const QString &line : all.split(u'\n')) {
        // Splitting gives at least one piece even for an empty text, so missing columns are
        // reported before any line is looked at.
        if (columns.referencia < 0 || columns.descripcion[0] < 0)
            RaiseWithInstructions(QStringLiteral("No se han seleccionado correctamente las columnas a Importar. (Las "
                                                 "columnas: Referencia, Descripción)"));
        if (line.isEmpty())
            continue;
        QStringList cells = line.split(u'\t');
        if (line.endsWith(u'\t'))
            cells.removeLast();
        for (QString &cell : cells)
            cell = cell.trimmed();
        const auto cell = [&](int index) { return cellOf(cells, index); };
        const QString reference = cell(columns.referencia);
        // With no second column, the first one alone is the description. Otherwise the third and
        // fourth parts join without a space, so "Tubo", "PVC", "20" and "mm" give "Tubo PVC 20mm".
        const QString description = columns.descripcion[1] < 0
            ? cell(columns.descripcion[0])
            : joined({cell(columns.descripcion[0]), cell(columns.descripcion[1]), cell(columns.descripcion[2]),
                         cell(columns.descripcion[3])},
                {QStringLiteral(" "), QStringLiteral(" "), QString()});
        // A line lacking the reference or the description is taken as a group heading. Its first
        // cell goes into the notes of the articles below until another such line replaces it; if
        // that cell is empty, the heading is cleared. These lines are not counted as staged.
        if (reference.isEmpty() || description.isEmpty()) {
            heading = cells.value(0);
            continue;
        }
        QString notes;
        // The heading comes last, after the notes columns. With no notes columns, the heading
        // "GRIFOS" gives just "GRIFOS", since the trim removes the separators before it.
        if (anyNotes || !heading.isEmpty())
            notes = joined({cell(columns.notas[0]), cell(columns.notas[1]), cell(columns.notas[2]),
                               cell(columns.notas[3]), heading},
                {QStringLiteral(" "), QStringLiteral(" "), QString(), QStringLiteral(" ")});
        ds->Append();
        setText(field("Referencia"), reference);
        setText(field("Descripcion"), description);
        // An empty cell leaves the field unset rather than writing 0; copyValue later turns a null
        // into 0 when the line reaches the catalogue.
        const auto amount = [&](int index, const char *name) {
            const QString v = cell(index);
            if (!v.isEmpty())
                field(name)->setAsCurrency(CleanStrToCurr(v));
        };
        amount(columns.precioCompra, "Tarifa");
        amount(columns.pvp, "PVP");
        amount(columns.pvpIva, "PVP_IVA_Incluido");
        amount(columns.dto1, "Dto1");
        amount(columns.dto2, "Dto2");
        if (const QString v = cell(columns.ean); !v.isEmpty())
            setText(field("EAN"), v);
        if (const QString v = cell(columns.fabricante); !v.isEmpty())
            setText(field("CodFabricante"), v);
        if (const QString v = cell(columns.unidadesEnvase); !v.isEmpty())
            field("UnidadesEnvase")->setAsFloat(sheetQuantity(v));
        if (const QString v = cell(columns.cantMinima); !v.isEmpty())
            field("CantMinima")->setAsFloat(sheetQuantity(v));
        // The caller's percentage applies when the layout has no VAT column. Where there is one,
        // an empty cell does not fall back to it.
        if (columns.iva < 0)
            field("PorcIVA")->setAsCurrency(vatPercent);
        else
            amount(columns.iva, "PorcIVA");
        if (!notes.isEmpty())
            setText(field("Notas"), notes);
        // Must come after the VAT and both prices are set, because the missing price is derived
        // from them. With 21 % VAT and just the VAT-included column, 121 gives a PVP of 100; with
        // just the PVP column, 100 gives 121. When both columns are assigned, neither price is
        // derived, and a zero price is left alone.
        const Currency vat = field("PorcIVA")->AsCurrency();
        const Currency withVat = field("PVP_IVA_Incluido")->AsCurrency();
        const Currency withoutVat = field("PVP")->AsCurrency();
        if (columns.pvpIva >= 0 && columns.pvp < 0 && withVat != Currency())
            field("PVP")->setAsCurrency(CalcPriceWithoutTaxes(withVat, vat, Currency(), Currency()));
        if (columns.pvp >= 0 && columns.pvpIva < 0 && withoutVat != Currency())
            field("PVP_IVA_Incluido")->setAsCurrency(CalcPriceWithTaxes(withoutVat, vat, Currency(), Currency()));
        ds->Post();
        ++staged;
    }
    return staged;
}

// ---- phases

TTarbaseSheetImport::TTarbaseSheetImport(QObject *owner, TfwConnection *connection)
    : QObject(owner)
    , m_connection(connection)
    // Each phase works for its brand's context.
    , m_lines(TfwDataComponent::Create<TdcTarbaseLin>(this, QStringLiteral("TarbaseLin"), connection, TfwContext {}))
{
}

QString TTarbaseSheetImport::ProductsUpdatedCaption(int count)
{
    return QStringLiteral("Número Total de Productos Actualizados en TALVO: ") + QString::number(count);
}

bool TTarbaseSheetImport::importedRow(const QString &marca, const QString &reference)
{
    // Besides answering, this leaves m_lines on the row found, and the callers read their prices
    // from there straight after a true result.
    if (!m_lines->SelectByPK(QVariantList {marca, reference}))
        return false;
    // The stored time may be rounded by the database, so the stamps are compared within 864 ms
    // (86,400,000 ms a day times 0.00001) and not for equality. A line of the brand that this
    // import did not touch keeps its older stamp and is passed over.
    const QDateTime stamp = m_lines->FechaModificado->AsDateTime();
    return std::abs(stamp.msecsTo(ImportTime)) <= kSameImportMs;
}

void TTarbaseSheetImport::UpdateCatalogue(TdcTarbaseCab &brand, TdcTarbaseTemp &staging)
{
    m_lines->SetContext(brand.Context());
    dataset::DataSet *rows = staging.DataSet();
    // Closes the staging table on every way out, including an exception. It is declared before the
    // transaction, so it is destroyed after it. The next paste opens the table again.
    struct TCloser {
        dataset::DataSet *ds;
        ~TCloser() { ds->Close(); }
    } closer {rows};
    TfwTransaction transaction(*m_connection);
    const QString marca = brand.Marca->AsString();
    if (Progress.phase)
        Progress.phase(QStringLiteral("Fase 1 - Actualizando Tarbase"));
    if (Progress.task)
        Progress.task(QStringLiteral("Importando Tarifas ") + marca);
    if (Progress.total)
        Progress.total(rows->RecordCount());
    // Taken once before the loop, so all the lines share one stamp however long the import takes;
    // importedRow relies on this.
    ImportTime = QDateTime::currentDateTime();
    static const char *const copied[] = {"Descripcion", "Tarifa", "Dto1", "Dto2", "PVP", "PVP_IVA_Incluido",
        "CantMinima", "UnidadesEnvase", "PorcIVA", "Notas", "EAN", "CodFabricante"};
    TdcTarbaseLin &l = *m_lines;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString reference = rows->FieldByName(QStringLiteral("Referencia"))->AsString();
        // An existing line is edited and keeps its creation date. If the sheet repeats a
        // reference, the second row finds the line the first one wrote and overwrites it, so the
        // last row wins.
        if (l.SelectByPK(QVariantList {marca, reference})) {
            l.Edit();
        } else {
            l.Append();
            l.Marca->setAsString(marca);
            l.Referencia->setAsString(reference);
            l.FechaCreado->setAsDateTime(ImportTime);
        }
        for (const char *name : copied)
            copyValue(l.DataSet()->FieldByName(QLatin1String(name)), rows->FieldByName(QLatin1String(name)));
        l.FechaModificado->setAsDateTime(ImportTime);
        l.Post();
        if (Progress.step)
            Progress.step();
    }
    brand.Edit();
    brand.FechaUltimaCarga->setAsDateTime(QDateTime::currentDateTime());
    brand.Post();
    // Reached only when all the lines and the brand's load date have been written, so the
    // catalogue and that date are confirmed together.
    transaction.Commit();
}

void TTarbaseSheetImport::UpdateSupplierPrices(const TdcTarbaseCab &brand)
{
    TfwTransaction transaction(*m_connection);
    if (Progress.phase)
        Progress.phase(QStringLiteral("Fase 2"));
    if (Progress.task)
        Progress.task(QStringLiteral("Actualizando Tarifas Proveedores Productos en TALVO"));
    const QString marca = brand.Marca->AsString();
    m_lines->SetContext(brand.Context());
    // Created without an owner, so the unique_ptr below is what frees it, also when a row raises.
    auto *prices = TfwDataComponent::Create<TdcProductosProveedores>(
        nullptr, QStringLiteral("ProductosProveedores"), m_connection, brand.Context());
    std::unique_ptr<TdcProductosProveedores> owned(prices);
    prices->SelectWhere(
        QStringLiteral("Proveedor"), 0, QStringLiteral("Producto"), brand.Proveedor->AsInteger(), QStringLiteral("="));
    for (prices->First(); !prices->Eof(); prices->Next()) {
        const QString reference = prices->Referencia->AsString().trimmed();
        // The order of the tests matters: importedRow must have loaded the line before its tariff
        // is read. Rows without a reference, not in this import or without a positive tariff keep
        // their prices.
        if (reference.isEmpty() || !importedRow(marca, reference) || m_lines->Tarifa->AsCurrency() <= Currency())
            continue;
        prices->Edit();
        // A zero minimum means the sheet gave none, so the supplier's own quantity stays.
        if (m_lines->CantMinima->AsFloat() != 0)
            prices->CantMinima->setAsFloat(m_lines->CantMinima->AsFloat());
        prices->TCCosteEstandard->setAsCurrency(m_lines->Tarifa->AsCurrency());
        prices->TCDto1->setAsCurrency(m_lines->Dto1->AsCurrency());
        prices->TCDto2->setAsCurrency(m_lines->Dto2->AsCurrency());
        prices->FechaActualizacion->setAsDateTime(ImportTime);
        prices->Post();
    }
    transaction.Commit();
}

// Adds a "code - name" entry for each product it posts, after whatever the caller's list already
// holds.
void TTarbaseSheetImport::UpdateProducts(const TdcTarbaseCab &brand, QStringList &changed)
{
    TfwTransaction transaction(*m_connection);
    if (Progress.phase)
        Progress.phase(QStringLiteral("Fase 3"));
    if (Progress.task)
        Progress.task(QStringLiteral("Actualizando Productos en TALVO"));
    const QString marca = brand.Marca->AsString();
    m_lines->SetContext(brand.Context());
    auto *products
        = TfwDataComponent::Create<TdcProductos>(nullptr, QStringLiteral("Productos"), m_connection, brand.Context());
    std::unique_ptr<TdcProductos> owned(products);
    TdcProductos &p = *products;
    p.SelectWhere(QStringLiteral("PreveedorHabitual"), 0, QStringLiteral("Codigo"), brand.Proveedor->AsInteger(),
        QStringLiteral("="));
    for (p.First(); !p.Eof(); p.Next()) {
        const QString reference = p.Referencia->AsString().trimmed();
        if (reference.isEmpty() || !importedRow(marca, reference))
            continue;
        const TdcTarbaseLin &l = *m_lines;
        const Currency tarifa = l.Tarifa->AsCurrency();
        p.Edit();
        // Quantities and barcode follow the imported line whether or not it has a tariff, and zero
        // or empty values are copied too. The minimum quantity is thus treated differently from
        // the supplier prices phase.
        p.CantPedidoMin->setAsCurrency(Currency::fromDouble(l.CantMinima->AsFloat()));
        p.CantPorEnvase->setAsFloat(l.UnidadesEnvase->AsFloat());
        p.CodBarras->setAsString(l.EAN->AsString());
        // Without a positive tariff, the product keeps its cost, discounts and the date of its
        // last cost change.
        if (tarifa > Currency()) {
            p.TCCosteEstandard->setAsCurrency(tarifa);
            p.TCDto1->setAsCurrency(l.Dto1->AsCurrency());
            p.TCDto2->setAsCurrency(l.Dto2->AsCurrency());
            p.TCActualizada->setAsDateTime(ImportTime);
        }
        // With base 0 the sales price is the imported PVP, provided it is positive. With a base
        // above 0 the PVP is ignored and the price is recalculated, which has to happen after the
        // new cost is in the row. Base 0 without a PVP leaves the sales price and its date as they
        // were.
        const int base = p.TVBaseCalculo->AsInteger();
        if (l.PVP->AsCurrency() > Currency() && base == 0) {
            p.TVTarifaVenta->setAsCurrency(l.PVP->AsCurrency());
            p.TVActualizada->setAsDateTime(ImportTime);
        } else if (base > 0) {
            p.RecalculateSalesTariff(false, false);
            p.TVActualizada->setAsDateTime(ImportTime);
        }
        p.Post();
        // The entry is added before the commit, so the list describes saved products only if the
        // method returns normally.
        changed << p.Codigo->AsString() + QStringLiteral(" - ") + p.Nombre->AsString();
        // Runs after Post, once the new cost is in the product's row, and is skipped when the line
        // brought no new cost.
        if (tarifa > Currency())
            p.RecalculateSpecialTariffs(false);
        if (Progress.step)
            Progress.step();
    }
    transaction.Commit();
}

} // namespace talvo
