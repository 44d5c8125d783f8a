/*
 * Opens planning windows from a TPlanningWindow description and ties planning reports to the
 * windows that show them. openPlanning creates the window by class name, hands it the key, filters
 * and settings, and then shows it as a new card, modally or modelessly. The report windows build
 * their report in mfOnCreate, pass it to SetReport and then to BindPlanningReport, which turns its
 * commands into a menu. Their invokable setters work on that report, so they need mfOnCreate to
 * have run; openPlanning reaches them by name.
 */
#include "manufacturing/ui/kvPR580.h"

#include <QMenu>

#include "framework/data/fwContext.h"
#include "framework/data/fwProcess.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/queries/fwFindForm.h"
#include "framework/forms/ui/fwModulePick.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/forms/ui/fwRuleNotesAsk.h"
#include "framework/util/fwClass.h"
#include "framework/util/fwModuleOpener.h"
#include "manufacturing/dmOrdenesAprovisionamiento.h"
#include "manufacturing/dmProduccion.h"
#include "manufacturing/kvEdicionOrdenesProduccion.h"
#include "manufacturing/kvPR580.h"
#include "manufacturing/kvPR580D.h"
#include "manufacturing/kvPR583.h"
#include "manufacturing/kvPR590.h"
#include "manufacturing/ui/OrderDialogs.h"
#include "manufacturing/ui/kvPR550.h"
#include "manufacturing/ui/kvPR590.h"
#include "masterdata/dmAlmacenes.h"
#include "platform/core/Currency.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/core/SessionState.h"

namespace talvo::manufacturing {

namespace {

// Quantities reach a card's field or a sheet node as numbers.
QVariant planningValue(const QVariant &value)
{
    // The exact type test matters: a value that merely converts to Currency stays as it is, and
    // only a real Currency becomes a double.
    if (value.canConvert<Currency>() && value.userType() == qMetaTypeId<Currency>())
        return value.value<Currency>().toDouble();
    return value;
}

// Appends a row and sets the fields named in NewRow; a name the dataset does not have is skipped,
// and a null component does nothing.
void fillNewRow(TfwDataComponent *component, const TPlanningWindow &w)
{
    if (!component)
        return;
    component->OpenAndAppend();
    for (const auto &[field, value] : w.NewRow)
        if (dataset::Field *f = component->DataSet()->FindField(field))
            f->setValue(planningValue(value));
}

// True only when a modal window closed with mrOk. A class that cannot be created, a cancelled
// window and a modeless one all give false.
bool openPlanning(const TPlanningWindow &w)
{
    TfwModuleForm *form = CreateModule(w.ClassName);
    if (!form)
        return false;
    if (w.Key.isValid())
        form->Link()->KeyValue = w.Key;
    // Each filter is a list of three texts; QStringList::value gives an empty text for a missing
    // entry instead of failing. Only line reports and find forms take filters, other windows
    // ignore them.
    if (auto *lines = qobject_cast<reports::TfwModuleLinesReport *>(form)) {
        for (const QStringList &f : w.FieldFilters)
            lines->FieldFilters()->Add(f.value(0), f.value(1), f.value(2));
    } else if (auto *find = qobject_cast<TfwModuleFind *>(form)) {
        for (const QStringList &f : w.FieldFilters)
            find->GetPresetFilters()->Add(f.value(0), f.value(1), f.value(2));
    }
    // This card has its own setters, so its settings are matched one by one and an unknown name is
    // dropped. "Número O.P." goes to the node "OP".
    if (auto *order = qobject_cast<TkvPR516PC *>(form)) {
        for (const auto &[name, value] : w.Settings) {
            if (name == QStringLiteral("SetProducto"))
                order->SetProduct(value.toString());
            else if (name == QStringLiteral("Cantidad"))
                order->SetNodeValue(QStringLiteral("Cantidad"), planningValue(value));
            else if (name == QStringLiteral("Número O.P."))
                order->SetNodeValue(QStringLiteral("OP"), value);
        }
    } else {
        auto *lines = qobject_cast<reports::TfwModuleLinesReport *>(form);
        for (const auto &[name, value] : w.Settings) {
            // The setting's name is the method's name: "SetFechaCalculo" calls
            // TkvPR583::SetFechaCalculo. The target must be invokable and take one QString, as
            // invokeMethod matches argument types at run time and calls nothing when they differ.
            if (name.startsWith(QStringLiteral("Set"))) {
                QMetaObject::invokeMethod(form, name.toLatin1().constData(), Q_ARG(QString, value.toString()));
            } else if (name == QStringLiteral("IncluirSimuladas")) {
                // Needs its own branch because the setter takes a bool, which the text call above
                // would not match.
                QMetaObject::invokeMethod(form, "SetIncluirSimuladas", Q_ARG(bool, value.toBool()));
            } else if (lines && lines->Report()) {
                if (TfwInputField *option = lines->Report()->Options()->FindField(name)) {
                    option->SetValue(value);
                    option->SetRestoreValue(false);
                }
            }
        }
    }
    // The new row is filled in the callback given to the modal call, not before it. Only the two
    // card classes tested there get a prefilled row.
    if (w.Insert) {
        form->Link()->SetMode(QStringLiteral("INSERT"));
        return ShowModuleModalOwned(form, [form, w] {
            if (auto *card = qobject_cast<TkvPR550 *>(form))
                fillNewRow(card->Controller()->Cab, w);
            else if (auto *supply = qobject_cast<TkvPR590 *>(form))
                fillNewRow(supply->Card()->Orden, w);
        }) == mrOk;
    }
    if (w.Modal)
        return ShowModuleModalOwned(form) == mrOk;
    form->ShowModule();
    // A modeless window has no result yet when this returns.
    return false;
}

} // namespace

void InstallPlanningWindowOpener()
{
    SetPlanningWindowOpener(&openPlanning);
}

void BindPlanningReport(reports::TfwModuleLinesReport &window, TqrPlanningReport &report, bool warehouseChoices)
{
    auto *menu = new QMenu(&window);
    menu->setObjectName(QStringLiteral("PlanningCommands"));
    // The actions may outlive the report; the guarded pointer turns null with it and the command
    // then does nothing.
    QPointer<TqrPlanningReport> owner(&report);
    for (const TPlanningCommand &c : report.Commands()) {
        if (c.IsSeparator()) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(c.Caption);
        // A checked entry's tile runs without a selected line.
        action->setCheckable(c.WithoutLine);
        action->setChecked(c.WithoutLine);
        // The caption is copied for the lambda and is also how RunCommand finds the command, so it
        // must reach it unchanged.
        const QString caption = c.Caption;
        QObject::connect(action, &QAction::triggered, menu, [owner, caption] {
            try {
                if (owner)
                    owner->RunCommand(caption);
            } catch (...) {
                // An exception must not escape into Qt's event loop, so it is reported here.
                HandleApplicationException(std::current_exception());
            }
        });
    }
    report.PreviewMenu = menu;
    // Reports without this option skip the whole block.
    if (TfwInputField *almacen = report.Options()->FindField(QStringLiteral("Almacen"))) {
        if (warehouseChoices)
            FillWarehouseChoices(CurrentCompany, almacen->GetItems());
        almacen->OnButtonClick = [](TfwInputField &field) {
            // Leaving the picker without a key keeps the field's value; otherwise only the first
            // part of the key is stored.
            const QVariant code = PickModuleKey(QStringLiteral("TkvGN015"), field.GetValue());
            if (code.isValid() && !code.toString().isEmpty())
                field.SetValue(FirstKeyValue(code));
        };
    }
}

// ---- TkvPR580

void TkvPR580::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Planificación Producción"));
    m_report = new TqrPendientePlanificar(nullptr, SessionContext(), this);
    SetReport(m_report);
    BindPlanningReport(*this, *m_report, false);
}

