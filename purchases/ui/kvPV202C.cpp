/*
 * Keeps the answer in a two-node data sheet and nowhere else. The getters and SetValues find the
 * nodes by the constants that mfOnCreate used to add them, so they work only once it has run.
 * Execute reads through the getters, stops on incomplete input and puts the pair in the link
 * before it closes the window.
 */
#include "purchases/ui/kvPV202C.h"

#include "framework/data/fwExceptions.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo::purchases {

namespace {

const QString kNumero = QStringLiteral("NumeroAlbaran");
const QString kFecha = QStringLiteral("FechaAlbaran");

} // namespace

void TkvPV202C::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear Albarán de Compras"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Nº Albarán Proveedor"), kNumero, ntString);
    sheet->AddNode(QStringLiteral("Fecha Albarán"), kFecha, ntDate);
    sheet->EndUpdate();
}

QString TkvPV202C::GetNumber() const
{
    return DataSheet()->FindNode(kNumero)->GetValue().toString();
}

QDate TkvPV202C::GetDate() const
{
    const QVariant value = DataSheet()->FindNode(kFecha)->GetValue();
    // The node may hold a QDateTime or a QDate. An empty one gives an invalid date, which Execute
    // rejects.
    return value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
}

void TkvPV202C::SetValues(const QString &number, const QDate &date)
{
    DataSheet()->FindNode(kNumero)->SetValue(number);
    DataSheet()->FindNode(kFecha)->SetValue(date);
}

void TkvPV202C::Execute()
{
    // Trimming serves this test only: a number of blanks is refused, while " A1" is returned with
    // its blank.
    if (!GetDate().isValid() || GetNumber().trimmed().isEmpty())
        RaiseStop(QStringLiteral("Debe rellenar todos los campos"));
    Link()->ResultValue = QVariantList {GetNumber(), GetDate()};
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
}

} // namespace talvo::purchases
