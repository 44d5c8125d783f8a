/*
 * Asks for a date and an adviser and hands them to the object that creates the work order. Run is
 * the entry point: it has the source checked, shows the sheet built in mfOnCreate and, after OK,
 * starts the creation with the answers read back from the sheet. Execute merely closes the dialog
 * with OK.
 */
#include "workorders/ui/kvOT005F.h"

#include <QTime>

#include "framework/data/fwDB.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "workorders/kvOT005F.h"

namespace talvo::workorders {

namespace {

// Each serves as both arguments when a node is added, and the getters find the nodes by the same
// text.
const QString kFecha = QStringLiteral("Fecha");
const QString kHora = QStringLiteral("Hora");
const QString kAsesor = QStringLiteral("Asesor");

} // namespace

TkvOT005F::TkvOT005F(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

TkvOT005F::~TkvOT005F() = default;

void TkvOT005F::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Crear OT"));
    SetButtonsKind(reports::bkDialog);
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_creation = new TWorkOrderCreation(this, m_connection, SessionContext());
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    sheet->AddNode(kFecha, kFecha, ntDate)->SetValue(QDate::currentDate());
    sheet->AddNode(kHora, kHora, ntString)->SetValue(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    TfwDataSheetNode *asesor = sheet->AddNode(kAsesor, kAsesor, ntInteger);
    asesor->LookupClass = QStringLiteral("TluOTAsesores");
    sheet->EndUpdate();
    sheet->FullExpand();
}

QDate TkvOT005F::Fecha() const
{
    // The sheet may hand back a date-time, a date or text. Text must be in ISO form: 2024-03-05 is
    // read, 05/03/2024 gives an invalid date, which Run replaces with today.
    const QVariant v = DataSheet()->FindNode(kFecha)->GetValue();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString(), Qt::ISODate);
}

int TkvOT005F::Asesor() const
{
    return DataSheet()->FindNode(kAsesor)->GetValue().toInt();
}

void TkvOT005F::Execute()
{
    CloseDialogWithOk(this);
}

void TkvOT005F::Run(const QVariant &key)
{
    // An exception here leaves before the dialog is shown.
    m_creation->CheckSource(key);
    if (ShowModuleModal() != mrOk)
        return;
    TfwHourglass hourglass;
    m_creation->Run({.Fecha = Fecha().isValid() ? Fecha() : QDate::currentDate(), .Asesor = Asesor()});
}

} // namespace talvo::workorders
