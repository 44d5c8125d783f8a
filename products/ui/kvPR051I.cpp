/*
 * Keeps a picture window pointed at the folder of the current sheet revision. The sheet comes from
 * the link's master or is created here, and both loading and a change of record end in
 * sheetChanged, which turns product code and revision into an image folder. The subclasses add a
 * file name and, in two cases, a caption, after the common set-up has run.
 */
#include "products/ui/kvPR051I.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwSession.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/DataSource.h"
#include "products/TechnicalSheets.h"

namespace talvo {

TkvPR051I::TkvPR051I(QWidget *owner, bool embedded, QObject *master)
    : TfwFormVinculoJPG(owner, embedded, master)
{
}

TkvPR051I::~TkvPR051I() = default;

void TkvPR051I::mfOnCreate()
{
    TfwFormVinculoJPG::mfOnCreate();
    // The cast gives null for a missing master and for one of another type, so both cases fall
    // through to a sheet of the window's own.
    if (auto *given = qobject_cast<TdcProductosFichaTecnica *>(Link()->Master.data())) {
        m_sheet = given;
        SetSharedMaster(true);
    } else {
        m_sheet = TfwDataComponent::Create<TdcProductosFichaTecnica>(
            this, QStringLiteral("ProductosFichaTecnica"), SessionConnection, SessionContext());
    }
    SetModuleCaption(QStringLiteral("Imagen Ficha Técnica"));
    DataSets()->Add(m_sheet->DataSet());
    SetMainDataSet(m_sheet->DataSet());
    m_source = new dataset::DataSource(this);
    m_source->setDataSet(m_sheet->DataSet());
    // A change of record, not of one field, points at another revision.
    connect(m_source, &dataset::DataSource::dataChange, this, [this](dataset::Field *field) {
        if (!field)
            sheetChanged();
    });
}

void TkvPR051I::LoadData()
{
    TfwFormVinculoJPG::LoadData();
    // Only the window's own sheet is looked up by key; selecting on a shared one would move the
    // record under the window that lent it.
    if (!SharedMaster())
        m_sheet->SelectByPK(Link()->KeyValue);
    // Called directly so that the folder doesn't depend on the load having raised a record change.
    sheetChanged();
}

void TkvPR051I::sheetChanged()
{
    // Without a record or a product code the folder is left as it was.
    if (m_sheet->Active() && !m_sheet->IsEmpty() && !m_sheet->CodProducto->AsString().isEmpty())
        ShowSheetImage(m_sheet->CodProducto->AsString(), m_sheet->Revision->AsInteger());
}

void TkvPR051I::ShowSheetImage(const QString &code, int revision)
{
    SetImageFolder(SheetSubFolder(code, revision));
}

bool TkvPR051I::CanDeletePicture()
{
    // Active() is tested first so that the state is not read from a closed dataset.
    return m_sheet->Active() && m_sheet->Estado->AsInteger() == SheetEdicion;
}

void TkvPR051IL::mfOnCreate()
{
    TkvPR051I::mfOnCreate();
    SetFileName(QStringLiteral("Logo.jpg"));
}

void TkvPR051IP::mfOnCreate()
{
    TkvPR051I::mfOnCreate();
    SetFileName(QStringLiteral("EsquemaPaletizacion.jpg"));
    // Replaces the general caption, so it has to follow the base call.
    SetModuleCaption(QStringLiteral("Imagen Esquema Paletizacion Ficha Técnica"));
}

void TkvPR051IIN::mfOnCreate()
{
    TkvPR051I::mfOnCreate();
    SetFileName(QStringLiteral("InformacionNutricional.jpg"));
    SetModuleCaption(QStringLiteral("Imagen Información Nutricional Ficha Técnica"));
}

} // namespace talvo
