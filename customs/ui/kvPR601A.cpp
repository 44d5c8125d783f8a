/*
 * Asks for the values of a deposit line's delivery note in a modal data sheet and hands them to
 * the invoicing run as a TDepositInvoiceOptions. Control starts in InvoiceDepositLine, whose
 * callback opens the window, lays the proposal over the sheet and reads the sheet back once the
 * user accepts. The series, product codes and prices are kept between runs, while the dates,
 * quantities and charge switches come from the proposal. All methods meet in the sheet's nodes,
 * found by name, so mfOnCreate has to build them before anything else looks one up.
 */
#include "customs/ui/kvPR601A.h"

#include <QDate>

#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "shell/core/CompanyParameterDeclarations.h"

namespace talvo::customs {

namespace {

// These names tie the methods together: a node is created, found and, for the series, codes and
// prices, stored under the same text. Changing one of the stored names leaves the value saved
// under the old one unread.
const QString kSerie = QStringLiteral("Serie");
const QString kFecha = QStringLiteral("Fecha");
const QString kFacturarGastos = QStringLiteral("FacturarGastos");
const QString kDepositoCodigo = QStringLiteral("DepositoCodigo");
const QString kDepositoCodigo2 = QStringLiteral("DepositoCodigo2");
const QString kDepositoCant = QStringLiteral("DepositoCant");
const QString kDepositoPrecio = QStringLiteral("DepositoPrecio");
const QString kFacturarAlmacenaje = QStringLiteral("FacturarAlmacenaje");
const QString kAlmacenajeCodigo = QStringLiteral("AlmacenajeCodigo");
const QString kDesde = QStringLiteral("Desde");
const QString kHasta = QStringLiteral("Hasta");
const QString kAlmacenajeCant = QStringLiteral("AlmacenajeCant");
const QString kAlmacenajeQuincenas = QStringLiteral("AlmacenajeQuincenas");
const QString kAlmacenajePrecio = QStringLiteral("AlmacenajePrecio");

// A valid date becomes midnight of that day in local time. An empty node gives a null QDateTime,
// so a date nobody entered stays distinct from a real one.
QDateTime dateOf(const TfwDataSheetNode *node)
{
    const QDate d = node->GetValue().toDate();
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

} // namespace

void TkvPR601A::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Facturar Deposito"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Série"), kSerie, ntList);
    serie->Items() = CompanySeriesItems();
    serie->SetValue(1);
    sheet->AddNode(QStringLiteral("Fecha"), kFecha, ntDate)->SetValue(QDate::currentDate());
    // The captions are narrow literals with accents, such as "Código", hence the UTF-8 decoding.
    // AddChildNode takes the type before the name, the reverse of AddNode.
    const auto child = [sheet](TfwDataSheetNode *group, const char *caption, const QString &name, TfwNodeType type) {
        return sheet->AddChildNode(group, QString::fromUtf8(caption), type, name);
    };
    const auto product = [&child](TfwDataSheetNode *group, const char *caption, const QString &name) {
        TfwDataSheetNode *node = child(group, caption, name, ntString);
        node->SetValue(QString());
        node->EditModule = QStringLiteral("TkvPR010");
        return node;
    };
    TfwDataSheetNode *gastos
        = sheet->AddNode(QStringLiteral("Gastos Deposito"), QStringLiteral("GastosDeposito"), ntGroup);
    child(gastos, "Facturar", kFacturarGastos, ntBoolean)->SetValue(false);
    product(gastos, "Código Producto", kDepositoCodigo);
    product(gastos, "Código Producto 2", kDepositoCodigo2);
    child(gastos, "Cantidad", kDepositoCant, ntFloat)->SetValue(0.0);
    // The default price is held as text and converted by Amount. LoadUserData falls back on the
    // same default, so a price never saved reads the same in both places.
    child(gastos, "Precio", kDepositoPrecio, ntCurrency)
        ->SetValue(QVariant::fromValue(TDepositInvoiceStored::Amount(TDepositInvoiceStored().DepositoPrecio)));
    TfwDataSheetNode *almacenaje
        = sheet->AddNode(QStringLiteral("Gastos Almacenaje"), QStringLiteral("GastosAlmacenaje"), ntGroup);
    child(almacenaje, "Facturar", kFacturarAlmacenaje, ntBoolean)->SetValue(false);
    product(almacenaje, "Código Producto", kAlmacenajeCodigo);
    // Both dates start without a value; until Preset or the user fills them, Values returns them
    // as null.
    child(almacenaje, "Desde", kDesde, ntDate);
    child(almacenaje, "Hasta", kHasta, ntDate);
    child(almacenaje, "Unidades", kAlmacenajeCant, ntFloat)->SetValue(0.0);
    child(almacenaje, "Quincenas", kAlmacenajeQuincenas, ntCurrency)->SetValue(QVariant::fromValue(Currency()));
    child(almacenaje, "Precio Quincena", kAlmacenajePrecio, ntCurrency)
        ->SetValue(QVariant::fromValue(TDepositInvoiceStored::Amount(TDepositInvoiceStored().AlmacenajePrecio)));
    sheet->EndUpdate();
    sheet->FullExpand();
}

