/*
 * Shows the notes and the picture of a product in two windows built alike. Each creates its child
 * table through a TProductSubForm member, which also loads the rows and moves between products,
 * while the framework base class supplies the display.
 */
#include "products/ui/kvPR007.h"

#include "masterdata/dmProductos.h"
#include "masterdata/dmProductosClasificacion.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

// ---- TkvPR007

TkvPR007::TkvPR007(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormNotes(owner, embedded, master)
{
}

void TkvPR007::mfOnCreate()
{
    TfwModuleFormNotes::mfOnCreate();
    m_notes = m_sub.Create<TdcProductosNotas>(*this, QStringLiteral("Notas"), {});
    // A new note takes the code of the current product, which ties it to that product.
    m_notes->OnNewRecord
        = [this](TfwDataComponent &) { m_notes->Producto->setValue(m_sub.Products()->Codigo->Value()); };
    SetModuleCaption(m_notes->GetCaption());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDataField(QStringLiteral("Notas"));
    SetDataSet(m_notes->DataSet());
}

void TkvPR007::LoadData()
{
    TfwModuleFormNotes::LoadData();
    m_sub.Load();
}

void TkvPR007::NavigateRecord(int direction)
{
    // The base version is not called: moving to the next record is left to the sub-form helper.
    m_sub.Navigate(direction);
}

// ---- TkvPR008

TkvPR008::TkvPR008(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormImages(owner, embedded, master)
{
}

void TkvPR008::mfOnCreate()
{
    TfwModuleFormImages::mfOnCreate();
    m_images = m_sub.Create<TdcProductosImagenes>(*this, QStringLiteral("Imagenes"), {});
    m_images->OnNewRecord
        = [this](TfwDataComponent &) { m_images->Producto->setValue(m_sub.Products()->Codigo->Value()); };
    SetModuleCaption(QStringLiteral("Producto Imagen"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetImageField(QStringLiteral("Imagen"));
    SetImageDataSet(m_images->DataSet());
}

void TkvPR008::LoadData()
{
    TfwModuleFormImages::LoadData();
    // The helper loads after the base class has done its own part.
    m_sub.Load();
}

void TkvPR008::NavigateRecord(int direction)
{
    m_sub.Navigate(direction);
}

} // namespace talvo
