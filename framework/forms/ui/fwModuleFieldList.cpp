#include "framework/forms/ui/fwModuleFieldList.h"

#include <QAction>
#include <QFrame>
#include <QVBoxLayout>

#include "framework/forms/ui/fwDataSheet.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

TfwModuleFieldList::TfwModuleFieldList(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleDBForm(owner, embedded, master)
{
    auto *panel = new QFrame(ClientArea());
    panel->setObjectName(QStringLiteral("Panel1"));
    m_source = new dataset::DataSource(this);
    m_source->setObjectName(QStringLiteral("dsPV"));
    m_sheet = new TfwDataSheet(panel);
    auto *inner = new QVBoxLayout(panel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_sheet);
    auto *outer = new QVBoxLayout(ClientArea());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
    m_sheet->SetDataSource(m_source);
}

void TfwModuleFieldList::mfOnCreate()
{
    TfwModuleDBForm::mfOnCreate();
    BottomBar()->show();
    for (QAction *a : {actNew, actSave, actDelete})
        if (a)
            a->setEnabled(false);
    for (QAction *a : {actSaveAndClose, actZoom, actRefresh})
        if (a)
            a->setEnabled(true);
    m_sheet->SetReadOnly(false);
    m_sheet->setFont(font());
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetFixedFont(font());
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | soSeparator);
}

// A data set the window owns goes with the window's children, after the
// sheet may have gone: it must not be watched any more by then.
TfwModuleFieldList::~TfwModuleFieldList()
{
    QObject::disconnect(m_goneWatch);
}

void TfwModuleFieldList::SetDataSet(dataset::DataSet *ds)
{
    QObject::disconnect(m_goneWatch);
    m_dataSet = ds;
    m_sheet->Clear();
    m_source->setDataSet(ds);
    if (!ds)
        return;
    // When the data set goes away the sheet forgets its fields.
    m_goneWatch = connect(ds, &QObject::destroyed, this, [this] { SetDataSet(nullptr); });
    m_sheet->BeginUpdate();
    for (dataset::Field *f : ds->Fields())
        if (f->Visible())
            m_sheet->AddNode(f->DisplayLabel(), f->FieldName(), ntString);
    m_sheet->EndUpdate();
    m_sheet->BindFields();
}

} // namespace talvo
