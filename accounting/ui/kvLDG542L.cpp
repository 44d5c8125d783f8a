/*
 * Edits the lines of one statement in a grid, with the statement's header as master. The header is
 * shared by the opener or selected by the link's key, and selectLines then loads the lines of its
 * code in line order, both at load and when the master changes. While that select runs,
 * m_selecting makes the event handlers stand aside. Formulas are checked on entry, field by field,
 * and on request over the whole statement.
 */
#include "accounting/ui/kvLDG542L.h"

#include <QMenu>
#include <array>
#include <QScopedValueRollback>

#include "accounting/dmLDGModelos.h"
#include "accounting/kvLDG542.h"
#include "framework/data/fwContext.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDBGrids.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwClass.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/ui/fwModLRep.h"
#include "shell/core/Routines.h"

namespace talvo {

TkvLDG542L::TkvLDG542L(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
}

void TkvLDG542L::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    SetModuleCaption(QStringLiteral("Estructura Informe"));
    m_lines
        = TfwDataComponent::Create<TdcLDGInformesLin>(this, QStringLiteral("Lineas"), m_connection, SessionContext());
    if (auto *given = qobject_cast<TdcLDGInformesCab *>(Link()->Master.data())) {
        // With a shared master, LoadData leaves the header's row alone and its dataset stays out
        // of this window's list.
        m_headers = given;
        SetSharedMaster(true);
    } else {
        m_headers = TfwDataComponent::Create<TdcLDGInformesCab>(
            this, QStringLiteral("Informes"), m_connection, SessionContext());
    }
    // Changing a line reposts the header, which may itself report a master change; reloading then
    // would replace the rows under the edit just being started.
    m_lines->OnMasterChange = [this](TfwDataComponent &) {
        if (!m_selecting && !m_lines->Reposting())
            selectLines();
    };
    m_lines->SetMasterDataSet(m_headers->DataSet());
    SetCaptionFields(QStringLiteral("Codigo;Nombre"));
    SetDefaultColumns(QStringLiteral("TextoI;FormulaI;ImprimirI;TextoD;FormulaD;ImprimirD"));
    if (!SharedMaster())
        DataSets()->Add(m_headers->DataSet());
    DataSets()->Add(m_lines->DataSet());
    SetMainDataSet(m_headers->DataSet());
    SetGridDataSet(m_lines->DataSet());

    // A new line goes after the last one; the header is posted again before
    // every change of its lines, so its update stamps move with them.
    dataset::DataSet *ds = m_lines->DataSet();
    ds->setEvent(dataset::DataSetEvent::BeforeInsert, [this](dataset::DataSet &d) {
        if (m_selecting)
            return;
        ClearSortAndGoLast(&d);
        d.Last();
        m_nextLine = d.IsEmpty() ? 1 : m_lines->Linea->AsInteger() + 1;
        m_lines->RepostMaster();
    });
    m_lines->OnNewRecord = [this](TfwDataComponent &) {
        m_lines->Codigo->setAsString(m_headers->Codigo->AsString());
        m_lines->Linea->setAsInteger(m_nextLine);
    };
    for (dataset::DataSetEvent event : {dataset::DataSetEvent::BeforeEdit, dataset::DataSetEvent::BeforeDelete}) {
        // The handler found here is kept and run first, since setEvent puts the new one in its
        // place. If it aborts, the header is not reposted.
        dataset::DataSet::EventHandler previous = ds->event(event);
        ds->setEvent(event, [this, previous](dataset::DataSet &d) {
            if (previous)
                previous(d);
            if (!m_selecting)
                m_lines->RepostMaster();
        });
    }
    for (dataset::Field *formula : std::array<dataset::Field *, 2> {m_lines->FormulaI, m_lines->FormulaD}) {
        // RaiseStop leaves by exception, so a faulty formula does not get through the validation.
        formula->OnValidate = [](dataset::Field &f) {
            if (const std::optional<QString> error = StatementFormulaError(f.AsString(), f.DisplayLabel()))
                RaiseStop(*error);
        };
        if (TfwFieldAnnex *annex = FieldAnnexOf(formula)) {
            const QString name = formula->FieldName();
            annex->OnButtonClick = [this, name](TfwFieldAnnex &) { editFormula(name); };
        }
    }

