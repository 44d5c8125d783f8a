/*
 * Hooks the line data set's events and decides whether a line may be posted, deleted, inserted or
 * moved. Posting runs linePostingChecks, which either returns a refusal in its notes, raises on a
 * field, or aborts when a question is declined. An inserted line that passes leaves a product code
 * and quantities in ProductoAsociado, CantidadAsociada and CantAEnviarAsociada, and the next
 * AfterInsert event offers them. Moves renumber two lines inside one transaction while holding the
 * AplicandoALineas guard, which makes the posting checks skip their price, stock and credit part.
 */
#include "sales/SalesEditor.h"

#include "sales/SalesDocumentComponents.h"

#include <QVariantList>

#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwTransaction.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/forms/data/fwDBUtils.h"
#include "masterdata/dmProductos.h"
#include "masterdata/dmVariantes.h"
#include "platform/core/FormatFloat.h"
#include "platform/dataset/core/DataSet.h"
#include "sales/SalesTexts.h"
#include "sales/SalesViews.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"

// The life cycle of a line: its defaults and number, the checks made when it
// is posted, the offer of an associated or alternative product, the lines
// linked to production orders or carrying kit components, and the commands
// that insert a line between two others or move one up or down.
namespace talvo::sales {

using dataset::DataSetEvent;
using dataset::DataSetState;
using namespace controller;

namespace {

// Regimes whose lines carry no VAT type.
bool regimeWithoutVAT(const dataset::Field *regime)
{
    // A null regime counts as 0, which is not in the list, so its lines do need a VAT type.
    const int value = regime->IsNull() ? 0 : regime->AsInteger();
    return value == 2 || value == 4 || value == 5 || value == 6;
}

const QString &marginText()
{
    static const QString text = QStringLiteral("El Margen de Venta es inferior al Permitido");
    return text;
}

// The limits of a sale quantity, with the number as the program shows amounts.
QString limitText(const QString &format, const QString &fieldName, Currency limit)
{
    // FormatText fills only the field name; the %n mark has to survive that call so that the limit
    // can replace it afterwards, formatted with two decimals.
    QString text = FormatText(format, QVariantList {fieldName});
    return text.replace(QStringLiteral("%n"), FormatCurr(QStringLiteral("#,##0.00"), limit));
}

} // namespace

void TpcSalesEditor::installLineEvents()
{
    dataset::DataSet *ds = Lin->DataSet();
    // The document then re-posts the header (a new one is stored and
    // numbered; a history header refuses) and numbers the new line.
    ds->setEvent(DataSetEvent::BeforeInsert, [](dataset::DataSet &lines) {
        ClearSortAndGoLast(&lines);
        lines.Last();
    });
    ds->setEvent(DataSetEvent::AfterInsert, [this](dataset::DataSet &) {
        forgetProduct();
        // Must be empty before the offer below: the offer sets Producto, and the product rules
        // compare the code with ProductoAnterior to decide whether the product's data has to be
        // copied into the line.
        ProductoAnterior.clear();
        offerAssociatedProduct();
    });
    ds->setEvent(DataSetEvent::AfterEdit, [this](dataset::DataSet &) {
        forgetProduct();
        if (!blankText(Lin->Producto))
            LoadProduct(Lin->Producto->AsString(), Lin->Almacen->AsString());
        // Remembering the stored code lets the product rules tell a real change of product from
        // the same code entered again, which keeps the line's own unit and texts.
        ProductoAnterior = Lin->Producto->AsString();
        afterLineEdit();
    });
    ds->setEvent(DataSetEvent::AfterPost, [this](dataset::DataSet &) {
        UpdateTotals();
        afterLinePost();
    });
    ds->setEvent(DataSetEvent::AfterDelete, [this](dataset::DataSet &) { UpdateTotals(); });
}

// Wraps whatever BeforeDelete handler is already installed, so it has to run after the document
// has set its own and only once per data set; a second call would ask about the components twice.
// The earlier handler runs first, and the question comes last.
void TpcSalesEditor::installLineDeleteChecks()
{
    dataset::DataSet *ds = Lin->DataSet();
    const dataset::DataSet::EventHandler document = ds->event(DataSetEvent::BeforeDelete);
    ds->setEvent(DataSetEvent::BeforeDelete, [this, document](dataset::DataSet &lines) {
        if (document)
            document(lines);
        CheckProductionOrderLink(true);
        if (LineHasComponents()
            && !AskYes(m_ask, QStringLiteral("Esta Línea tiene Componentes. ¿Confirma el borrado?"), 2))
            Abort();
    });
}

// Fills a new line from the header and the settings. The line must already have its number,
// because LineaNueva is taken from it. The hook newLineDefaults runs after the shared values and
// can therefore replace them, and the customer discount is copied at the end.
void TpcSalesEditor::newLineDefaultsShared()
{
    const TSalesDocumentSettings &s = m_env.Settings;
    LineaNueva = Lin->Linea->AsInteger();
    if (!regimeWithoutVAT(Cab->RegimenIVA))
        Lin->TipoIVA->setAsString(s.TipoIVA);
    Lin->Almacen->setValue(Cab->Almacen->Value());
    Lin->GrupoContable->setAsString(s.GrupoContableProd);
    newLineDefaults();
    CopyCustomerDiscount();
}

// Two kinds of failure leave this method: a refusal is returned in the notes, while a missing
// field raises and a declined question aborts. The order matters, since the cost is loaded before
// the margin is judged and the credit is checked only once the quantities have passed.
TfwRuleNotes TpcSalesEditor::linePostingChecks()
{
    TfwRuleNotes notes;
    TdcSalesLine &lin = *Lin;
    const TSalesDocumentSettings &s = m_env.Settings;
    // Read once at the start, as it decides both the credit amount and whether a product is
    // offered for the next line.
    const bool inserting = lin.State() == DataSetState::Insert;
    // A line with neither quantity nor price, such as a line of text, must not carry the
    // customer's discount.
    if (ValueOf(lin.DtoCliente) != Currency() && ValueOf(lin.Cantidad) == Currency()
        && ValueOf(lin.PrecioVenta) == Currency())
        lin.DtoCliente->setAsCurrency(Currency());

    const bool withProduct = !blankText(lin.Producto);
    // The product read for the sale limits, which the associated product
    // below needs again.
    bool productRead = false;
    if (!Guarded(TSalesGuard::AplicandoALineas)) {
        if (withProduct)
            LoadLineCost();
        const bool priced = ValueOf(lin.PrecioVenta) != Currency();
        if (s.AvisaMargenMinimo && priced) {
            if (!s.PermiteVentaACosteZero) {
                // A line with a product is judged by its loaded cost, a line without one by the
                // cost typed by hand. With PermiteVentaACosteZero set, neither is required.
                TfwBCDField *cost = withProduct ? lin.PrecioCosteDL : lin.PrecioCosteManualDL;
                if (ValueOf(cost) <= Currency())
                    RaiseFieldError(cost, QStringLiteral("No puede ser 0"), lin.Linea);
            }
            // With a minimum of 15, a margin of 12 is refused outright, or put as a question when
            // PermiteMargenMinimo allows it; a margin of exactly 15 passes.
            if (ValueOf(lin.Margen) < s.MargenMinimo) {
                if (!s.PermiteMargenMinimo) {
                    notes.Refuse(marginText());
                    return notes;
                }
                askOrAbort(
                    marginText() + QStringLiteral("\r\n¿Confirma?"), {QStringLiteral("No"), QStringLiteral("Sí")});
            }
        }
        if (priced && !regimeWithoutVAT(Cab->RegimenIVA) && blankText(lin.TipoIVA))
            RaiseFieldError(lin.TipoIVA, QStringLiteral("No puede quedarse sin rellenar."), lin.Producto);
        if (priced && ValueOf(lin.Cantidad) == Currency())
            askOrAbort(lin.Cantidad->DisplayName() + QStringLiteral(": es 0"), SalesFieldQuestionOptions());
        if (priced && blankText(lin.GrupoContable))
            RaiseFieldError(lin.GrupoContable, QStringLiteral("No puede quedarse sin rellenar."), lin.Producto);
        if (lin.LineKind() == 0 && blankText(lin.Almacen))
            RaiseFieldError(lin.Almacen, QStringLiteral("No puede quedarse sin rellenar."), lin.Producto);
        const QString product = lin.Producto->AsString();
        if (withProduct && !lin.DimVariantes->IsNull() && lin.DimVariantes->AsInteger() > 0) {
            const QString a1 = lin.Atributo1->AsString(), a2 = lin.Atributo2->AsString(),
                          a3 = lin.Atributo3->AsString();
            // The attributes are joined only to see whether at least one is filled. The lookup
            // below still receives them separately, so a partly filled combination is caught
            // there.
            const QString joined = QString(a1 + a2 + a3).trimmed();
            if (joined.isEmpty())
                RaiseFieldError(lin.Producto,
                    FormatText(QStringLiteral("%s es un producto con variantes. Debe rellenar algún atributo o haga "
                                              "clic en el botón del campo cantidad "),
                        QVariantList {product}),
                    lin.Linea);
            if (!ExisteVariante()->Exists(product, a1, a2, a3, lin.DimVariantes->AsInteger()))
                RaiseFieldError(lin.Producto,
                    FormatText(QStringLiteral("%s no existe con la variante: %s. Asegurese que ha rellenado todos los "
                                              "atributos de este producto"),
                        QVariantList {product, QString(a1 + u' ' + a2 + u' ' + a3).trimmed()}));
        }
        TfwBCDField *limited = saleLimitQuantity();
        // The product is read only when the limited quantity is above zero, so returns and lines
        // without a quantity are not held to the sale limits. The order of the conditions also
        // keeps productRead false when no read took place.
        productRead
            = withProduct && ValueOf(limited) > Currency() && selectQuietly(*Productos(), m_env.Company, product);
        if (productRead) {
            const Currency toSend = ValueOf(limited);
            const Currency minimum = ValueOf(Productos()->CantVentaMin);
            const Currency maximum = ValueOf(Productos()->CantVentaMax);
            if (minimum > toSend) {
                notes.Refuse(limitText(QStringLiteral("El valor mínimo permitido para el campo \"%s\" es %n"),
                    limited->FieldName(), minimum));
                return notes;
            }
            // A maximum of 0 means no maximum. With a minimum of 10 and a maximum of 50, a
            // quantity of 6 is refused above, 60 is refused here, and both 10 and 50 pass.
            if (maximum > Currency() && maximum < toSend) {
                notes.Refuse(limitText(QStringLiteral("El valor máximo permitido para el campo \"%s\" es %n"),
                    limited->FieldName(), maximum));
                return notes;
            }
        }
        CheckCredit(lineCreditAmount(inserting));
        afterLinePostingChecks(inserting);
    }

    if (inserting) {
        ProductoAsociado.clear();
        // Read again unless the checks above left this very product there.
        const QString code = lin.Producto->AsString();
        // The checks in between may have moved or closed the shared product component, so its code
        // is compared again before its data is reused.
        const bool held = productRead && Productos()->Active() && !Productos()->IsEmpty()
            && Productos()->Codigo->AsString() == code;
        if (withProduct && (held || selectQuietly(*Productos(), m_env.Company, code)))
            ProductoAsociado = Productos()->EnlazarCon->AsString().trimmed();
        // Kept because by the time the offer is made the cursor stands on the next new line and
        // these values can no longer be read from this one.
        CantidadAsociada = ValueOf(lin.Cantidad);
        CantAEnviarAsociada = m_toDeliver ? ValueOf(m_toDeliver.Cantidad) : Currency();
        // Runs after the associated product has been stored and replaces it when an alternative
        // applies, so a single product is offered.
        if (withProduct)
            offerAlternativeProduct();
    } else {
        ProductoAsociado.clear();
    }
    return notes;
}

void TpcSalesEditor::askOrAbort(const QString &text, const QStringList &options)
{
    TfwRuleNotes question;
    question.Ask(text, options);
    if (!m_document->Resolve(question))
        Abort();
}

const QStringList &SalesFieldQuestionOptions()
{
    static const QStringList options {QStringLiteral("Cancelar"), QStringLiteral("Aceptar")};
    return options;
}

// Puts only the questions to the user and passes over the other notes. The option list itself
// tells which dialog to show: a note carrying SalesFieldQuestionOptions gets the OK/Cancel look,
// another one the caution look. The options are cleared on a copy, leaving the caller's notes as
// they were. The first answer of 0 stops the round and returns false.
bool AskSalesDocumentNotes(const TfwRuleNotes &notes, const TfwAsk &ask)
{
    for (const TfwRuleNote &note : notes.Notes()) {
        if (note.Kind != TfwRuleKind::Question)
            continue;
        TfwRuleNote put = note;
        put.Options.clear();
        if (note.Options == SalesFieldQuestionOptions())
            put.Default(1).Shown(TfwRuleLook::OkCancel);
        else
            put.Default(2).Shown(TfwRuleLook::Caution);
        if (AskNote(ask, put) == 0)
            return false;
    }
    return true;
}

Currency TpcSalesEditor::lineCreditAmount(bool inserting) const
{
    // The line's increase of the document's amount.
    const Currency amount = ValueOf(Lin->ImporteConIVA);
    // An edited line counts only for its difference: going from 100 to 130 asks for 30 more
    // credit, going down to 80 gives -20. A new line counts in full, and a null old value is taken
    // as 0.
    const QVariant stored = Lin->ImporteConIVA->OldValue();
    const Currency before = inserting ? Currency() : currencyOfVariant(stored);
    return amount - before;
}

void TpcSalesEditor::offerAlternativeProduct()
{
    if (!m_env.Settings.VentasOfrecerProductoAlternativo)
        return;
    TdcProductos *product = Productos();
    if (!selectQuietly(*product, m_env.Company, Lin->Producto->AsString()) || blankText(product->ProdAlternativo))
        return;
    const int customer = Cab->VenCliente->IsNull() ? 0 : Cab->VenCliente->AsInteger();
    const QDateTime lastSale = FechaUltimaVenta()->Execute(m_env.Company, product->Codigo->AsString(), customer);
    const bool newer = !product->LibreFecha2->IsNull() && product->LibreFecha2->AsDateTime() > lastSale;
    // The alternative is offered when the customer has no earlier sale of the product, or when
    // LibreFecha2 is later than the last sale. A null LibreFecha2 therefore offers it only to a
    // customer without sales.
    if (!lastSale.isValid() || newer)
        ProductoAsociado = product->ProdAlternativo->AsString().trimmed();
}

void TpcSalesEditor::offerAssociatedProduct()
{
    if (ProductoAsociado.isEmpty())
        return;
    // Answer 0 adds the product with the quantities of the line before, answer 1 adds a single
    // unit.
    const int answer = AskAddAssociatedProduct(ProductoAsociado);
    if (answer != 0 && answer != 1)
        return; // still pending: offered again on the next new line
    const QString product = ProductoAsociado;
    const bool sameUnits = answer == 0;
    Lin->Producto->setAsString(product);
    Lin->Cantidad->setAsCurrency(sameUnits ? CantidadAsociada : Currency::fromInt(1));
    if (m_toDeliver)
        m_toDeliver.Cantidad->setAsCurrency(sameUnits ? CantAEnviarAsociada : Currency::fromInt(1));
    // Cleared before posting, because the post may store the added product's own link. The Append
    // below then raises AfterInsert again, so a chain of linked products is offered one after
    // another.
    ProductoAsociado.clear();
    Lin->Post();
    Lin->DataSet()->Append();
}

// ---- numbering and moves

void TpcSalesEditor::InsertLineHere()
{
    if (!Lin->Active() || Lin->IsEmpty())
        return;
    // A negative number means that no line was inserted, and the view is then left alone.
    const int number = InsertLineNumber(Lin->Linea, true);
    if (number < 0)
        return;
    Refresh();
    locateLineFrom(number);
}

void TpcSalesEditor::locateLineFrom(int linea)
{
    dataset::DataSet *ds = Lin->DataSet();
    // Stops at the first number that is not lower than the one asked for, which relies on the
    // lines being in ascending order. When none qualifies, the cursor stays at the end.
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (Lin->Linea->AsInteger() >= linea)
            return;
    }
}

