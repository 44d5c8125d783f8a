/*
 * Runs the dialogs that turn a purchase delivery note into a sales note, a transfer or an entry in
 * another company. For the first two, PrepareFor reads the note, asks about an existing link and
 * presets the sheet, and OpenFor then shows the dialog. Execute takes its arguments from the
 * sheet, converts under an hourglass, shows the outcome and closes with mrOk. Restored and
 * remembered choices pass through LoadUserData and WriteString.
 */
#include "purchases/ui/PurchaseNoteConversionWindows.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "conversions/PurchaseNoteConversions.h"
#include "purchases/PurchaseTexts.h"
#include "purchases/dmAlbaranesCompras.h"
#include "purchases/kvAlbaranesCompras.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::purchases {

namespace {

// Looks a node up by its field name, the second argument of AddNode, not by its caption. The name
// must be one that mfOnCreate added, since callers use the result directly.
TfwDataSheetNode *conversionNode(TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name));
}

// A date-time value loses its time of day; a value that cannot be read as a date gives an invalid
// QDate.
QDate conversionDate(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

void addSeriesNode(TfwDataSheet *sheet)
{
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Serie"), QStringLiteral("Serie"), ntList);
    serie->Items() << SeriesItems();
    // A starting value only: PrepareFor replaces it with the note's own series.
    serie->SetValue(0);
}

void addDateNode(TfwDataSheet *sheet)
{
    sheet->AddNode(QStringLiteral("Fecha"), QStringLiteral("Fecha"), ntDate)->SetValue(QDate::currentDate());
}

// The values PrepareFor needs from a note, held as plain copies because the component they are
// read from lasts no longer than readNoteLink.
struct TNoteLink {
    QString destino;
    QString almacen;
    int serie = 0;
};

// The note of the open company (a missing one stops) and its link.
TNoteLink readNoteLink(const QString &numero)
{
    // Owns the component for the length of this call, so it is freed on return and also when the
    // selection raises.
    QObject owner;
    auto &cab
        = *TfwDataComponent::Create<TdcAlbaranesComprasCab>(&owner, QString(), SessionConnection, SessionContext());
    cab.SelectByPKOrRaise(QVariantList {numero});
    return {cab.DestinoNumDoc->AsString(), cab.Almacen->AsString(), cab.Serie->AsInteger()};
}

// The link question (when the note has a link) answered Yes.
bool goOnDespiteLink(const TNoteLink &link, bool transfer)
{
    const QString question = PurchaseNoteLinkQuestion(link.destino, transfer);
    // An empty question means there is nothing to ask, and the conversion goes on without a
    // dialog.
    return question.isEmpty() || ConfirmYes(question);
}

} // namespace

void TkvPurchaseNoteConversion::showCard(const QString &className, const QVariant &key)
{
    // A handler set by the caller replaces the default window completely; without one, the card
    // gets its key before it is shown modally.
    if (OpenCard) {
        OpenCard(className, key);
        return;
    }
    TfwModuleForm *card = CreateModule(className);
    card->Link()->KeyValue = key;
    ShowModuleModalOwned(card);
}

