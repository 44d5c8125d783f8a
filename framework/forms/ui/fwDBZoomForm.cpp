/*
 * Builds a one-level sheet from a data set's fields and ties it to the current row through a data
 * source. SetDataSet does the main work: it empties the sheet, switches the source, then adds a
 * node per field inside one update batch, whose end looks the fields up. Names that had to be
 * altered are remembered in the sheet, so a later rebinding still finds their fields. The caption
 * width is the one setting this code itself loads and saves.
 */
#include "framework/forms/ui/fwDBZoomForm.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwPanels.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

namespace {
const QString kSheetWidth = QStringLiteral("DataSheetWidth");
}

// The sheet binds nodes by name; a field whose name cannot be a node name is
// bound through the node it was given.
class TfwZoomSheet final : public TfwCustomDataSheet {
public:
    using TfwCustomDataSheet::TfwCustomDataSheet;
    void BindFields() override
    {
        TfwCustomDataSheet::BindFields();
        dataset::DataSet *ds = ControlDataSet(this);
        if (!ds)
            return;
        // Must follow the base pass, which clears the fields of the nodes and may have matched an
        // altered name to some other column; the field stored here has the last word.
        for (auto it = renamed.cbegin(); it != renamed.cend(); ++it)
            SetNodeField(it.key(), ds->FindField(it.value()));
    }
    // The keys are raw node pointers, valid only until the sheet is cleared; the values are the
    // real field names.
    QHash<TfwDataSheetNode *, QString> renamed;
};

TfwDBZoomForm::TfwDBZoomForm(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_source(new dataset::DataSource(this))
{
    m_source->setObjectName(QStringLiteral("dsPV"));
    SetModuleCaption(QStringLiteral("Zoom"));

    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bevel = new QFrame(ClientArea());
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    layout->addWidget(bevel);

    auto *sheetPanel = new QFrame(ClientArea());
    sheetPanel->setObjectName(QStringLiteral("pnlSheet"));
    auto *sheetLayout = new QVBoxLayout(sheetPanel);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwZoomSheet(sheetPanel);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetReadOnly(true);
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetFixedFont(font());
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->SetSheetOptions(m_sheet->SheetOptions() | soSeparator);
    m_sheet->SetDataSource(m_source);
    sheetLayout->addWidget(m_sheet);
    layout->addWidget(sheetPanel, 1);

    m_statusPanel = new QFrame(ClientArea());
    m_statusPanel->setObjectName(QStringLiteral("pnlStatus"));
    m_statusPanel->setFixedHeight(19);
    auto *statusLayout = new QHBoxLayout(m_statusPanel);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addStretch(1);
    m_grip = new TSizeGripPanel(m_statusPanel);
    m_grip->setFixedWidth(15);
    statusLayout->addWidget(m_grip, 0, Qt::AlignBottom);
    layout->addWidget(m_statusPanel);

    // The source empties itself when its data set goes; the sheet follows.
    connect(m_source, &dataset::DataSource::dataSetDestroyed, this, [this] { SetDataSet(nullptr); });
    // A master that is not a data set casts to null and leaves the sheet empty until SetDataSet is
    // called.
    if (auto *ds = qobject_cast<dataset::DataSet *>(master))
        SetDataSet(ds);
}

TfwDBZoomForm::~TfwDBZoomForm()
{
    // Cut first, so that a data set going away can no longer call SetDataSet on a form that is
    // being destroyed.
    m_source->disconnect(this);
    SetDataSet(nullptr);
}

TfwCustomDataSheet *TfwDBZoomForm::Sheet() const
{
    return m_sheet;
}

// The keys of "taken" are lower case, so names differing only in case also collide. "Año 1" gives
// "A_o_1" and "1er" gives "_1er"; if "total" is taken, "Total" becomes "Total_2", then "Total_3".
QString TfwDBZoomForm::NodeNameFor(const QString &fieldName, const QHash<QString, bool> &taken)
{
    QString base;
    for (QChar c : fieldName)
        base += (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'_')) ? c : QChar(u'_');
    if (base.isEmpty() || base[0].isDigit())
        base.prepend(u'_');
    QString name = base;
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = base + u'_' + QString::number(n);
    return name;
}

void TfwDBZoomForm::SetDataSet(dataset::DataSet *dataSet)
{
    m_dataSet = dataSet;
    // Must come before Clear, which ends in BindFields: entries still listed there would write
    // through pointers to nodes just freed.
    m_sheet->renamed.clear();
    m_sheet->Clear();
    m_source->setDataSet(dataSet);
    if (!dataSet)
        return;
    // The batch delays binding until EndUpdate, when "renamed" is complete.
    m_sheet->BeginUpdate();
    QHash<QString, bool> taken;
    for (dataset::Field *field : dataSet->Fields()) {
        const QString name = NodeNameFor(field->FieldName(), taken);
        taken.insert(name.toLower(), true);
        TfwDataSheetNode *node = m_sheet->AddNode(field->DisplayLabel(), name, ntString);
        if (node && name != field->FieldName())
            m_sheet->renamed.insert(node, field->FieldName());
    }
    m_sheet->EndUpdate();
    m_sheet->FullExpand();
}

void TfwDBZoomForm::LoadUserData()
{
    TfwModuleStoreForm::LoadUserData();
    // The present width is the default, and SetCaptionWidth ignores a stored value below its lower
    // limit.
    m_sheet->SetCaptionWidth(ReadInteger(kSheetWidth, m_sheet->CaptionWidth()));
}

void TfwDBZoomForm::SaveUserData()
{
    TfwModuleStoreForm::SaveUserData();
    WriteInteger(kSheetWidth, m_sheet->CaptionWidth());
}

void InstallDBZoomForm()
{
    RegisterModuleClass<TfwDBZoomForm>(
        QStringLiteral("TfwDBZoomForm"), TfwModuleAccessRule {TfwModuleAccess::Free, QString(), QString()});
}

} // namespace talvo
