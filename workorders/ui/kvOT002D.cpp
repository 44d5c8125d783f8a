/*
 * Asks for a date and an optional series, runs TWorkOrderDuplicate on the document named by the
 * link's key, and opens the card of the copy. The series travels as a list position from the sheet
 * to the stored user setting and to the request. Execute closes the dialog before it shows the new
 * card, and on failure it closes without showing one.
 */
#include "workorders/ui/kvOT002D.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "workorders/WorkOrderFind.h"
#include "workorders/kvOT002D.h"

namespace talvo::workorders {

namespace {

TfwDataSheetNode *node(const TfwDataSheet *sheet, const char *name)
{
    return sheet->FindNode(QString::fromLatin1(name));
}

} // namespace

TkvOT002D::TkvOT002D(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvOT002D::~TkvOT002D() = default;

void TkvOT002D::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Duplicar O.T."));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(QStringLiteral("Nueva Fecha"), QStringLiteral("Fecha"), ntDate)->SetValue(QDate::currentDate());
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Destino (Opcional)"), QStringLiteral("Destino"), ntGroup);
    TfwDataSheetNode *serie
        = sheet->AddChildNode(group, QStringLiteral("Serie"), ntList, QStringLiteral("SerieDestino"));
    // The blank entry takes position 0, so A is 1 and Z is 26; the stored setting relies on this
    // order.
    serie->Items() << QString();
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        serie->Items() << QString(QLatin1Char(letter));
    serie->SetValue(0);
    sheet->EndUpdate();
    m_duplicate = std::make_unique<TWorkOrderDuplicate>(nullptr, SessionConnection, SessionContext());
}

void TkvOT002D::LoadUserData()
{
    reports::TfwModuleOptionsForm::LoadUserData();
    const int serie = ReadInteger(QStringLiteral("SerieDestino"), 0);
    node(DataSheet(), "SerieDestino")->SetValue(serie);
    // The group is opened only for a remembered series, so that a destination other than the blank
    // one is in view.
    if (serie != 0)
        DataSheet()->FullExpand();
}

void TkvOT002D::SaveUserData()
{
    reports::TfwModuleOptionsForm::SaveUserData();
    WriteInteger(QStringLiteral("SerieDestino"), node(DataSheet(), "SerieDestino")->AsInteger());
}

void TkvOT002D::Execute()
{
    // The key is the pair Clase, Numero in that order; value() yields 0 or an empty string for a
    // missing element instead of failing.
    const QVariantList key = Link()->KeyValue.toList();
    TWorkOrderDuplicateRequest request;
    request.Clase = key.value(0).toInt();
    request.Numero = key.value(1).toString();
    const QVariant fecha = node(DataSheet(), "Fecha")->GetValue();
    // The node may hold a plain date or a date with time; both are reduced to the date.
    request.Fecha = fecha.typeId() == QMetaType::QDate ? fecha.toDate() : fecha.toDateTime().date();
    request.SerieDestino = node(DataSheet(), "SerieDestino")->AsInteger();
    try {
        TfwHourglass hourglass;
        m_newNumber = m_duplicate->Run(request);
    } catch (...) {
        CloseModule();
        throw;
    }
    SetModalResult(mrOk);
    if (ModalLoop())
        CloseWithResult(mrOk);
    else
        CloseModule();
    // The copy keeps the source's class, so that class picks the card and forms the key with the
    // new number.
    TfwModuleForm *card = CreateModule(WorkOrderCardClass(request.Clase));
    card->Link()->KeyValue = QVariantList {request.Clase, m_newNumber};
    ShowModuleModalOwned(card);
}

} // namespace talvo::workorders