void TpcSalesEditor::MoveLineUp()
{
    moveLine(true);
}

void TpcSalesEditor::MoveLineDown()
{
    moveLine(false);
}

void TpcSalesEditor::moveLine(bool up)
{
    if (Cab->Estado->AsInteger() != 0)
        return;
    // Pending edits are saved before the line number is read and the lines are reopened, or they
    // would be lost.
    if (Card)
        Card->SavePendingEdits();
    int show = Lin->Linea->AsInteger();
    dataset::DataSet *ds = Lin->DataSet();
    // Shared by the success, early return and failure paths. A half-made edit is cancelled before
    // the lines are reopened, and the controls are enabled last. Since show is captured by
    // reference, the cursor lands on the number it holds at that moment.
    const auto showAgain = [this, ds, &show] {
        SetGuard(TSalesGuard::AplicandoALineas, false);
        if (ds->State() != DataSetState::Browse)
            ds->Cancel();
        ReopenLines();
        ds->Locate(QStringLiteral("Linea"), show);
        ds->EnableControls();
    };
    SetGuard(TSalesGuard::AplicandoALineas, true);
    ds->DisableControls();
    try {
        ReopenLines();
        // The neighbour must be the one in the document's own order, not in an order chosen on
        // screen.
        ds->setSort(QString());
        if (!ds->Locate(QStringLiteral("Linea"), show)) {
            showAgain();
            return;
        }
        const int recNo = ds->RecNo();
        const bool atEnd = up ? recNo <= 1 : recNo >= ds->RecordCount();
        if (atEnd) {
            showAgain();
            return;
        }
        TfwTransaction transaction(*m_connection);
        ds->Edit();
        Lin->Linea->setAsInteger(-show);
        ds->Post();
        if (up)
            ds->Prior();
        else
            ds->Next();
        const int neighbour = Lin->Linea->AsInteger();
        ds->Edit();
        Lin->Linea->setAsInteger(show);
        ds->Post();
        if (!ds->Locate(QStringLiteral("Linea"), -show))
            RaiseStop(QStringLiteral("Error"));
        ds->Edit();
        Lin->Linea->setAsInteger(neighbour);
        ds->Post();
        transaction.Commit();
        // Set only after the commit, so the cursor follows the moved line on success and returns
        // to the old number on failure.
        show = neighbour;
    } catch (...) {
        showAgain();
        throw;
    }
    showAgain();
}

} // namespace talvo::sales
