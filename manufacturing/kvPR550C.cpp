/*
 * Keeps the rules of a production order's consumption lines: which rows are shown, when they may
 * change, how quantity, packages, cost and amount follow each other, and the commands that fill,
 * clear, copy or import rows. Field handlers and data-set hooks hold the rules, so a command that
 * edits and posts a row passes through them. Flags set for a scope (m_inserting, m_aligning,
 * m_bulk, m_quantityRule) make those hooks skip or soften their work. Commands that need a screen
 * only call the callbacks in Windows.
 */
#include "manufacturing/kvPR550C.h"

#include <QScopedValueRollback>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlLiteral.h"
#include "shell/core/CompanyParameters.h"
#include "stock/StockQueries.h"
#include "stock/kvStock.h"

namespace talvo {

namespace {

const QString kConsumptionNotLaunched = QStringLiteral("O.P. NO LANZADA");
const QString kConsumptionNotConfirmed = QStringLiteral("O.P No confirmada para la Preparación");
const QString kConsumptionNoRight = QStringLiteral("No tiene permiso para realizar esta acción");
const QString kConsumptionNoBarcode = QStringLiteral("No existe ningun Producto con el Código de Barras: %s");

// Null reads as zero, so the rules below treat a quantity never entered and a quantity of 0 alike.
Currency consumptionValue(const TfwBCDField *field)
{
    return field->IsNull() ? Currency() : field->AsCurrency();
}

bool consumptionBlank(const dataset::Field *field)
{
    return field->AsString().trimmed().isEmpty();
}

// A date the batch picker gives back: one not after the zero date is none.
bool consumptionRealDate(const QDate &date)
{
    return date.isValid() && date > QDate(1899, 12, 30);
}

} // namespace

// "1|3" gives a test for type 1 or type 3. The outer parentheses matter because
// FilterConsumptionLines may join the result to another condition with "and", which binds tighter
// than "or".
QString ProductTypeFilterText(const QString &types)
{
    QStringList terms;
    for (const QString &entry : types.split(u'|')) {
        const QString type = entry.trimmed();
        // The first blank entry ends the list: in "1|3||5" the 5 is not read.
        if (type.isEmpty())
            break;
        terms << QStringLiteral("TipoProducto = ") + sql::quotedString(type);
    }
    if (terms.isEmpty())
        return QString();
    return u'(' + terms.join(QStringLiteral(" or ")) + u')';
}

void FilterConsumptionLines(dataset::DataSet &lines, bool restrictedRight, const QString &types)
{
    // Without the right, restricted rows are hidden. With the right and no types the text stays
    // empty, and the filter is left off.
    QString filter;
    if (!restrictedRight)
        filter = QStringLiteral("AccesoRestringido<>1");
    if (const QString text = ProductTypeFilterText(types); !text.isEmpty())
        filter = filter.isEmpty() ? text : filter + QStringLiteral(" and ") + text;
    // The filter is off while its text changes, so the rows are filtered once, with the finished
    // text.
    lines.setFiltered(false);
    lines.setFilter(filter);
    lines.setFiltered(!filter.isEmpty());
}

TProductionConsumption::TProductionConsumption(
    QObject *owner, TdcOrdenesProduccionCab *header, const TProductionRights &rights)
    : TProductionLines(
        owner, header, rights,
        [header, &rights](QObject *self) {
            return TdcOrdenesProduccionCon::CreateWithRights(
                self, QStringLiteral("OrdenesProduccionCon"), header->Connection(), header->Context(), rights);
        },
        QStringLiteral("ProductosConsumo"))
{
    // The handlers hang on the fields of m_lines, which the base constructor makes with the
    // factory above, so this can't come earlier.
    installEvents();
}

TProductionConsumption::~TProductionConsumption() = default;

TkvExisteVariante *TProductionConsumption::variants()
{
    // Made on first use and then kept; as a child of this object it is deleted with it.
    if (!m_variants)
        m_variants = new TkvExisteVariante(this, m_lines->Connection(), m_lines->Company());
    return m_variants;
}

// ---- selection

void TProductionConsumption::SelectLines()
{
    if (!selectOrderLines())
        return;
    dataset::DataSet *ds = m_lines->DataSet();
    // Filtering comes before the search below, so the cursor can only land on a row the user may
    // see.
    FilterConsumptionLines(*ds, m_rights.AccesoAreasRestingidas, ProductTypeFilter);
    if (!LocateProduct.isEmpty()) {
        // The request counts once: it is cleared before the search so that a later refresh doesn't
        // jump back to this product. A product not among the visible rows leaves the cursor on the
        // first.
        const QString product = LocateProduct;
        LocateProduct.clear();
        if (!ds->Locate(QStringLiteral("Producto"), product, dataset::LocateCaseInsensitive))
            ds->First();
    }
}

// ---- checks

void TProductionConsumption::CheckEditable() const
{
    // Preparation mode asks for the order's confirmation date on top of the rule below, which
    // refuses a planned order in both modes.
    if (m_preparation && m_header->ValidadoFecha->IsNull())
        RaiseStop(kConsumptionNotConfirmed);
    if (m_header->Estado->AsInteger() == poPlanificada)
        RaiseStop(kConsumptionNotLaunched);
}

void TProductionConsumption::checkPeriod(const QDateTime &fecha)
{
    // A line without a date belongs to no period and passes.
    if (fecha.isValid())
        m_period->Check(m_lines->Company(), fecha.date());
}

void TProductionConsumption::rememberLine()
{
    // Hands over the quantity the row consumes before the edit changes it.
    rememberStock(consumptionValue(m_lines->CantConsumida));
}

// ---- data-set events

void TProductionConsumption::installEvents()
{
    TdcOrdenesProduccionCon &l = *m_lines;
    // Quantity and packages each write the other field, so both handlers share the m_quantityRule
    // guard; without it they would call each other in turn.
    l.CantConsumida->OnChange = [this](dataset::Field &) { quantityChanged(); };
    l.EnvasesConsumidos->OnChange = [this](dataset::Field &) { packagesChanged(); };
    l.CantPorEnvase->OnValidate = [](dataset::Field &field) {
        if (field.AsFloat() < 0)
            RaiseFieldError(&field, QStringLiteral("Valor Incorrecto"));
    };
    // A new package size keeps the number of packages and recalculates the quantity: 3 packages
    // going from 10 to 12 units move CantConsumida from 30 to 36.
    l.CantPorEnvase->OnChange = [this](dataset::Field &) { packagesChanged(); };
    l.Precio->OnChange = [this](dataset::Field &) { m_lines->CalcImporte(); };
    l.NumeroTraspaso->OnChange = [this](dataset::Field &field) {
        // Warns only when the line had a transfer number before, not when one is first entered.
        // The guard keeps a change made during the message from raising a second one. The change
        // itself is not stopped.
        if (m_transferRule || field.OldValue().toString().trimmed().isEmpty())
            return;
        const QScopedValueRollback<bool> guard(m_transferRule, true);
        Tell(Ask,
            QStringLiteral("ATENCION: Al modificar el campo \"") + field.DisplayLabel()
                + QStringLiteral("\" se pierde el vinculo con el Traspaso"));
    };
}

void TProductionConsumption::beforeInsert()
{
    CheckEditable();
    repostHeader();
    m_nextLine = m_lines->IsEmpty() ? 10000 : m_lines->Linea->AsInteger() + 10000;
}

void TProductionConsumption::newRecord()
{
    m_lines->Linea->setAsInteger(m_nextLine);
    m_lines->Almacen->setAsString(CompanySettings(*m_lines)->AlmacenCentral);
    // A date already on the row is kept; otherwise today at midnight.
    if (m_lines->Fecha->IsNull())
        m_lines->Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void TProductionConsumption::beforeEdit()
{
    CheckEditable();
    // This is the date as stored. beforePost checks the date as changed, so moving a line from one
    // period to another tests both.
    checkPeriod(m_lines->Fecha->AsDateTime());
    repostHeader();
}

void TProductionConsumption::afterEdit()
{
    // Brings the product record in step with the row being edited; a code that no longer exists
    // raises.
    if (!consumptionBlank(m_lines->Producto))
        m_products->SelectByPKOrRaise(m_lines->Producto->AsString());
    // Editing an undated line dates it today. This is how assigned lines get their date, and
    // CheckBeforeClose takes a line still without one as unassigned.
    if (m_lines->Fecha->IsNull())
        m_lines->Fecha->setValue(QDateTime(QDate::currentDate(), QTime(0, 0)));
    rememberLine();
}

void TProductionConsumption::beforeDelete()
{
    CheckEditable();
    checkPeriod(m_lines->Fecha->AsDateTime());
    // A line with a needed quantity can be deleted only with the restricted-area right and outside
    // preparation mode. Lines needing 0, such as those added by hand, are free of this rule.
    if (consumptionValue(m_lines->CantNecesaria) != Currency() && (!m_rights.AccesoAreasRestingidas || m_preparation))
        RaiseStop(kConsumptionNoRight);
    repostHeader();
}

void TProductionConsumption::beforePost()
{
    // Pending header changes are stored before the line that belongs to it, even when the checks
    // below are skipped.
    if (m_header->IsEditing())
        m_header->Post();
    // Rows written by InsertLine and DuplicateLine, and the dates set by CheckBeforeClose, skip
    // everything below: no period or stock check, no new cost.
    if (m_inserting || m_aligning)
        return;
    TdcOrdenesProduccionCon &l = *m_lines;
    checkPeriod(l.Fecha->AsDateTime());
    const Currency consumed = consumptionValue(l.CantConsumida);
    // A line that consumes nothing holds no batch, expiry date or process quantity.
    if (consumed == Currency()) {
        l.NumeroSerie->Clear();
        l.FechaCaducidad->Clear();
        l.CantProceso->setAsCurrency(Currency());
    }
    const QString product = l.Producto->AsString().trimmed();
    // Warehouse, variant, stock and cost matter only when a product is really consumed; a blank
    // product or a quantity of 0 posts without them.
    if (!product.isEmpty() && consumed != Currency()) {
        if (consumptionBlank(l.Almacen))
            RaiseFieldError(l.Almacen, QStringLiteral("No puede quedarse sin rellenar."), l.Numero);
        const int dims = l.DimVariantes->AsInteger();
        const QString a1 = l.Atributo1->AsString(), a2 = l.Atributo2->AsString(), a3 = l.Atributo3->AsString();
        // A product with variants needs at least one attribute, and then the combination must
        // exist. The first test gives the clearer message when nothing was filled in.
        if (dims > 0) {
            if (QString(a1 + a2 + a3).trimmed().isEmpty())
                RaiseFieldError(l.Producto,
                    FormatText(QStringLiteral("%s es un producto con variantes. Debe rellenar algún atributo o haga "
                                              "clic en el botón del campo cantidad "),
                        QVariantList {product}),
                    l.Linea);
            if (!variants()->Exists(product, a1, a2, a3, dims))
                RaiseFieldError(l.Producto,
                    FormatText(QStringLiteral("%s no existe con la variante: %s. Asegurese que ha rellenado todos "
                                              "los atributos de este producto"),
                        QVariantList {product, QString(a1 + u' ' + a2 + u' ' + a3).trimmed()}),
                    l.Linea);
        }
        m_stock->Ask = Ask;
        // The last argument is false while AssignAll runs and true for a single line. The check
        // comes before the cost, so a refused line is never priced.
        m_stock->Check(product, l.Almacen->AsString(), l.NumeroSerie->AsString(), a1, a2, a3,
            l.FechaCaducidad->AsDate(), consumed, l.Fecha->AsDate(), dims, true, !m_bulk);
        // Each post of a consuming line takes the cost anew, replacing a price typed by hand; the
        // change of Precio also recalculates the amount through its handler.
        l.Precio->setAsCurrency(
            m_stock->GetCost(product, l.Almacen->AsString(), l.NumeroSerie->AsString(), l.FechaCaducidad->AsDate()));
    }
    const Currency process = consumptionValue(l.CantProceso);
    // The process quantity must lie between 0 and the consumed one: with 5 consumed, 5 passes and
    // 6 stops the post.
    if (process != Currency()) {
        if (process < Currency())
            RaiseFieldError(l.CantProceso, QStringLiteral("No puede ser Negativo"), l.Linea);
        if (process > consumed)
            RaiseStop(QStringLiteral("La Cant. a Procesar no puede ser superior a la Cant. Proceso"));
    }
}

// ---- field rules

void TProductionConsumption::EnterProductText(const QString &text)
{
    TdcOrdenesProduccionCon &l = *m_lines;
    // Text arriving while a barcode result is being written is taken as it stands, so the product
    // code found isn't looked up as a barcode again.
    if (m_writingBarcode) {
        l.Producto->setAsString(text);
        return;
    }
    const auto write = [this, &l] {
        const QScopedValueRollback<bool> writing(m_writingBarcode, true);
        l.Producto->setAsString(m_barcodes->Producto);
        // The unit goes in after the product: productChanged puts in the base unit, and the
        // barcode may stand for another.
        l.UnidadMedida->setAsString(m_barcodes->UnidadMedida);
    };
    const QString prefix = CompanySettings(*m_lines)->TPVCharLectorOptico;
    if (!prefix.isEmpty() && text.startsWith(prefix)) {
        // Drops one lead character and takes at most 20 after it: with "#" as the reader's mark,
        // "#12345" is looked up as "12345".
        const QString code = text.mid(1, 20);
        // Text with the reader's mark can only be a barcode, so an unknown one is an error and is
        // not tried as a product code.
        if (!barcodes()->Execute(code))
            RaiseStop(FormatText(kConsumptionNoBarcode, QVariantList {code}));
        write();
        return;
    }
    // A typed text that merely looks like an EAN may also be a product code, so when no barcode
    // matches it falls through to the plain assignment.
    if (IsValidEANCode(text) && barcodes()->Execute(text.trimmed())) {
        write();
        return;
    }
    l.Producto->setAsString(text);
}

void TProductionConsumption::productChanged()
{
    TdcOrdenesProduccionCon &l = *m_lines;
    // Copies nothing unless a product record is loaded, so a blank code leaves the line's other
    // fields as they were.
    if (consumptionBlank(l.Producto) || !m_products->Active() || m_products->IsEmpty())
        return;
    TdcProductos &p = *m_products;
    l.Descripcion->setValue(p.Nombre->Value());
    // Without variants the product's own attributes fill the line. With them only the number of
    // dimensions is copied; the attributes are the user's to choose, and beforePost insists on at
    // least one.
    if (p.DimVariantes->AsInteger() < 1) {
        l.Atributo1->setValue(p.Atributo1->Value());
        l.Atributo2->setValue(p.Atributo2->Value());
        l.Atributo3->setValue(p.Atributo3->Value());
        l.Atributo4->setValue(p.Atributo4->Value());
    } else {
        l.DimVariantes->setValue(p.DimVariantes->Value());
    }
    l.UnidadMedida->setValue(p.UnidadMedidaBase->Value());
    l.CantPorEnvase->setValue(p.CantPorEnvase->Value());
    l.TipoProducto->setValue(p.TipoProducto->Value());
}

void TProductionConsumption::quantityChanged()
{
    if (m_quantityRule)
        return;
    const QScopedValueRollback<bool> guard(m_quantityRule, true);
    TdcOrdenesProduccionCon &l = *m_lines;
    const Currency consumed = consumptionValue(l.CantConsumida);
    // 30 consumed at 12 per package shows 2.5 packages. A package size of 0 leaves the packages
    // alone, which also avoids a division by zero.
    if (const double perPackage = l.CantPorEnvase->AsFloat(); perPackage > 0)
        l.EnvasesConsumidos->setAsFloat(consumed.toDouble() / perPackage);
    l.CalcImporte();
    // The process quantity follows the consumed one until a real process date is recorded; a
    // negative consumption, as in a return, doesn't touch it.
    if (l.FechaRealProceso->IsNull() && consumed >= Currency())
        l.CantProceso->setAsCurrency(consumed);
}

void TProductionConsumption::packagesChanged()
{
    if (m_quantityRule)
        return;
    const QScopedValueRollback<bool> guard(m_quantityRule, true);
    TdcOrdenesProduccionCon &l = *m_lines;
    // The reverse way: 2.5 packages of 12 give 30. Without a package size the quantity stays as
    // entered.
    if (const double perPackage = l.CantPorEnvase->AsFloat(); perPackage > 0)
        l.CantConsumida->setAsCurrency(Currency::fromDouble(l.EnvasesConsumidos->AsFloat() * perPackage));
    l.CalcImporte();
}

void TProductionConsumption::ApplyBatch(const QString &lote, const QDate &fechaCaducidad)
{
    // Puts the row in edit mode when needed but doesn't post; the caller or the user finishes the
    // edit.
    if (!m_lines->IsEditing())
        m_lines->Edit();
    m_lines->NumeroSerie->setAsString(lote);
    // A batch without a real expiry date clears the field, so the previous batch's date doesn't
    // stay with the new one.
    if (consumptionRealDate(fechaCaducidad))
        m_lines->FechaCaducidad->setValue(QDateTime(fechaCaducidad, QTime(0, 0)));
    else
        m_lines->FechaCaducidad->Clear();
}

void TProductionConsumption::ApplyWarehouse(const QString &almacen)
{
    if (!m_lines->IsEditing())
        m_lines->Edit();
    m_lines->Almacen->setAsString(almacen);
}

// ---- commands

void TProductionConsumption::AssignLine()
{
    CheckEditable();
    TdcOrdenesProduccionCon &l = *m_lines;
    if (!l.Active() || l.IsEmpty())
        return;
    // Only untouched lines are filled: one that needs nothing, or that already consumes something,
    // keeps its figures.
    if (consumptionValue(l.CantNecesaria) == Currency() || consumptionValue(l.CantConsumida) != Currency())
        return;
    l.Edit();
    l.CantConsumida->setAsCurrency(consumptionValue(l.CantNecesaria));
    // Posting runs the same stock check and cost lookup as a manual entry. Moving on afterwards
    // lets repeated calls work down the list; a line skipped above doesn't move the cursor.
    l.Post();
    l.Next();
}

void TProductionConsumption::AssignAll()
{
    CheckEditable();
    // Tells beforePost that many lines are being posted in a row; the guard resets it even if a
    // line raises.
    const QScopedValueRollback<bool> bulk(m_bulk, true);
    TdcOrdenesProduccionCon &l = *m_lines;
    walkLines([&l] {
        if (consumptionValue(l.CantNecesaria) == Currency() || consumptionValue(l.CantConsumida) != Currency())
            return;
        // Edit does more than open the row: afterEdit loads the product and dates the line today.
        l.Edit();
        l.CantConsumida->setAsCurrency(consumptionValue(l.CantNecesaria));
        l.Post();
    });
    l.First();
}

void TProductionConsumption::ClearConsumption()
{
    CheckEditable();
    TdcOrdenesProduccionCon &l = *m_lines;
    walkLines([&l] {
        // A line tied to a transfer can't be cleared; the message names it so that the user can
        // unlink it.
        if (!consumptionBlank(l.NumeroTraspaso))
            RaiseStop(QStringLiteral("No es posible continuar porque en Consumo el producto \"")
                + l.Producto->AsString() + u' ' + l.Descripcion->AsString()
                + QStringLiteral("\" esta vinculado a un traspaso. Si desea continuar debera desvincular-los"));
        l.Edit();
        // Setting zero also brings packages, amount and process quantity to zero through
        // quantityChanged, and beforePost then skips stock and cost.
        l.CantConsumida->setAsCurrency(Currency());
        l.Precio->setAsCurrency(Currency());
        // Must come after Edit, since afterEdit dates an undated row. With the date empty the line
        // counts as unassigned again, and ImportFromReader can match it.
        l.Fecha->Clear();
        l.NumeroSerie->Clear();
        l.FechaCaducidad->Clear();
        l.Comentario->Clear();
        l.Post();
    });
}

void TProductionConsumption::InsertLine()
{
    if (!m_lines->Active() || m_lines->IsEmpty())
        return;
    int number = 0;
    {
        // Keeps beforePost from checking rows that are written only to make room for the number.
        // The inner scope ends the exemption before the refresh.
        const QScopedValueRollback<bool> inserting(m_inserting, true);
        number = InsertLineNumber(m_lines->Linea, true);
    }
    // The refresh loses the place, so the new row is found again by its number.
    m_lines->Refresh();
    m_lines->DataSet()->Locate(QStringLiteral("Linea"), number);
}

void TProductionConsumption::DuplicateLine()
{
    TdcOrdenesProduccionCon &l = *m_lines;
    if (!l.Active() || l.IsEmpty())
        return;
    // The values are copied out first because the cursor leaves the row before they are written.
    // Quantities, batch and date are not among them: the copy starts without consumption.
    struct Remembered {
        QVariant Producto, Almacen, Nivel, AccesoRestringido, Imprimir, TipoProducto, MinutosParaProceso;
    } r {l.Producto->Value(), l.Almacen->Value(), l.Nivel->Value(), l.AccesoRestringido->Value(), l.Imprimir->Value(),
        l.TipoProducto->Value(), l.MinutosParaProceso->Value()};
    dataset::DataSet *ds = l.DataSet();
    const bool filtered = ds->Filtered();
    // Switching the filter off starts the rows again from the first.
    const int current = l.Linea->AsInteger();
    // With the filter off, the row after the original is the true next one, hidden or not, so the
    // new number is worked out against all the lines.
    ds->setFiltered(false);
    ds->Locate(QStringLiteral("Linea"), current);
    // Puts the filter back if anything below raises. On the normal path it is already restored
    // before the last search, and doing it again changes nothing.
    struct Refilter {
        dataset::DataSet *ds;
        bool filtered;
        ~Refilter() { ds->setFiltered(filtered); }
    } refilter {ds, filtered};
    l.Next();
    InsertLine();
    const int number = l.Linea->AsInteger();
    {
        // The new row has a product but may lack the rest, so it is posted without the checks.
        const QScopedValueRollback<bool> inserting(m_inserting, true);
        l.Edit();
        l.Producto->setValue(r.Producto);
        l.TipoProducto->setValue(r.TipoProducto);
        l.Nivel->setValue(r.Nivel);
        l.Almacen->setValue(r.Almacen);
        l.AccesoRestringido->setValue(r.AccesoRestringido);
        l.Imprimir->setValue(r.Imprimir);
        l.MinutosParaProceso->setValue(r.MinutosParaProceso);
        l.Post();
    }
    ds->setFiltered(filtered);
    ds->Locate(QStringLiteral("Linea"), number);
}

void TProductionConsumption::CheckBeforeClose()
{
    TdcOrdenesProduccionCon &l = *m_lines;
    const QDate day = m_header->Fecha->AsDate();
    bool unassigned = false;
    bool otherDay = false;
    // One pass gathers both facts, so each question is asked at most once however many lines it
    // concerns.
    walkLines([&] {
        if (l.Fecha->IsNull())
            unassigned = true;
        else if (l.Fecha->AsDate() != day)
            otherDay = true;
    });
    // Answering no here aborts the closing; answering no to the question about dates only leaves
    // the dates alone.
    if (unassigned
        && !AskYes(Ask,
            QStringLiteral("En la tabla de consumo hay líneas que no han sido asignadas. ¿Confirma el Cierre?"), 1))
        Abort();
    if (!otherDay
        || !AskYes(Ask, QStringLiteral("¿Desea que la fecha de Consumo sea igual a la fecha de la OP?"), 2,
            TfwRuleLook::Caution))
        return;
    // Lets beforePost pass the rows, so a change of date alone neither repeats the stock check nor
    // takes a new cost.
    const QScopedValueRollback<bool> aligning(m_aligning, true);
    const QVariant fecha = m_header->Fecha->Value();
    walkLines([&] {
        // Lines already on the order's day stay untouched; undated ones are not exempt and get the
        // order's date too.
        if (!l.Fecha->IsNull() && l.Fecha->AsDate() == day)
            return;
        l.Edit();
        l.Fecha->setValue(fecha);
        l.Post();
    });
}

QStringList TProductionConsumption::PreparationLockedFields()
{
    // Consumed quantity, packages, warehouse, batch and expiry date are left out of the list, so
    // they can still be entered while preparing.
    return {QStringLiteral("CantNecesaria"), QStringLiteral("Fecha"), QStringLiteral("Producto"),
        QStringLiteral("Descripcion"), QStringLiteral("UnidadMedida"), QStringLiteral("Precio"),
        QStringLiteral("Importe"), QStringLiteral("MinutosParaProceso"), QStringLiteral("Atributo1"),
        QStringLiteral("Atributo2"), QStringLiteral("Atributo3"), QStringLiteral("Atributo4"),
        QStringLiteral("NumeroTraspaso"), QStringLiteral("AccesoRestringido"), QStringLiteral("Imprimir"),
        QStringLiteral("TipoProducto")};
}

void TProductionConsumption::SetPreparationMode(bool value)
{
    setPreparation(value, PreparationLockedFields(), Windows.PreparationModeOn);
}

void TProductionConsumption::ImportFromReader(const QString &warehouse, const QList<TReaderConsumptionRow> &rows)
{
    repostHeader();
    TdcOrdenesProduccionCon &l = *m_lines;
    l.Last();
    // New numbers start 20000 after the last line and grow by 10000: after 40000 come 60000 and
    // 70000; an order without lines starts at 20000.
    int next = (l.IsEmpty() ? 0 : l.Linea->AsInteger()) + 20000;
    dataset::DataSet *ds = l.DataSet();
    for (const TReaderConsumptionRow &row : rows) {
        if (ImportStep)
            ImportStep(row.CodigoProducto);
        if (row.CodigoProducto.trimmed().isEmpty())
            continue;
        bool found = false;
        // Looks for a line still open: same product and warehouse, nothing consumed, no date. Once
        // filled it no longer matches, so a second batch of the product takes another open line or
        // a new one.
        for (l.First(); !l.Eof(); l.Next()) {
            if (l.Producto->AsString().compare(row.CodigoProducto, Qt::CaseInsensitive) == 0
                && l.Almacen->AsString().compare(warehouse, Qt::CaseInsensitive) == 0
                && consumptionValue(l.CantConsumida) == Currency() && l.Fecha->IsNull()) {
                found = true;
                break;
            }
        }
        try {
            if (found) {
                l.Edit();
            } else {
                l.Last();
                l.Append();
                // newRecord has already proposed a number from the current row; the import's own
                // counter replaces it.
                l.Linea->setAsInteger(next);
                next += 10000;
                l.Producto->setAsString(row.CodigoProducto);
                l.Almacen->setAsString(warehouse);
            }
            // A reading without batch or expiry date leaves what the line already holds.
            if (!row.Lote.trimmed().isEmpty())
                l.NumeroSerie->setAsString(row.Lote);
            if (row.FechaCaducidad.isValid())
                l.FechaCaducidad->setValue(QDateTime(row.FechaCaducidad, QTime(0, 0)));
            l.CantConsumida->setAsCurrency(row.CantidadEntrada);
            l.Post();
        } catch (const EAbort &) {
            // An abort passes on without a question, so it is caught ahead of the ordinary errors;
            // the row still has to leave edit mode first.
            ds->Cancel();
            throw;
        } catch (const MessageError &e) {
            // Drops only the failed row. It must be cancelled before the question, because going
            // on moves the cursor in the next search.
            ds->Cancel();
            const QString item = QString(row.CodigoProducto + u' ' + row.Lote + u' '
                + (row.FechaCaducidad.isValid() ? row.FechaCaducidad.toString(QStringLiteral("dd/MM/yyyy"))
                                                : QString()))
                                     .trimmed();
            // Yes goes on with the next reading; no aborts the import.
            if (!AskYes(Ask,
                    QStringLiteral("ATENCIÓN: El Producto: \"") + item
                        + QStringLiteral("\" no se ha podido importar. Motivo: ") + QStringLiteral("\r\n") + e.message()
                        + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Desea continuar con la importación?"),
                    2, TfwRuleLook::Caution))
                Abort();
        }
    }
}

void TProductionConsumption::RefreshLines()
{
    SelectLines();
}

namespace {

void consumptionWindow(const std::function<void()> &open)
{
    // A command whose window was never set does nothing, so the class also works without a screen.
    if (open)
        open();
}

} // namespace

void TProductionConsumption::ImportFromReader()
{
    consumptionWindow(Windows.ImportFromReader);
}

void TProductionConsumption::CreatePurchaseOrder()
{
    consumptionWindow(Windows.CreatePurchaseOrder);
}

void TProductionConsumption::PrintPreparationLabels()
{
    consumptionWindow(Windows.PrintPreparationLabels);
}

void TProductionConsumption::PrintStockLabels()
{
    consumptionWindow(Windows.PrintStockLabels);
}

void TProductionConsumption::ShowStocks()
{
    consumptionWindow(Windows.ShowStocks);
}

void TProductionConsumption::ShowExtract()
{
    consumptionWindow(Windows.ShowExtract);
}

void TProductionConsumption::ShowExplorer()
{
    consumptionWindow(Windows.ShowExplorer);
}

void TProductionConsumption::ShowProductCard()
{
    consumptionWindow(Windows.ShowProductCard);
}

Currency TProductionConsumption::PurchaseShortfall()
{
    TdcOrdenesProduccionCon &l = *m_lines;
    if (!l.Active() || l.IsEmpty())
        return Currency();
    // The preset quantity is only a suggestion: a failing stock query leaves
    // the purchase order window without one.
    try {
        // Need less what is consumed and what the line's warehouse holds: 100 needed, 20 consumed
        // and 30 in stock give 50. With 90 in stock the result is negative and 0 is returned.
        const Currency rest = consumptionValue(l.CantNecesaria) - consumptionValue(l.CantConsumida)
            - m_stock->GetStock(l.Producto->AsString(), l.Almacen->AsString());
        return rest > Currency() ? rest : Currency();
    } catch (const std::exception &) {
        return Currency();
    }
}

} // namespace talvo
