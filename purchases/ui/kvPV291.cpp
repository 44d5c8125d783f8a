/*
 * Collects the header values of a delivery note in a data sheet and passes them on to have the
 * note created. Values and SetValues convert between the sheet and TSupplierNoteInput, which is
 * the form the checks and receive work with. Execute checks the input, looks for a note with the
 * same supplier and number, has the new one made, opens it and empties the number and date.
 */
#include "purchases/ui/kvPV291.h"

#include <QPushButton>

#include "framework/data/fwContext.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwModuleOpener.h"
#include "purchases/PurchaseNoteFromOrders.h"

namespace talvo::purchases {

namespace {

const QString kNoteProveedor = QStringLiteral("Proveedor");
const QString kNoteNumero = QStringLiteral("NumeroAlbaran");
const QString kNoteFecha = QStringLiteral("FechaAlbaran");
const QString kNoteAlmacen = QStringLiteral("Almacen");
const QString kNoteSerie = QStringLiteral("Serie");

} // namespace

void TkvPV291::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Albarán a partir de Pedidos"));
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Proveedor"), kNoteProveedor, ntString)->EditModule = QStringLiteral("TkvPV010");
    sheet->AddNode(QStringLiteral("Nº Albarán Proveedor"), kNoteNumero, ntString);
    sheet->AddNode(QStringLiteral("Fecha Albarán"), kNoteFecha, ntDate);
    sheet->AddNode(QStringLiteral("Almacen"), kNoteAlmacen, ntString)->LookupClass = QStringLiteral("TluAlmacenes");
    TfwDataSheetNode *serie = sheet->AddNode(QStringLiteral("Serie"), kNoteSerie, ntList);
    serie->Items() << QString();
    // The node's value is the index in this list: 0 is the empty entry, A is 1 and Z is 26. Values
    // returns that index as Serie and SaveUserData stores it, so inserting an entry would shift
    // the saved choices.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        serie->Items() << QString(QLatin1Char(letter));
    serie->SetValue(0);
    sheet->EndUpdate();
    sheet->FullExpand();
    SetButtonsKind(reports::bkProcess);
    btnStart()->setText(QStringLiteral("Siguiente >"));
}

void TkvPV291::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    TfwDataSheet *sheet = DataSheet();
    // The node constants are also the names of the stored values, so changing one loses what was
    // saved under it. Number and date are not restored because they belong to a single note.
    sheet->FindNode(kNoteProveedor)->SetValue(ReadString(kNoteProveedor, QString()));
    sheet->FindNode(kNoteAlmacen)->SetValue(ReadString(kNoteAlmacen, QString()));
    sheet->FindNode(kNoteSerie)->SetValue(ReadString(kNoteSerie, QStringLiteral("0")).toInt());
}

void TkvPV291::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    // The values are read from the sheet through Values, so what is stored has the same form as
    // what Execute uses; a Serie of 3 is written as "3" and read back with toInt.
    const TSupplierNoteInput values = Values();
    WriteString(kNoteProveedor, values.Proveedor);
    WriteString(kNoteAlmacen, values.Almacen);
    WriteString(kNoteSerie, QString::number(values.Serie));
}

TSupplierNoteInput TkvPV291::Values() const
{
    TfwDataSheet *sheet = DataSheet();
    TSupplierNoteInput values;
    values.Proveedor = sheet->FindNode(kNoteProveedor)->GetValue().toString();
    values.NumeroAlbaran = sheet->FindNode(kNoteNumero)->GetValue().toString();
    const QVariant fecha = sheet->FindNode(kNoteFecha)->GetValue();
    // A date with a time is cut to its day. An empty node gives an invalid date.
    values.Fecha = fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime().date() : fecha.toDate();
    values.Almacen = sheet->FindNode(kNoteAlmacen)->GetValue().toString();
    values.Serie = sheet->FindNode(kNoteSerie)->AsInteger();
    return values;
}

void TkvPV291::SetValues(const TSupplierNoteInput &values)
{
    TfwDataSheet *sheet = DataSheet();
    sheet->FindNode(kNoteProveedor)->SetValue(values.Proveedor);
    sheet->FindNode(kNoteNumero)->SetValue(values.NumeroAlbaran);
    // An invalid date goes in as a null value, which leaves the node empty; Values reads it back
    // as an invalid date again.
    sheet->FindNode(kNoteFecha)->SetValue(values.Fecha.isValid() ? QVariant(values.Fecha) : QVariant());
    sheet->FindNode(kNoteAlmacen)->SetValue(values.Almacen);
    sheet->FindNode(kNoteSerie)->SetValue(values.Serie);
}

QString TkvPV291::receive(const TSupplierNoteInput &values)
{
    if (ReceiveOrders)
        return ReceiveOrders(values);
    // The input travels in the link key, set by the first callback, and the number comes back in
    // the second. Both callbacks refer to locals of this method, so they must have run by the time
    // the modal call returns.
    TfwModuleForm *w = CreateModule(QStringLiteral("TkvPV302P"), nullptr, false, TfwOpenOrigin::Program, this);
    QString result;
    ShowModuleModalOwned(
        w,
        [&] {
            // The supplier is text in the sheet and a number in the key: " 12 " becomes 12, and
            // text that is not a number becomes 0.
            w->Link()->KeyValue = QVariantList {QString(), values.Proveedor.trimmed().toInt(), values.Almacen,
                values.Fecha, values.Serie, values.NumeroAlbaran};
        },
        [&](int modalResult) {
            // The result is taken only after mrOk. With any other ending it stays empty, which
            // Execute reads as no note created.
            if (modalResult == mrOk)
                result = w->Link()->ResultValue.toString();
        });
    return result;
}

void TkvPV291::Execute()
{
    reports::TfwModuleOptionsForm::Execute();
    const TSupplierNoteInput values = Values();
    // An empty name means that nothing is missing; otherwise the name completes the message.
    const QString missing = FirstMissingNoteValue(values);
    if (!missing.isEmpty())
        RaiseStop(QStringLiteral("Debe rellenar el campo ") + missing);
    // The search comes before anything is created. Answering yes opens the existing note and
    // leaves the sheet as typed, so the number can be corrected; answering no goes on and creates
    // a second note with the same number.
    if (const auto found
        = FindSupplierNote(SessionConnection, SessionContext(), values.Proveedor, values.NumeroAlbaran)) {
        if (ConfirmYesWarning(
                QStringLiteral("Ya existe otro albarán de este proveedor con la misma numeración y con fecha ")
                    + found->Fecha.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(". ¿Desea verlo?"),
                QString(), 2)) {
            OpenModuleWindow(QStringLiteral("TkvPV302"), found->Numero);
            return;
        }
    }
    const QString created = receive(values);
    // With an empty number there is nothing to open, but the two nodes below are emptied all the
    // same.
    if (!created.isEmpty())
        OpenModuleWindow(QStringLiteral("TkvPV302"), created);
    // The next note of the same supplier starts from its own number and date.
    DataSheet()->FindNode(kNoteNumero)->SetValue(QString());
    DataSheet()->FindNode(kNoteFecha)->SetValue(QVariant());
}

} // namespace talvo::purchases
