/*
 * Keeps the shop's picture in step with the current product. Loading, a change of record and a
 * change of size all end in showCurrent, which looks the picture up by product code in the current
 * size. The products come from the opener or from a component of the window's own, and mfOnCreate
 * settles which; LoadData then selects a record only in its own. A new size has to be applied
 * before the lookup, because the lookup reads it.
 */
#include "ecommerce/ui/kvPR008IyLos.h"

#include <QAction>
#include <QMenu>

#include "ecommerce/YlosImagenes.h"
#include "ecommerce/YlosLinks.h"
#include "ecommerce/YlosSettings.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModulJPG.h"
#include "masterdata/MasterNavigation.h"
#include "masterdata/dmProductos.h"
#include "platform/dataset/core/DataSource.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::ecommerce {

namespace {

const QString kTamanyo = QStringLiteral("Tamanyo");

} // namespace

TkvPR008IyLos::TkvPR008IyLos(QWidget *owner, bool embedded, QObject *master)
    : TfwFormIMG(owner, embedded, master)
{
}

void TkvPR008IyLos::mfOnCreate()
{
    TfwFormIMG::mfOnCreate();
    // The cast gives null both without a master and with one of another type; in either case the
    // window makes its own products component.
    if (auto *given = qobject_cast<TdcProductos *>(Link()->Master.data())) {
        m_products = given;
        SetSharedMaster(true);
    } else {
        m_products = TfwDataComponent::Create<TdcProductos>(
            this, QStringLiteral("Productos"), SessionConnection, SessionContext());
    }
    SetModuleCaption(QStringLiteral("Producto Imagen"));
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    DataSets()->Add(m_products->DataSet());
    SetMainDataSet(m_products->DataSet());
    // A record change, not a field change, shows the product's picture; a
    // source of its own leaves the opener's data set events alone.
    auto *source = new dataset::DataSource(this);
    source->setDataSet(m_products->DataSet());
    connect(source, &dataset::DataSource::dataChange, this, [this](dataset::Field *field) {
        // A null field stands for a change of the whole record. Edits of single fields arrive with
        // their field and cause no new lookup in the shop.
        if (!field)
            showCurrent();
    });

    QMenu *sizes = AddMenu(QStringLiteral("Tamaño"), QStringLiteral("mnuTamanyo"));
    const auto add = [this, sizes](const QString &caption, int tag, const QString &name) {
        QAction *action
            = AddAction(caption, sizes, tag, -1, name, QString(), [this](QAction *chosen) { chooseSize(chosen); });
        action->setCheckable(true);
        return action;
    };
    actPequena = add(QStringLiteral("Pequeña"), 0, QStringLiteral("actPequena"));
    actNormal = add(QStringLiteral("Normal"), 1, QStringLiteral("actNormal"));
    actGrande = add(QStringLiteral("Grande"), 2, QStringLiteral("actGrande"));
    actNormal->setChecked(true);
    Image()->setCursor(Qt::PointingHandCursor);
}

// The ticks follow the size now in force. Qt toggles a checkable action when it is clicked, so
// choosing the ticked size again would untick it; setting all three here puts the tick back.
void TkvPR008IyLos::ApplySize(int tag)
{
    SetImageSize(YlosPictureSize(tag));
    actPequena->setChecked(ImageSize() == QLatin1String("thumb"));
    actGrande->setChecked(ImageSize() == QLatin1String("large"));
    actNormal->setChecked(ImageSize() == QLatin1String("normal"));
}

// The tag given to AddAction is read back from the action's data. It is also what is stored for
// the user, so renumbering the tags would change the meaning of stored choices.
void TkvPR008IyLos::chooseSize(QAction *action)
{
    const int tag = action->data().toInt();
    ApplySize(tag);
    WriteInteger(kTamanyo, tag);
    showCurrent();
}

void TkvPR008IyLos::LoadUserData()
{
    TfwFormIMG::LoadUserData();
    // With nothing stored the size is 1, normal. Only the size is set here, without a lookup.
    ApplySize(ReadInteger(kTamanyo, 1));
}

void TkvPR008IyLos::LoadData()
{
    TfwFormIMG::LoadData();
    if (!SharedMaster()) {
        // The link key may be the code itself or a list whose first value is the code; an empty
        // list gives an invalid key. A shared master keeps the record its opener stands on.
        const QVariant key = Link()->KeyValue;
        m_products->SelectByPK(key.typeId() == QMetaType::QVariantList ? key.toList().value(0) : key);
    }
    // The picture is also asked for directly, since a shared data set that is already open need
    // not report any change.
    if (m_products->DataSet()->Active())
        showCurrent();
}

// This only moves the record; the picture follows through the dataChange handler. The beep tells
// that NavigateInKeyOrder answered false.
void TkvPR008IyLos::NavigateRecord(int direction)
{
    TfwFormIMG::NavigateRecord(direction);
    if (!NavigateInKeyOrder(*m_products, direction))
        WarningBeep();
}

void TkvPR008IyLos::PictureClicked()
{
    // Pending edits are posted first, so the code is read after them; without a current product
    // the click does nothing more.
    PostPendingEdits();
    if (m_products->Active() && !m_products->IsEmpty())
        ShowYlosProduct(YlosLinkSettingsOf(kvRegistroEmpresaActiva()), m_products->Codigo->AsString());
}

// Without a product an empty code is passed on, which clears the picture without asking the shop.
void TkvPR008IyLos::showCurrent()
{
    const bool found = m_products->Active() && !m_products->IsEmpty();
    ShowImage(found ? m_products->Codigo->AsString() : QString());
}

} // namespace talvo::ecommerce
