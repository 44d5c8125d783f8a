/*
 * Turns what a user scans, types or picks in a finder into lines of the open sales document.
 * installLineEntryRules hooks the fields of the line: typed product text goes through
 * EnterProductText and a changed barcode through its own handler, and a recognised code ends in
 * AddScannedLine or AddWeightLine. The finders open a module window, read its answer and write the
 * current line. These paths share the dataset Lin: editLine makes its current line writable, and
 * postAndAppendLine stores it and opens a fresh one for the next entry. The guard
 * AnadiendoLineaEscaneada marks writes made by this code, so that the field handlers do not take
 * them for typed input.
 */
#include "sales/kvDocumentosVentas.h"

#include <QVariantList>
#include <QVariantMap>

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessageTexts.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwModuleOpener.h"
#include "framework/util/fwPriceCalc.h"
#include "masterdata/dmAuxiliares.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/sql/SqlSession.h"
#include "sales/dmDocumentosVentas.h"
#include "sales/SalesEditorPrivate.h"
#include "shell/core/Routines.h"
#include "stock/StockQueries.h"

// The ways products get into lines besides typing a code: barcodes (with
// the reader's lead character, unit, variant and weight codes), the product
// finder, the base-tariff catalogue, the customer's consumption and price
// history, and the windows of the product menu.
namespace talvo::sales {

using dataset::DataSetState;
using namespace controller;

namespace {

// What a finder answered: a bare key is a "PK" result.
struct TFinderResult {
    bool chosen = false;
    QString kind;
    QVariant value;
};

// An invalid or null answer means nothing was chosen. A map gives its kind in upper case, so
// callers compare with upper-case names, and a map without ResultKind counts as chosen with an
// empty kind. Any other answer is wrapped: the text A100 becomes chosen, kind PK, value A100.
TFinderResult finderResult(const QVariant &answer)
{
    if (!answer.isValid() || answer.isNull())
        return {};
    if (answer.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = answer.toMap();
        return {.chosen = true,
            .kind = map.value(QStringLiteral("ResultKind")).toString().toUpper(),
            .value = map.value(QStringLiteral("Value"))};
    }
    return {.chosen = true, .kind = QStringLiteral("PK"), .value = answer};
}

QVariantMap finderKey(const QVariant &key, const QString &mode = QString())
{
    QVariantMap map {{QStringLiteral("KeyKind"), QStringLiteral("DOCUMENT")}, {QStringLiteral("Key"), key}};
    // Without a mode the entry is left out of the map altogether, rather than sent as an empty
    // text.
    if (!mode.isEmpty())
        map.insert(QStringLiteral("Mode"), mode);
    return map;
}

// The barcode layout of the document's settings.
TBarcodeReading BarcodeReadingOf(const TSalesDocumentSettings &s)
{
    return TBarcodeReading {.ReaderPrefix = s.TPVCharLectorOptico,
        .WeightPrefix = s.EANPesoDigitosPrefijo,
        .CodeLength = s.EANPesoCodigoLong,
        .WeightLength = s.EANPesoPesoLong,
        .WeightDecimalsAt = s.EANPesoPesoPosDecimales};
}

} // namespace

const QString TpcEdicionDocumentosVentas::NoBarcodeText
    = QStringLiteral("No existe ningun Producto con el Código de Barras: %s");

// The handlers capture this, so the editor must outlive the fields it hooks here.
void TpcEdicionDocumentosVentas::installLineEntryRules()
{
    TdcDocumentosVentasLin &lin = *Lin;
    // Under the scanning guard the text is stored as it comes. Otherwise it is first read as a
    // possible barcode, which may fill and post a whole line instead of just this field.
    lin.Producto->OnSetText = [this](dataset::Field &field, const QString &text) {
        if (Guarded(TSalesGuard::AnadiendoLineaEscaneada))
            field.setAsString(text);
        else
            EnterProductText(text);
    };
    // AddScannedLine and AddWeightLine write CodEAN themselves. Without the first guard that write
    // would come back here and add the same article again.
    lin.CodEAN->OnChange = [this](dataset::Field &field) {
        if (Guarded(TSalesGuard::AnadiendoLineaEscaneada) || Guarded(TSalesGuard::AplicandoProducto))
            return;
        const QString code = field.AsString().trimmed();
        if (code.isEmpty())
            return;
        // The order decides what a code means: the weight layout is tried first, then the barcode
        // lookup, and last the code as a product code.
        if (IsWeightBarcode(BarcodeReadingOf(m_env.Settings), code)) {
            AddWeightLine(code);
        } else if (TkvBuscarPorEAN *ean = BuscarPorEAN(); ean->Execute(code)) {
            AddScannedLine(ean->Producto, code, ean->UnidadMedida, ean->Atributo1, ean->Atributo2, ean->Atributo3);
        } else if (TkvExisteProducto(nullptr, m_connection, m_env.Company).Execute(code)) {
            // The typed code is itself a product code, so it serves as both product and barcode.
            // The empty unit leaves the product's unit alone.
            AddScannedLine(code, code, QString(), QString(), QString(), QString());
        } else {
            // The field keeps what it held before the refused code.
            {
                // The guard keeps this write from running the handler again on the restored value.
                // Its scope closes before the stop is raised.
                const TSalesGuardScope restoring(*this, TSalesGuard::AnadiendoLineaEscaneada);
                field.setValue(field.OldValue());
            }
            RaiseStopFmt(NoBarcodeText, QVariantList {code});
        }
    };
    CustomerConsumption = [this] { AddFromConsumption(); };
    FieldAnnexOf(lin.Producto)->OnButtonClick = [this](TfwFieldAnnex &) { FindProduct(); };
    // The barcode's button opens the product finder; the code it gives is
    // taken as a typed one.
    FieldAnnexOf(lin.CodEAN)->EditModule = QStringLiteral("TkvPR010");
    // Lot and expiry date share one chooser, because the chosen row fills both fields.
    FieldAnnexOf(lin.NumeroSerie)->OnButtonClick = [this](TfwFieldAnnex &) { ChooseLot(); };
    FieldAnnexOf(lin.FechaCaducidad)->OnButtonClick = [this](TfwFieldAnnex &) { ChooseLot(); };
    FieldAnnexOf(lin.PrecioVenta)->OnButtonClick = [this](TfwFieldAnnex &) { ChoosePriceFromHistory(); };
    FieldAnnexOf(lin.Descripcion)->OnButtonClick
        = [this](TfwFieldAnnex &) { ShowFieldTextForm(Lin->DataSet(), QStringLiteral("Descripcion"), true); };
    FieldAnnexOf(lin.Memo)->OnButtonClick = [this](TfwFieldAnnex &) { EditLineMemo(); };
}

// ---- barcodes

void TpcEdicionDocumentosVentas::EnterProductText(const QString &text)
{
    // The kind found here decides how strict the lookup is. A Reader code that is not found is a
    // stop, while an EAN code that is not found may still be a product code and falls through to
    // the plain assignment at the end.
    const TTypedCode typed = ReadTypedCode(BarcodeReadingOf(m_env.Settings), text);
    switch (typed.Kind) {
    case TTypedCodeKind::Reader: {
        // What the reader sent after its lead character, whatever it holds.
        TkvBuscarPorEAN *ean = BuscarPorEAN();
        // This relies on RaiseStopFmt not returning: the next statement reads the lookup's result
        // fields, which mean nothing after a failed search.
        if (!ean->Execute(typed.Code))
            RaiseStopFmt(NoBarcodeText, QVariantList {typed.Code});
        AddScannedLine(ean->Producto, typed.Code, ean->UnidadMedida, ean->Atributo1, ean->Atributo2, ean->Atributo3);
        return;
    }
    case TTypedCodeKind::Weight:
        AddWeightLine(typed.Code);
        return;
    case TTypedCodeKind::EAN:
        if (TkvBuscarPorEAN *ean = BuscarPorEAN(); ean->Execute(typed.Code)) {
            AddScannedLine(
                ean->Producto, typed.Code, ean->UnidadMedida, ean->Atributo1, ean->Atributo2, ean->Atributo3);
            return;
        }
        break;
    case TTypedCodeKind::Plain:
        break;
    }
    // The text goes in as it was typed, not as typed.Code, so a product code that merely looks
    // like a barcode reaches the field unchanged.
    Lin->Producto->setAsString(text);
}

// A line already being inserted or edited is left as it is, so calling this twice is harmless and
// a half-typed line gets completed rather than replaced. With no lines there is nothing to edit,
// hence the append.
void TpcEdicionDocumentosVentas::editLine()
{
    if (Lin->State() != DataSetState::Browse)
        return;
    if (Lin->IsEmpty())
        Lin->DataSet()->Append();
    else
        Lin->Edit();
}

// Leaves the dataset inserting a new line. The next editLine therefore returns at once and the
// next product lands on that line, not on the one just posted.
void TpcEdicionDocumentosVentas::postAndAppendLine()
{
    Lin->Post();
    Lin->DataSet()->Append();
}

void TpcEdicionDocumentosVentas::AddScannedLine(const QString &product, const QString &code, const QString &unit,
    const QString &attribute1, const QString &attribute2, const QString &attribute3)
{
    // Held until the end of the method, so it covers the field writes, the post and the append.
    const TSalesGuardScope scanning(*this, TSalesGuard::AnadiendoLineaEscaneada);
    editLine();
    // The product goes in before the unit, so that a unit named by the barcode is the one that
    // stays on the line.
    Lin->Producto->setAsString(product);
    Lin->CodEAN->setAsString(code);
    // A product's own barcode names no unit: the product's stays.
    if (!unit.isEmpty())
        Lin->UnidadMedida->setAsString(unit);
    // Variants are written even when empty, which clears values left on a line that was already
    // being edited.
    Lin->Atributo1->setAsString(attribute1);
    Lin->Atributo2->setAsString(attribute2);
    Lin->Atributo3->setAsString(attribute3);
    // Only a zero quantity becomes 1. If the user typed 3 before scanning, the line is posted with
    // 3.
    if (ValueOf(Lin->Cantidad) == Currency())
        Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
    postAndAppendLine();
    if (Card)
        Card->SelectFirstLineColumn(false);
}

void TpcEdicionDocumentosVentas::AddWeightLine(const QString &code)
{
    const TSalesGuardScope scanning(*this, TSalesGuard::AnadiendoLineaEscaneada);
    const TTypedCode weight = ReadWeightBarcode(BarcodeReadingOf(m_env.Settings), code);
    // Checked before editLine, so a code whose weight cannot be read leaves the current line
    // untouched. The message shows the whole code.
    if (!weight.WeightRead)
        RaiseStopFmt(NoBarcodeText, QVariantList {code});
    const QString &product = weight.Product;
    const Currency quantity = weight.Weight;
    editLine();
    Lin->Producto->setAsString(product);
    Lin->CodEAN->setAsString(code);
    // The weight is the quantity of one piece, whatever the product's unit:
    // the quantity rules run for the weight, and the units stay at 1.
    Lin->Cantidad->setAsCurrency(quantity);
    {
        const TSalesGuardScope onePiece(*this, TSalesGuard::CambiandoUnidades);
        Lin->Unidades->setAsCurrency(Currency::fromInt(1));
    }
    postAndAppendLine();
    if (Card)
        Card->SelectFirstLineColumn(false);
}

// ---- finders and catalogues

void TpcEdicionDocumentosVentas::AddProductsFromList(const QString &text)
{
    // Takes codes separated by bars and skips blank pieces: "A1| |B2|" adds two lines, A1 and B2.
    // The first goes on the current line and the second on the line appended after posting the
    // first.
    TfwHourglass hourglass;
    bool added = false;
    for (const QString &piece : text.split(u'|')) {
        const QString product = piece.trimmed();
        if (product.isEmpty())
            continue;
        editLine();
        // The open line may already hold this product, perhaps in other letter case. It is then
        // not assigned again, which would set off the product's field rules a second time.
        if (Lin->Producto->AsString().compare(product, Qt::CaseInsensitive) != 0)
            Lin->Producto->setAsString(product);
        // Unlike AddScannedLine, this replaces whatever quantity the line had with 1.
        Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
        postAndAppendLine();
        added = true;
    }
    // A list of blanks only posts nothing, and the column selection stays where it was.
    if (added && Card)
        Card->SelectFirstLineColumn(true);
}

void TpcEdicionDocumentosVentas::FindProduct()
{
    // The finder opens on the product the line holds now. The result kind then picks the branch:
    // TARBASE fills a line without a product, MS adds several lines, and any other kind is taken
    // as one product code.
    const TFinderResult result
        = finderResult(OpenModuleWindow(QStringLiteral("TkvPR010"), finderKey(Lin->Producto->Value()), true));
    if (!result.chosen)
        return;
    // Runs before the branches, also for a list. The editLine inside AddProductsFromList then
    // finds the line already writable and fills this same one.
    editLine();
    if (result.kind == QLatin1String("TARBASE")) {
        // A catalogue row: reference, description, price, VAT type, tariff
        // and its two discounts.
        const QVariantList row = result.value.toList();
        // A catalogue article is identified by its reference, kept in LibreTexto1, so the product
        // the line held before has to go.
        Lin->Producto->Clear();
        Lin->LibreTexto1->setValue(row.value(0));
        Lin->Descripcion->setValue(row.value(1));
        Lin->PrecioVenta->setAsCurrency(currencyOfVariant(row.value(2)));
        Lin->TipoIVA->setValue(row.value(3));
        Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
        // The cost starts from the tariff in position 4 with the discounts in 5 and 6, not from
        // the sale price in position 2.
        Lin->PrecioCosteManualDL->setAsCurrency(ApplyDiscountChain(
            {currencyOfVariant(row.value(5)), currencyOfVariant(row.value(6))}, currencyOfVariant(row.value(4))));
    } else if (result.kind == QLatin1String("MS")) {
        AddProductsFromList(result.value.toString());
        return;
    } else {
        Lin->Producto->setAsString(result.value.toString());
    }
    if (Card)
        Card->SelectNextLineColumn();
}

void TpcEdicionDocumentosVentas::ChooseFromBaseTariff()
{
    const TFinderResult result = finderResult(
        OpenModuleWindow(QStringLiteral("TkvPR410"), finderKey(QVariant(), QStringLiteral("PRESUP")), true));
    // Only a catalogue row is accepted. A bare key or a list is ignored, since neither carries the
    // columns read below.
    if (!result.chosen || result.kind != QLatin1String("TARBASE"))
        return;
    // The finder's article: reference, description, price, VAT type (the
    // first of the article's percentage), tariff, its two discounts, brand.
    const QVariantList row = result.value.toList();
    // In contrast to the catalogue branch of FindProduct, the line keeps its Producto here, and
    // column 7 is also stored, in LibreClave1.
    editLine();
    Lin->Descripcion->setValue(row.value(1));
    Lin->PrecioVenta->setAsCurrency(currencyOfVariant(row.value(2)));
    Lin->TipoIVA->setAsString(row.value(3).toString());
    Lin->LibreTexto1->setValue(row.value(0));
    Lin->Cantidad->setAsCurrency(Currency::fromInt(1));
    Lin->PrecioCosteManualDL->setAsCurrency(ApplyDiscountChain(
        {currencyOfVariant(row.value(5)), currencyOfVariant(row.value(6))}, currencyOfVariant(row.value(4))));
    Lin->LibreClave1->setValue(row.value(7));
}

void TpcEdicionDocumentosVentas::ChoosePriceFromHistory()
{
    // The history is asked for one customer, product and date, so without a product there is
    // nothing to ask.
    if (blankText(Lin->Producto))
        return;
    TfwHourglass hourglass;
    const QVariant chosen = OpenModuleWindow(QStringLiteral("TkvVE302K"),
        QVariantList {Cab->VenCliente->Value(), Lin->Producto->Value(), Cab->Fecha->Value()}, true);
    // Only a map counts as a chosen row. Closing the window without one leaves the line as it was,
    // because editLine comes later.
    if (chosen.typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap row = chosen.toMap();
    editLine();
    const QString unit = row.value(QStringLiteral("UnidadMedida")).toString();
    if (!unit.trimmed().isEmpty())
        Lin->UnidadMedida->setAsString(unit);
    // Unit first, then price, then discounts: each later write stands over anything that the
    // earlier ones set off on the line.
    Lin->SetPrecioVenta(*Cab, currencyOfVariant(row.value(QStringLiteral("PrecioVenta"))));
    // The field's own name is the key into the row, so the history window must answer with exactly
    // these field names. A new discount field needs a matching entry there.
    for (TfwBCDField *field : {Lin->DtoLinea1, Lin->DtoLinea2, Lin->DtoLinea3, Lin->DtoCantidad, Lin->DtoCliente})
        field->setAsCurrency(currencyOfVariant(row.value(field->FieldName())));
}

void TpcEdicionDocumentosVentas::AddFromConsumption()
{
    // The document's products in line order: the stored lines, with the
    // line being typed as it stands (nothing is posted before the choice).
    const bool typing = Lin->IsEditing();
    const int typedLine = Lin->Linea->AsInteger();
    QSqlQuery stored = m_connection->ADOConnection().exec(
        QStringLiteral("SELECT Linea, Producto FROM DocumentosVentasLin WHERE Empresa = :Empresa AND TipoDoc ="
                       " :TipoDoc AND Numero = :Numero ORDER BY Linea"),
        {{QStringLiteral("Empresa"), m_env.Company}, {QStringLiteral("TipoDoc"), Cab->TipoDoc->Value()},
            {QStringLiteral("Numero"), Cab->Numero->Value()}});
    QString products;
    bool typedListed = false;
    while (stored.next()) {
        const int linea = stored.value(0).toInt();
        if (typing && !typedListed && linea >= typedLine) {
            products += Lin->Producto->AsString() + u'|';
            typedListed = true;
            if (linea == typedLine)
                continue;
        }
        products += stored.value(1).toString() + u'|';
    }
    // The typed line lies after the last stored one, or nothing is stored yet, so the loop never
    // reached its place.
    if (typing && !typedListed)
        products += Lin->Producto->AsString() + u'|';
    const QVariantMap key {
        {QStringLiteral("Filter"), QVariantMap {{QStringLiteral("Clientes.Codigo"), Cab->VenCliente->Value()}}},
        {QStringLiteral("Key"), products}};
    const TFinderResult result = finderResult(OpenModuleWindow(QStringLiteral("TkvVE508"), key, true));
    // Leaving the window without a choice returns before any post, so the line being typed stays
    // open as it was.
    if (!result.chosen)
        return;
    if (Lin->State() != DataSetState::Browse)
        Lin->Post();
    // The choice goes on a new line at the end, wherever the cursor stood, and so does not
    // overwrite an existing line. For a list, AddProductsFromList starts on this appended line.
    Lin->DataSet()->Last();
    Lin->DataSet()->Append();
    if (result.kind == QLatin1String("MS")) {
        AddProductsFromList(result.value.toString());
        return;
    }
    Lin->Producto->setAsString(result.value.toString());
    if (Card)
        Card->SelectNextLineColumn();
}

void TpcEdicionDocumentosVentas::ChooseLot()
{
    TfwHourglass hourglass;
    const QVariant chosen = OpenModuleWindow(
        QStringLiteral("TkvPR002F"), QVariantList {Lin->Producto->Value(), Lin->Almacen->Value()}, true);
    // A bare answer is treated below as a row holding only the lot. Its missing second value gives
    // an invalid date, which clears the expiry.
    if (!chosen.isValid() || chosen.isNull())
        return;
    // The lot, then its expiry date.
    const QVariantList row = chosen.typeId() == QMetaType::QVariantList ? chosen.toList() : QVariantList {chosen};
    editLine();
    Lin->NumeroSerie->setValue(row.value(0));
    const QDateTime expiry = row.value(1).toDateTime();
    // 30 December 1899 is day zero of OLE dates, the form an empty date takes there. That day or
    // an earlier one clears the field instead of being stored.
    if (expiry.isValid() && expiry.date() > QDate(1899, 12, 30))
        Lin->FechaCaducidad->setValue(expiry);
    else
        Lin->FechaCaducidad->Clear();
}

void TpcEdicionDocumentosVentas::EditLineMemo()
{
    // The window receives only the key of the line, so text still being typed has to be posted
    // before it opens.
    if (Lin->IsEditing())
        Lin->Post();
    OpenModuleWindow(QStringLiteral("TkvVE202M"),
        QVariantList {Lin->TipoDoc->Value(), Lin->Numero->Value(), Lin->Linea->Value()}, true);
}

QList<TSalesMenuItem> TpcEdicionDocumentosVentas::MenuProducto()
{
    // Builds an action that asks for its key when it is clicked, so it uses the line current at
    // that moment. The class name is held as a bare pointer, which is sound only for string
    // literals.
    const auto open = [](const char *className, auto key, bool modal) {
        return [className, key, modal] { OpenModuleWindow(QString::fromLatin1(className), key(), modal); };
    };
    const auto product = [this] { return Lin->Producto->Value(); };
    const TSalesMenuItem separator {.Caption = QStringLiteral("-"), .Action = {}};
    return {
        {.Caption = QStringLiteral("Ficha"),
            .Default = true,
            .Action =
                [this] {
                    // With no product the window opens on an empty value rather than on a blank
                    // code.
                    OpenModuleWindow(
                        QStringLiteral("TkvPR002"), blankText(Lin->Producto) ? QVariant() : Lin->Producto->Value());
                }},
        {.Caption = QStringLiteral("Explorar"),
            .Action =
                [this] {
                    TfwHourglass hourglass;
                    OpenModuleWindow(QStringLiteral("TkvPR011"),
                        QVariantList {Lin->Producto->Value(), Lin->Almacen->Value(), Lin->NumeroSerie->Value()});
                }},
        separator,
        {.Caption = QStringLiteral("Extracto"),
            .Shortcut = QStringLiteral("F3"),
            .Action = open(
                "TkvPR030",
                [this] {
                    return QVariant(QVariantList {Lin->Producto->Value(), Lin->Almacen->Value(),
                        Lin->NumeroSerie->Value(), Lin->FechaCaducidad->Value()});
                },
                true)},
        separator,
        separator,
        {.Caption = QStringLiteral("Stocks"), .Action = open("TkvPR032", product, true)},
        separator,
        {.Caption = QStringLiteral("Precios"),
            .Enabled = !blankText(Lin->Producto),
            .Action = [this] { ChoosePriceFromHistory(); }},
        {.Caption = QStringLiteral("Tarbase"),
            .Shortcut = QStringLiteral("Ctrl+T"),
            .Action = [this] { ChooseFromBaseTariff(); }},
        separator,
        {.Caption = QStringLiteral("Consumo"), .Action = open("TkvPR002C", product, false)},
        {.Caption = QStringLiteral("Histórico"), .Action = open("TkvPR002H", product, false)},
        separator,
        {.Caption = QStringLiteral("Componentes Conjunto"), .Action = [this] { EditKitComponents(); }},
    };
}

QList<TSalesMenuItem> TpcEdicionDocumentosVentas::QuantityMenu()
{
    return {{.Caption = QStringLiteral("Stocks"), .Default = true, .Action = [this] {
                 OpenModuleWindow(QStringLiteral("TkvPR032"), Lin->Producto->Value(), true);
             }}};
}

QList<TSalesMenuItem> TpcEdicionDocumentosVentas::PrecioVentaMenu()
{
    // Enabled is worked out when the menu is built, not on the click, so the menu must be
    // requested again after the product changes. ChoosePriceFromHistory repeats the check for
    // itself.
    return {
        {.Caption = QStringLiteral("Precios"), .Default = true, .Enabled = !blankText(Lin->Producto), .Action = [this] {
             ChoosePriceFromHistory();
         }}};
}

} // namespace talvo::sales