// ---- TkvPR580D

void TkvPR580D::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Detalle por Dia"));
    m_report = new TqrPendientePlanificarDetalle(nullptr, SessionContext(), this);
    SetReport(m_report);
    BindPlanningReport(*this, *m_report, true);
}

void TkvPR580D::SetIncluirSimuladas(bool on)
{
    m_report->IncluirSimuladas = on;
}

// ---- TkvPR583

void TkvPR583::mfOnCreate()
{
    TfwModuleLinesReport::mfOnCreate();
    SetModuleCaption(QStringLiteral("Necesidades de Componentes para Producción "));
    m_report = new TqrNecesidadesProduccionComponentes(
        nullptr, SessionContext(), {.Login = CurrentUserName, .Centro = State().UserCentre()}, this);
    // Set before the report is handed to the window, so the simulation can already put its
    // questions to the user.
    m_report->Simulacion->Ask = WindowAsk();
    SetReport(m_report);
    BindPlanningReport(*this, *m_report, true);
}

void TkvPR583::SetAlmacen(const QString &text)
{
    m_report->SetOptionText(QStringLiteral("Almacen"), text);
}

void TkvPR583::SetFechaCalculo(const QString &text)
{
    m_report->SetOptionText(QStringLiteral("FechaCalculo"), text);
}

void TkvPR583::SetFechaEntregaPC(const QString &text)
{
    m_report->SetOptionText(QStringLiteral("FechaEntregaPC"), text);
}

// ---- TkvPR583_OP

void TkvPR583_OP::mfOnCreate()
{
    // The base creates m_report, so order mode can only be set after it.
    TkvPR583::mfOnCreate();
    m_report->SetOrderMode(true);
}

void TkvPR583_OP::SetNumeroOP(const QString &numero)
{
    m_report->SetNumeroOP(numero);
}

} // namespace talvo::manufacturing
