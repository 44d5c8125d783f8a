/*
 * Runs the grids for a product's units of measure and for the small code tables of the product
 * card. The units window hangs its rows off the product and checks barcodes as they are typed. The
 * other windows share one path: mfOnCreate calls CreateTable, which opens a connection and
 * attaches the table, and LoadData then reads the rows by code. AfterLoad may fill an empty table,
 * in which case the rows are read a second time.
 */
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
#include "shell/core/SessionState.h"
#include "masterdata/ReferenceRows.h"
#include "framework/forms/core/fwCursor.h"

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
    // The tests run from left to right, so the question appears only for non-blank text that
    // qualifies for a check digit. A "no" still stores the text, as UnitBarcodeText returns it
    // without the digit being asked for.
    m_units->EAN->OnSetText = [](dataset::Field &f, const QString &text) {
        const bool append
            = !text.trimmed().isEmpty() && OffersCheckDigit(text) && ConfirmYes(CheckDigitQuestion(), QString(), 1);
        // An empty result clears the field instead of storing an empty string.
        const QString value = UnitBarcodeText(text, append);
        if (value.isEmpty())
            f.Clear();
        else
            f.setAsString(value);
    };
    // Runs on the value already prepared by OnSetText; a doubtful barcode has to be confirmed or
    // the change is aborted.
    m_units->EAN->OnValidate = [](dataset::Field &f) {
        if (UnitBarcodeNeedsConfirmation(f.AsString()))
            ConfirmFieldOrAbort(&f, WrongValueText(), 1);
    };
}

void TkvPR003::LoadData()
{
    TkvProductSubForm::LoadData();
    const QVariant key = Link()->KeyValue;
    // The key [P1, BOX] gives the unit BOX and moves to its row. A plain key P1 is no list, and a
    // list of one item has no second value, so both give an empty unit and the current row stays.
    const QString unit = key.typeId() == QMetaType::QVariantList ? key.toList().value(1).toString() : QString();
    if (!unit.isEmpty() && m_units->DataSet()->Active())
        m_units->DataSet()->Locate(QStringLiteral("UnidadMedida"), unit, dataset::LocateCaseInsensitive);
}

// ---- TkvProductTableWindow

TkvProductTableWindow::TkvProductTableWindow(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

// The connection is a child of the window and ends with it. Each call makes a new one, so a window
// should create its table once.
TfwConnection *TkvProductTableWindow::openConnection()
{
    m_connection = new TfwConnection(this);
    m_connection->Open();
    return m_connection;
}

// Must run during mfOnCreate, because LoadData uses m_table without a null check. One data set
// serves both as main set and as grid set.
void TkvProductTableWindow::attach(TfwDataComponent *table, const QString &caption, const QString &columns)
{
    m_table = table;
    DataSets()->Add(table->DataSet());
    SetMainDataSet(table->DataSet());
    SetGridDataSet(table->DataSet());
    SetModuleCaption(caption);
    SetCaptionFields(QString());
    SetDefaultColumns(columns);
}

void TkvProductTableWindow::LoadData()
{
    TfwModuleFormGrid::LoadData();
    m_table->SelectAll(QStringLiteral("Codigo"));
    // Rows added by AfterLoad are read again so that they show in code order.
    if (AfterLoad())
        m_table->SelectAll(QStringLiteral("Codigo"));
}

// ---- TkvPR004

void TkvPR004::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    m_categories = CreateTable<TdcProductosCategorias>(
        QStringLiteral("Categorias Productos"), QStringLiteral("Codigo;Descripcion;GrupoContable"));
    // A category's code is free text: its parts are joined by ":".
    m_categories->Codigo->GetAnnex()->SetIsCode(false);
    QMenu *menu = AddMenu(QStringLiteral("Acciones"));
    AddAction(QStringLiteral("Insertar"), menu, 0, -1, QStringLiteral("actInsertar"), QStringLiteral("Ctrl+Ins"),
        [this](QAction *) { InsertSubCategory(); });
}

void TkvPR004::InsertSubCategory()
{
    // A sub-category needs a current row to hang from.
    if (!m_categories->DataSet()->Active() || m_categories->DataSet()->IsEmpty())
        return;
    // The namespace is required: inside this method the bare name would find the member, which
    // takes no arguments.
    talvo::InsertSubCategory(*m_categories);
}

// ---- TkvPR036

void TkvPR036::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    m_seasons = CreateTable<TdcProductosTemporadas>(
        QStringLiteral("Tabla Temporadas Productos"), QStringLiteral("Codigo;Descripcion"));
}

bool TkvPR036::AfterLoad()
{
    return AddDefaultSeasons(*m_seasons);
}

// ---- attributes, manufacturers and types

void TkvPR014::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcProductosAtributos1>(
        QStringLiteral("Atributos Productos (1)"), QStringLiteral("Codigo;Descripcion"));
}

void TkvPR015::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcProductosAtributos2>(
        QStringLiteral("Atributos Productos (2)"), QStringLiteral("Codigo;Descripcion"));
}

void TkvPR016::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcProductosAtributos3>(
        QStringLiteral("Atributos Productos (3)"), QStringLiteral("Codigo;Descripcion"));
}

void TkvPR017::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcProductosAtributos4>(
        QStringLiteral("Atributos Productos (4)"), QStringLiteral("Codigo;Descripcion"));
}

void TkvPR024::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcProductosFabricantes>(QStringLiteral("Tabla Fabricantes"), QStringLiteral("Codigo;Nombre"));
}

void TkvPR025::mfOnCreate()
{
    TkvProductTableWindow::mfOnCreate();
    CreateTable<TdcProductosTipos>(QStringLiteral("Tabla Tipos Productos"), QStringLiteral("Codigo;Descripcion"));
}

bool TkvPR025::AfterLoad()
{
    // Existing rows, even a single one, keep the defaults out and spare the second read.
    if (!Table()->DataSet()->IsEmpty())
        return false;
    CreateDefaultTypes();
    return true;
}

void TkvPR025::CreateDefaultTypes()
{
    TfwHourglass hourglass;
    AppendReferenceRows(*Table(), DefaultProductTypes(), int(CurrentCompany));
}

} // namespace talvo
