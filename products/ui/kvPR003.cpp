#include "products/ui/kvPR003.h"

#include <QMenu>

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "masterdata/dmProductosClasificacion.h"
#include "masterdata/dmProductosUnidades.h"
#include "platform/dataset/core/DataSet.h"
#include "products/ProductTables.h"

namespace talvo {

// ---- TkvPR003

TkvPR003::TkvPR003(QWidget *owner, bool embedded, QObject *master)
    : TkvProductSubForm(owner, embedded, master)
{
}

void TkvPR003::mfOnCreate()
{
    TkvProductSubForm::mfOnCreate();
    m_units = CreateChild<TdcProductosUnidadesMed>(
        QStringLiteral("UnidadesMedida"), {.order = QStringLiteral("UnidadMedida")});
    SetModuleCaption(m_units->Caption);
    SetCaptionFields(QStringLiteral("Codigo"));
    SetDefaultColumns(QStringLiteral("UnidadMedida;CantPorEnvase;EAN;CantPorPalet;"));
    m_units->EAN->OnSetText = [](dataset::Field &f, const QString &text) {
        const bool append
            = !text.trimmed().isEmpty() && OffersCheckDigit(text) && ConfirmYes(CheckDigitQuestion(), QString(), 1);
        const QString value = UnitBarcodeText(text, append);
        if (value.isEmpty())
            f.Clear();
        else
            f.setAsString(value);
    };
    m_units->EAN->OnValidate = [](dataset::Field &f) {
        if (UnitBarcodeNeedsConfirmation(f.AsString()))
            ConfirmFieldOrAbort(&f, WrongValueText(), 1);
    };
}

// ---- TkvPR004

TkvPR004::TkvPR004(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR004::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_categories = TfwDataComponent::Create<TdcProductosCategorias>(this, QStringLiteral("Categorias"), m_connection);
    // A category's code is free text: its parts are joined by ":".
    m_categories->Codigo->GetAnnex()->SetIsCode(false);
    DataSets()->Add(m_categories->DataSet());
    SetMainDataSet(m_categories->DataSet());
    SetGridDataSet(m_categories->DataSet());
    SetModuleCaption(QStringLiteral("Categorias Productos"));
    SetCaptionFields(QString());
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion;GrupoContable"));
    QMenu *menu = AddMenu(QStringLiteral("Acciones"));
    AddAction(QStringLiteral("Insertar"), menu, 0, -1, QStringLiteral("actInsertar"), QStringLiteral("Ctrl+Ins"),
        [this](QAction *) { InsertSubCategory(); });
}

void TkvPR004::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_categories->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

void TkvPR004::InsertSubCategory()
{
    if (!m_categories->DataSet()->Active() || m_categories->DataSet()->IsEmpty())
        return;
    talvo::InsertSubCategory(*m_categories);
}

// ---- TkvPR036

TkvPR036::TkvPR036(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvPR036::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_seasons = TfwDataComponent::Create<TdcProductosTemporadas>(this, QStringLiteral("Temporadas"), m_connection);
    DataSets()->Add(m_seasons->DataSet());
    SetMainDataSet(m_seasons->DataSet());
    SetGridDataSet(m_seasons->DataSet());
    SetModuleCaption(QStringLiteral("Tabla Temporadas Productos"));
    SetCaptionFields(QString());
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
}

void TkvPR036::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_seasons->SelectAllCurrentCompany(QStringLiteral("Codigo"));
    if (AddDefaultSeasons(*m_seasons))
        m_seasons->SelectAllCurrentCompany(QStringLiteral("Codigo"));
}

} // namespace talvo