// Only what stays the same from one deposit to the next is read here. A name added to these reads
// needs its counterpart in SaveUserData, under the same key and in the same form.
void TkvPR601A::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    const TDepositInvoiceStored defaults;
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kSerie)->SetValue(ReadCommonInteger(kSerie, defaults.Serie));
    for (const QString &name : {kDepositoCodigo, kDepositoCodigo2, kAlmacenajeCodigo})
        sheet->FindNode(name)->SetValue(ReadCommonString(name, QString()));
    // Prices are stored as text: Amount turns it into a Currency here and AmountText turns it back
    // on saving. The node must hold a Currency variant, because Values extracts it with
    // value<Currency>(), which yields a default Currency when the variant cannot be converted.
    sheet->FindNode(kDepositoPrecio)
        ->SetValue(QVariant::fromValue(
            TDepositInvoiceStored::Amount(ReadCommonString(kDepositoPrecio, defaults.DepositoPrecio))));
    sheet->FindNode(kAlmacenajePrecio)
        ->SetValue(QVariant::fromValue(
            TDepositInvoiceStored::Amount(ReadCommonString(kAlmacenajePrecio, defaults.AlmacenajePrecio))));
}

void TkvPR601A::SaveUserData()
{
    const TfwDataSheet *sheet = DataSheet();
    WriteCommonInteger(kSerie, sheet->FindNode(kSerie)->AsInteger());
    for (const QString &name : {kDepositoCodigo, kDepositoCodigo2, kAlmacenajeCodigo})
        WriteCommonString(name, sheet->FindNode(name)->GetValue().toString());
    for (const QString &name : {kDepositoPrecio, kAlmacenajePrecio})
        WriteCommonString(name, TDepositInvoiceStored::AmountText(sheet->FindNode(name)->GetValue().value<Currency>()));
    reports::TfwModuleOptionsForm::SaveUserData();
}

// Leaves the series, codes and prices alone, so the stored ones remain on show beside the
// proposal.
void TkvPR601A::Preset(const TDepositInvoiceOptions &options)
{
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kFecha)->SetValue(options.Fecha.date());
    sheet->FindNode(kFacturarGastos)->SetValue(options.FacturarGastos);
    // A quantity is written only with its charge: proposed with 12 units the node shows 12,
    // otherwise it keeps the 0 from mfOnCreate.
    if (options.FacturarGastos)
        sheet->FindNode(kDepositoCant)->SetValue(options.DepositoCant);
    sheet->FindNode(kFacturarAlmacenaje)->SetValue(options.FacturarAlmacenaje);
    if (options.FacturarAlmacenaje) {
        sheet->FindNode(kAlmacenajeCant)->SetValue(options.AlmacenajeCant);
        sheet->FindNode(kDesde)->SetValue(options.Desde.date());
        sheet->FindNode(kHasta)->SetValue(options.Hasta.date());
        sheet->FindNode(kAlmacenajeQuincenas)->SetValue(QVariant::fromValue(options.AlmacenajeQuincenas));
    }
}