void TkvPurchaseNoteConversion::closeWithOk()
{
    SetModalResult(mrOk);
    // A modal window has to end its loop with the result, while one shown without a loop is just
    // closed. The result is set beforehand in both cases.
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

// ---- TkvPV302AV

void TkvPV302AV::mfOnCreate()
{
    TkvPurchaseNoteConversion::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Albarán de Venta"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntInteger)->EditModule
        = QStringLiteral("TkvVE010");
    addDateNode(sheet);
    addSeriesNode(sheet);
    sheet->AddNode(QStringLiteral("Almacen"), QStringLiteral("Almacen"), ntString)->LookupClass
        = QStringLiteral("TluAlmacenes");
    sheet->EndUpdate();
    sheet->FullExpand();
}

bool TkvPV302AV::PrepareFor(const QString &numero)
{
    const TNoteLink link = readNoteLink(numero);
    // Answering No returns before m_numero or the sheet is touched. The nodes filled below exist
    // only after mfOnCreate.
    if (!goOnDespiteLink(link, false))
        return false;
    m_numero = numero;
    conversionNode(DataSheet(), "Almacen")->SetValue(link.almacen);
    conversionNode(DataSheet(), "Serie")->SetValue(link.serie);
    return true;
}

// True means that the dialog was shown, not that a sales note was created; false means that the
// link question was declined.
bool TkvPV302AV::OpenFor(const QString &numero)
{
    if (!PrepareFor(numero))
        return false;
    ShowModuleModal();
    return true;
}

void TkvPV302AV::Execute()
{
    TkvPurchaseNoteConversion::Execute();
    TfwDataSheet *sheet = DataSheet();
    TPurchaseNoteToSales args;
    args.Cliente = conversionNode(sheet, "Cliente")->AsInteger();
    // A customer of 0 counts as not filled in, and this stops the run before anything is
    // converted.
    if (args.Cliente == 0)
        RaiseStop(QStringLiteral("Debe llenar el campo ") + QStringLiteral("Cliente"));
    args.Fecha = conversionDate(conversionNode(sheet, "Fecha")->GetValue());
    args.Serie = conversionNode(sheet, "Serie")->AsInteger();
    args.Almacen = conversionNode(sheet, "Almacen")->GetValue().toString();
    QString numero;
    {
        // The block ends the hourglass before the warning and the card appear. If the conversion
        // raises, neither is shown and closeWithOk is not reached.
        TfwHourglass hourglass;
        numero = CreateSalesNoteFromPurchaseNote(
            SessionConnection, m_numero, args, CurrentCompany, kvRegistroEmpresaActiva());
    }
    ShowWarning(QStringLiteral("ATENCIÓN: No olvide revisar los Precios en el Albarán de Venta"));
    showCard(QStringLiteral("TkvVE302"), numero);
    closeWithOk();
}

// ---- TkvPV302T

void TkvPV302T::mfOnCreate()
{
    TkvPurchaseNoteConversion::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Traspaso"));
    SetButtonsKind(reports::bkDialog);
    // Owned by the window and opened once here, because Execute uses it both for the transfer and
    // for its environment.
    m_connection = new TfwConnection(this);
    m_connection->Open();
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    addDateNode(sheet);
    addSeriesNode(sheet);
    sheet->AddNode(QStringLiteral("Almacen Destino"), QStringLiteral("AlmacenDestino"), ntString)->LookupClass
        = QStringLiteral("TluAlmacenes");
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvPV302T::LoadUserData()
{
    TkvPurchaseNoteConversion::LoadUserData();
    // Restores the warehouse that Execute saved after the last successful transfer, or an empty
    // text if none was saved.
    conversionNode(DataSheet(), "AlmacenDestino")->SetValue(ReadString(QStringLiteral("AlmacenDestino"), QString()));
}

bool TkvPV302T::PrepareFor(const QString &numero)
{
    const TNoteLink link = readNoteLink(numero);
    if (!goOnDespiteLink(link, true))
        return false;
    m_numero = numero;
    // Only the series comes from the note. Its warehouse is not used here, as the sheet asks for
    // the destination, which LoadUserData fills in.
    conversionNode(DataSheet(), "Serie")->SetValue(link.serie);
    return true;
}

// As in the sales note dialog, true says only that the window was shown.
bool TkvPV302T::OpenFor(const QString &numero)
{
    if (!PrepareFor(numero))
        return false;
    ShowModuleModal();
    return true;
}

void TkvPV302T::Execute()
{
    TkvPurchaseNoteConversion::Execute();
    TfwDataSheet *sheet = DataSheet();
    TPurchaseNoteToTransfer args;
    args.Fecha = conversionDate(conversionNode(sheet, "Fecha")->GetValue());
    args.Serie = conversionNode(sheet, "Serie")->AsInteger();
    args.AlmacenDestino = conversionNode(sheet, "AlmacenDestino")->GetValue().toString();
    int numero = 0;
    {
        TfwHourglass hourglass;
        numero = CreateTransferFromPurchaseNote(m_connection, m_numero, args,
            TPurchaseNoteEnvironment::OfSession(m_connection, CurrentCompany, kvRegistroEmpresaActiva()));
    }
    showCard(QStringLiteral("TkvPR335"), numero);
    // Saved after the conversion, so a transfer that raises leaves the remembered warehouse as it
    // was.
    WriteString(QStringLiteral("AlmacenDestino"), args.AlmacenDestino);
    closeWithOk();
}

// ---- TkvPV302ED

void TkvPV302ED::mfOnCreate()
{
    TkvPurchaseNoteConversion::mfOnCreate();
    SetModuleCaption(QStringLiteral("Exportar a otra Empresa"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *empresa
        = sheet->AddNode(QStringLiteral("Empresa Destino"), QStringLiteral("EmpresaDestino"), ntInteger);
    empresa->LookupClass = QStringLiteral("TluEmpresa");
    empresa->SetValue(0);
    sheet->EndUpdate();
    sheet->FullExpand();
}

void TkvPV302ED::LoadUserData()
{
    TkvPurchaseNoteConversion::LoadUserData();
    // The company is stored as text: "7" gives 7, while a missing or non-numeric value gives 0,
    // which Execute takes as the open company.
    conversionNode(DataSheet(), "EmpresaDestino")
        ->SetValue(ReadString(QStringLiteral("EmpresaDestino"), QStringLiteral("0")).toInt());
}

void TkvPV302ED::Execute()
{
    TkvPurchaseNoteConversion::Execute();
    const int destino = conversionNode(DataSheet(), "EmpresaDestino")->AsInteger();
    // Saved before the export, so the choice is remembered even if that raises. The typed number
    // is stored, not the resolved one: with 0 typed and company 1 open, the export goes to 1 but 0
    // is kept, and next time it again means whichever company is open.
    WriteString(QStringLiteral("EmpresaDestino"), QString::number(destino));
    // No company chosen: the open one.
    const int empresa = destino != 0 ? destino : int(CurrentCompany);
    TPurchaseNoteEntry entry;
    {
        TfwHourglass hourglass;
        // This connection lives only for the export and is gone before the message appears; entry
        // is declared outside the block to outlast it.
        TfwConnection connection;
        connection.Open();
        entry = ExportPurchaseNoteToCompany(&connection, m_numero, empresa,
            TPurchaseNoteEnvironment::OfSession(&connection, CurrentCompany, kvRegistroEmpresaActiva()));
    }
    // A note without lines writes nothing: there is no entry to announce.
    if (entry.Numero != 0)
        ShowInformation(QStringLiteral("Se ha creado la Entrada Directa: ") + QString::number(entry.Numero)
            + QStringLiteral(" en la empresa ") + QString::number(entry.Empresa));
    // Reached with or without an entry, so mrOk does not prove that one was created.
    closeWithOk();
}

} // namespace talvo::purchases
