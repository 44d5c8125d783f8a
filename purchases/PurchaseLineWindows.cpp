/*
 * Carries the answers of module windows (product finder, variant selector, price history, new
 * product) into purchase lines, and checks a typed tax identifier. The functions work on the
 * fields and grid callbacks handed to them, not on a particular card. Line fields are written only
 * after EditPurchaseLines has put the dataset into an editing state. Filling several lines ends
 * each one with OpenAndAppend, which leaves a fresh line open at the end.
 */
#include "purchases/PurchaseLineWindows.h"

#include <QVariantList>

#include "framework/data/fwDataComponent.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/data/fwDBUtils.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "masterdata/ProductWindowKeys.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo::purchases {

namespace {

using dataset::DataSetState;

// A difference in letter case alone does not count: "ab1" over "AB1" leaves the field as it is, so
// no change of product is set off.
void setProductUnlessSame(const TPurchaseLineWindowFields &line, const QString &code)
{
    if (line.Producto->AsString().compare(code, Qt::CaseInsensitive) != 0)
        line.Producto->setAsString(code);
}

} // namespace

// Does nothing while an insert or edit is under way, so the loops below can call it for each row.
// An empty dataset has no record to edit and gets a new one instead.
void EditPurchaseLines(TfwDataComponent &lines)
{
    if (lines.State() != DataSetState::Browse)
        return;
    if (lines.IsEmpty())
        lines.OpenAndAppend();
    else
        lines.Edit();
}

void SelectPurchaseLineProducts(const TPurchaseLineWindowFields &line, const TPurchaseLineGrid &grid)
{
    const TProductFinderChoice choice = ReadProductFinderAnswer(OpenModuleWindow(QStringLiteral("TkvPR010"), {}, true));
    if (choice.Codes.isEmpty())
        return;
    EditPurchaseLines(*line.Lines);
    // A single choice replaces the product of the current line and leaves its quantity alone,
    // unlike the multiple path, which sets 1.
    if (!choice.Multiple) {
        line.Producto->setAsString(choice.Codes.first());
        if (grid.NextColumn)
            grid.NextColumn();
        return;
    }
    AddPurchaseLineProducts(line, choice.Codes, grid);
}

void AddPurchaseLineProducts(
    const TPurchaseLineWindowFields &line, const QStringList &codes, const TPurchaseLineGrid &grid)
{
    TfwHourglass hourglass;
    bool used = false;
    // The first usable code goes into the current line and each later one into the line appended
    // before it. "A", " ", "B" fill two lines with quantity 1 and leave a third open.
    for (const QString &entry : codes) {
        const QString code = entry.trimmed();
        if (code.isEmpty())
            continue;
        EditPurchaseLines(*line.Lines);
        setProductUnlessSame(line, code);
        line.Cantidad->setAsCurrency(Currency::fromInt(1));
        line.Lines->OpenAndAppend();
        used = true;
    }
    // The grid callbacks are optional and are tested before each call; the cursor stays put when
    // all codes were blank.
    if (used && grid.FirstColumn)
        grid.FirstColumn(true);
}

void ChoosePurchaseLineVariants(const TPurchaseLineWindowFields &line, const TPurchaseLineGrid &grid, const TfwAsk &ask)
{
    // Copied up front, because after the first append the current line is a new one and the loop
    // has to set this code on it.
    const QString product = line.Producto->AsString();
    if (product.trimmed().isEmpty())
        return;
    // With DimVariantes null or below 1 there are no variants to pick, so another window opens for
    // the product and its answer is not used.
    if (line.DimVariantes->IsNull() || line.DimVariantes->AsInteger() < 1) {
        OpenModuleWindow(QStringLiteral("TkvPR032"), product, true);
        return;
    }
    // The first chosen row is written into the current line and the others are appended, so they
    // stay together only when starting from a new or last line.
    if (line.Lines->State() != DataSetState::Insert && !IsLastRecord(line.Lines->DataSet())) {
        Tell(ask,
            QStringLiteral("Solo es posible seleccionar Variantes si la línea es nueva o es la última de la lista"));
        return;
    }
    EditPurchaseLines(*line.Lines);
    const QList<TVariantChoice> rows = ReadVariantSelectorAnswer(OpenModuleWindow(QStringLiteral("TkvPR002VU"),
        VariantSelectorKey(
            product, line.Atributo1->Value(), line.Atributo2->Value(), line.Atributo3->Value(), line.Cantidad->Value()),
        true));
    if (rows.isEmpty())
        return;
    TfwHourglass hourglass;
    for (const TVariantChoice &row : rows) {
        EditPurchaseLines(*line.Lines);
        setProductUnlessSame(line, product);
        line.Atributo1->setValue(row.Atributo1);
        line.Atributo2->setValue(row.Atributo2);
        line.Atributo3->setValue(row.Atributo3);
        line.Cantidad->setAsCurrency(row.Cantidad);
        line.Lines->OpenAndAppend();
    }
    if (grid.FirstColumn)
        grid.FirstColumn(true);
}

QString CreateProductForSupplierReference(const QString &referencia, int proveedor, const TfwAsk &ask)
{
    if (!AskYes(ask,
            QStringLiteral("¿No existe ningun producto de este Proveedor con la Referencia: ") + referencia
                + QStringLiteral("\r\n¿Desea crearlo?"),
            2))
        return QString();
    const QVariant made = OpenModuleWindow(
        QStringLiteral("TkvPR002"), NewProductForSupplierKey(QString(), referencia, proveedor), true);
    // A null or invalid answer becomes an empty string, the same result as answering No, so the
    // caller has one case to test.
    return made.isValid() && !made.isNull() ? made.toString().trimmed() : QString();
}

void ChoosePurchaseLinePriceFromHistory(const TPurchaseLineWindowFields &line, int proveedor)
{
    QVariant chosen;
    {
        TfwHourglass hourglass;
        chosen = OpenModuleWindow(QStringLiteral("TkvPV302H"), QVariantList {proveedor, line.Producto->Value()}, true);
    }
    // The answer must be a list of at least four values in the order price, first discount, second
    // discount, DtoCantidad. Anything else leaves the line unchanged, and values past the fourth
    // are ignored.
    if (chosen.typeId() != QMetaType::QVariantList || chosen.toList().size() < 4)
        return;
    const QVariantList row = chosen.toList();
    EditPurchaseLines(*line.Lines);
    line.PrecioCompra->setAsCurrency(CurrencyOfAnswer(row.at(0)));
    line.DtoLinea1->setAsCurrency(CurrencyOfAnswer(row.at(1)));
    line.DtoLinea2->setAsCurrency(CurrencyOfAnswer(row.at(2)));
    line.DtoCantidad->setAsCurrency(CurrencyOfAnswer(row.at(3)));
}

void SetTypedTaxId(TfwStringField *nif, int tipoNIF, const QString &pais, const QString &text, int defaultButton)
{
    const QString typed = text.trimmed();
    // Blank text clears the field without validation or a question.
    if (typed.isEmpty()) {
        nif->setAsString(QString());
        return;
    }
    // An unrecognised identifier can still be stored: if ConfirmFieldOrAbort returns, control goes
    // on to the assignment below.
    if (!ValidateTaxIdOfType(tipoNIF, pais, typed))
        ConfirmFieldOrAbort(nif, QStringLiteral("no reconocido"), defaultButton);
    nif->setAsString(NormalizeTaxId(typed));
}

} // namespace talvo::purchases