TDepositInvoiceOptions TkvPR601A::Values() const
{
    const TfwDataSheet *sheet = DataSheet();
    const auto node = [sheet](const QString &name) { return sheet->FindNode(name); };
    TDepositInvoiceOptions o;
    o.Serie = node(kSerie)->AsInteger();
    o.Fecha = dateOf(node(kFecha));
    o.FacturarGastos = node(kFacturarGastos)->GetValue().toBool();
    // Blanks around a code are dropped: " A1 " leaves as "A1", and a code of blanks alone leaves
    // as empty.
    o.DepositoCodigo = node(kDepositoCodigo)->GetValue().toString().trimmed();
    o.DepositoCodigo2 = node(kDepositoCodigo2)->GetValue().toString().trimmed();
    o.DepositoCant = node(kDepositoCant)->GetValue().toDouble();
    o.DepositoPrecio = node(kDepositoPrecio)->GetValue().value<Currency>();
    o.FacturarAlmacenaje = node(kFacturarAlmacenaje)->GetValue().toBool();
    o.AlmacenajeCodigo = node(kAlmacenajeCodigo)->GetValue().toString().trimmed();
    o.Desde = dateOf(node(kDesde));
    o.Hasta = dateOf(node(kHasta));
    o.AlmacenajeCant = node(kAlmacenajeCant)->GetValue().toDouble();
    o.AlmacenajeQuincenas = node(kAlmacenajeQuincenas)->GetValue().value<Currency>();
    o.AlmacenajePrecio = node(kAlmacenajePrecio)->GetValue().value<Currency>();
    // These texts are the values as the sheet displays them, taken along so that the run has the
    // user's formatting without needing the window.
    o.DesdeTexto = node(kDesde)->GetDisplayText();
    o.HastaTexto = node(kHasta)->GetDisplayText();
    o.AlmacenajePrecioTexto = node(kAlmacenajePrecio)->GetDisplayText();
    o.AlmacenajeQuincenasTexto = node(kAlmacenajeQuincenas)->GetDisplayText();
    return o;
}

void TkvPR601A::Execute()
{
    // The edit in progress is committed before closing, since Values reads the nodes afterwards
    // and would otherwise miss what is still being typed.
    DataSheet()->CommitEdit();
    CloseDialogWithOk(this);
}

QString TkvPR601A::InvoiceDepositLine(TfwConnection *connection, const TfwContext &context, const TfwAsk &ask,
    const TdcDepositoAlmacenCab &cab, const TdcDepositoAlmacenLin &lin, TkvGetPrimeraEntradaPartida &firstEntry)
{
    // The namespace must be spelled out: inside this class the plain name finds the static member,
    // not the free function that does the work.
    return customs::InvoiceDepositLine(
        connection, context, ask, cab, lin, firstEntry, [](TDepositInvoiceOptions &options) {
            // The window is created by class name, so the cast also covers a module of another
            // class; without a window the callback answers as if the user had cancelled.
            auto *window = qobject_cast<TkvPR601A *>(CreateModule(QStringLiteral("TkvPR601A")));
            if (!window)
                return false;
            bool accepted = false;
            // The lambdas capture locals by reference, and accepted is read right after the call,
            // so this relies on the call returning only once the window is closed. On any result
            // but mrOk the options stay as proposed.
            ShowModuleModalOwned(
                window, [window, &options] { window->Preset(options); },
                [window, &accepted, &options](int result) {
                    accepted = result == mrOk;
                    if (accepted)
                        options = window->Values();
                });
            return accepted;
        });
}

} // namespace talvo::customs
