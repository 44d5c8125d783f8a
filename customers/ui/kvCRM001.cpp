/*
 * Turns the customer card into the prospect card. The base class builds the form, and this code
 * then puts its customers component in prospect mode, adds the conversion and activity menus and
 * docks the activity list under the card. The docked list takes the card's customer row as its
 * master, so both show the same record. The lookup and the docked list are reached by class name
 * at run time.
 */
#include "customers/ui/kvCRM001.h"

#include "customers/CustomerCard.h"
#include "customers/ProspectConversion.h"
#include "customers/ui/kvCRM002.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwCardLayout.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "masterdata/dmClientes.h"
#include "platform/dataset/core/DataSet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo::customers {

TkvCRM001::TkvCRM001(QWidget *owner, bool embedded, QObject *master)
    : TkvVE002(owner, embedded, master)
{
}

void TkvCRM001::mfOnCreate()
{
    TkvVE002::mfOnCreate();
    SetModuleCaption(QStringLiteral("Prospecto / Cliente"));
    Customers()->SetProspectMode(true);
    // The embedded activity list follows the card's row.
    SetDockMaster(Customers());
    QMenu *prospect = AddMenu(QStringLiteral("Prospecto"), QStringLiteral("MenuAreaProspecto"));
    AddAction(QStringLiteral("Convertir en Cliente"), prospect, 0, -1, QStringLiteral("actConvertirCliente"), QString(),
        [this](QAction *) { ConvertToCustomer(); });
    QMenu *activity = AddMenu(QStringLiteral("&Actividad"), QStringLiteral("MenuAreaActividad"));
    AddAction(QStringLiteral("Nueva"), activity, 0, -1, QStringLiteral("actNuevaActividad"), QStringLiteral("Alt+F6"),
        [this](QAction *) { NewActivity(); });
    // The credit limit is kept on the customer card only.
    if (TfwFieldAnnex *annex = FieldAnnexOf(Customers()->LimiteCredito))
        annex->EditRestriction = TfwEditRestriction::Never;
}

void TkvCRM001::LoadData()
{
    // A prospect being made by the caller is the card's row already.
    if (property("NewRecordMode").toBool()) {
        // Calling TfwMFData directly bypasses TkvVE002::LoadData, so the row that
        // TkvCRM003::NewProspect has appended stays the current one.
        TfwMFData::LoadData();
        ShowStatusBar();
        return;
    }
    TkvVE002::LoadData();
}

void TkvCRM001::ConvertToCustomer()
{
    // Saving comes first, so an exception from it stops the conversion before it starts.
    SaveChanges();
    customers::ConvertToCustomer(*Card(), sales::TSalesFillSettings::Of(kvRegistroEmpresaActiva()), WindowAskText());
}

void TkvCRM001::NewActivity()
{
    // The cast names the base because the registered class is a template without its own Q_OBJECT.
    // It gives null when the panel is absent, and the command then does nothing.
    if (auto *list = qobject_cast<TkvCRM002Base *>(FindDockModule(QStringLiteral("TkvCRM002"))))
        list->NewActivity();
}

void TkvCRM001::Find()
{
    TfwModuleForm *find = CreateModule(QStringLiteral("TkvCRM010"));
    ShowModuleModalOwned(
        find, [&] { find->Link()->SetMode(QStringLiteral("LOOKUP")); },
        [&](int modalResult) {
            if (modalResult != mrOk)
                return;
            const QVariant result = find->Link()->ResultValue;
            // The lookup may return a single key or a list. Only the first value of a list is
            // used, and an empty list gives an invalid QVariant.
            Customers()->SelectByPK(result.typeId() == QMetaType::QVariantList ? result.toList().value(0) : result);
        });
    FocusActiveEditor(this);
}

QString TkvCRM001::BuildDefaultLayout() const
{
    return AddBottomDockPanels(TkvVE002::BuildDefaultLayout(),
        {{.Name = QStringLiteral("DockActividades"), .Module = QStringLiteral("TkvCRM002"), .Height = 220}});
}

} // namespace talvo::customers