    QMenu *actions = AddMenu(QStringLiteral("&Acciones"), QStringLiteral("AccionesItem"));
    AddAction(QStringLiteral("Insertar Línea"), actions, 0, -1, QStringLiteral("InsertarLineaItem"),
        QStringLiteral("Ctrl+Insert"), [this](QAction *) { InsertLine(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Chequear Formulas"), actions, 0, -1, QStringLiteral("ChequearFormulasItem"),
        QStringLiteral("Ctrl+E"), [this](QAction *) { CheckFormulas(); });
    AddMenuSeparator(actions);
    AddAction(QStringLiteral("Imprimir Estructura"), actions, 0, -1, QStringLiteral("ImprimirEstructuraItem"),
        QString(), [this](QAction *) { PrintStructure(); });
}

void TkvLDG542L::LoadData()
{
    TfwModuleFormGrid::LoadData();
    // An own header must be on its row first, because selectLines takes the code from there.
    if (!SharedMaster())
        m_headers->SelectByPK(Link()->KeyValue);
    selectLines();
}

void TkvLDG542L::selectLines()
{
    // The flag gets its former value back on any way out, an exception included.
    QScopedValueRollback<bool> selecting(m_selecting, true);
    // Without a current header the select still runs, with an empty code, so the lines of the
    // header shown before are replaced.
    const QVariant code
        = m_headers->DataSet()->Active() && !m_headers->IsEmpty() ? m_headers->Codigo->Value() : QVariant(QString());
    m_lines->SelectWhere(-1, QStringLiteral("Codigo"), 0, QStringLiteral("Linea"), code, QStringLiteral("="));
}

void TkvLDG542L::NavigateRecord(int direction)
{
    // This moves the header rather than the grid row; the lines follow through OnMasterChange.
    if (!m_headers->Navigate(direction))
        WarningBeep();
}

void TkvLDG542L::InsertLine()
{
    // The new line takes the number of the current one, so there has to be a current one.
    if (!m_lines->Active() || m_lines->IsEmpty())
        return;
    // The pending edit is stored before the lines are changed and then reloaded below.
    if (m_lines->IsEditing())
        m_lines->Post();
    int number = -1;
    {
        m_lines->DisableControls();
        // The destructor turns the controls on again even when InsertStatementLine throws, and the
        // inner block ends before the reload, which the grid has to show.
        struct Enable {
            TdcLDGInformesLin *lines;
            ~Enable() { lines->EnableControls(); }
        } enable {m_lines};
        number = InsertStatementLine(*m_lines, m_headers->Codigo->AsString());
    }
    selectLines();
    // The reload loses the position, so the inserted line is looked up by its number.
    m_lines->DataSet()->Locate(QStringLiteral("Linea"), number);
}

void TkvLDG542L::CheckFormulas()
{
    // Without this the check would miss a formula still being typed.
    PostPendingEdits();
    CheckStatementFormulas(*m_lines, [this](dataset::Field *field) {
        if (TfwDBGrid *grid = Grid())
            grid->SetSelectedField(field);
    });
    ShowMessageOfType(QStringLiteral("Chequeo Finalizado sin Errores."), QString(), mtInformation);
}

void TkvLDG542L::PrintStructure()
{
    PostPendingEdits();
    // The static_cast checks nothing, so the class registered under this name must remain a
    // TfwModuleLinesReport.
    auto *listing = static_cast<reports::TfwModuleLinesReport *>(CreateModule(QStringLiteral("TkvLDG542LI")));
    listing->FieldFilters()->Add(
        QStringLiteral("LDGInformesCab"), QStringLiteral("Codigo"), m_headers->Codigo->AsString());
    ShowModuleModalOwned(listing);
}

void TkvLDG542L::editFormula(const QString &fieldName)
{
    if (m_lines->IsEditing())
        m_lines->Post();
    ShowFieldTextForm(m_lines->DataSet(), fieldName, true);
}

} // namespace talvo
