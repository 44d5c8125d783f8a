/*
 * Lists the companies open to the user's group and hands the chosen one back through the window's
 * link. mfOnCreate builds the query maker that the other methods rely on, so it has to run first.
 * Search rebuilds the filters and reopens the query, and ModuleShown starts an unfiltered search
 * when no result is open yet. The current row of the maker's data set is the choice that AcceptRow
 * and SetInitialCompany read.
 */
#include "shell/ui/TkvGN900.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwQuery.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwPermissions.h"
#include "framework/forms/ui/fwModuleForm.h"
#include "shell/core/CompanyOpening.h"

namespace talvo {

namespace {

const QString kCompanyTable = QStringLiteral("Empresa");

} // namespace

QString InitialCompanyQuestionText(int company)
{
    return QStringLiteral("¿Desea que la empresa: %1 se abra automaticamente al iniciar la aplicación?").arg(company);
}

TkvGN900::TkvGN900(QWidget *owner, bool embedded, QObject *master)
    : TfwLocateForm(owner, embedded, master)
{
}

void TkvGN900::mfOnCreate()
{
    SetModuleCaption(QStringLiteral("Seleccionar Empresa"));
    TfwConnection *connection = SessionConnection;
    m_companies = TfwDataComponent::Create<TdcEmpresa>(this, QStringLiteral("dcEmpresa"), connection, SessionContext());
    m_maker = new TfwQueryMaker(CurrentCompany, this);
    m_maker->SetConnection(connection);
    m_maker->Sources().Add(m_companies);
    // Columns titled as the company's fields are ("Nº", "Nombre", "NIF").
    m_maker->SetInheritFieldProperties(true);
    // Every visible field that is not calculated, titled with its label.
    for (dataset::Field *field : m_companies->DataSet()->Fields())
        if (field->Visible() && !field->IsCalculated())
            m_maker->Cols().Add(kCompanyTable, field->FieldName());
    // Ordering by number puts the nearest match on top in a search by number: after typing 12, the
    // first row is company 12 or else the next higher one listed.
    m_maker->Order().Add(kCompanyTable, QStringLiteral("ID"));
    SetDataSet(m_maker->QueryData());
    SetDefaultColumns(QStringLiteral("ID;Nombre"));
    AddOkMenu();
    QMenu *options = AddMenu(QStringLiteral("Opciones"), QStringLiteral("OpcionesMenuItem"));
    AddAction(QStringLiteral("Establecer empresa inicial"), options, 0, -1, QStringLiteral("EmpresaInicialItem"),
        QString(), [this](QAction *) { SetInitialCompany(); });
    resize(480, 360);
}

void TkvGN900::Search(const QString &text)
{
    // The filters are built from nothing on each search, so no condition of the previous one stays
    // behind.
    m_maker->Close();
    m_maker->Filters().Clear();
    // The first character picks the field: "12" becomes ID >=12, "norte" becomes Nombre *norte*,
    // and blank text adds no filter.
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        // Through the field filter parser: the text is a value, never SQL.
        if (typed.at(0).isDigit())
            m_maker->Filters().Add(kCompanyTable, QStringLiteral("ID"))->Expression = QStringLiteral(">=") + typed;
        else
            m_maker->Filters().Add(kCompanyTable, QStringLiteral("Nombre"))->Expression = u'*' + typed + u'*';
    }
    // The table names the companies closed to a group, so a company without a row for the group is
    // listed. The ADMIN group, in upper or lower case, skips the condition. The group's name goes
    // in as a parameter and not as part of the SQL text.
    const QString group = CurrentUserRights().groupName;
    const bool barred = group.toUpper() != QLatin1String("ADMIN");
    if (barred) {
        TfwQueryFilter *condition = m_maker->Filters().Add(QString(), QString());
        condition->Raw = true;
        condition->Expression = QStringLiteral("Empresa.ID NOT IN (SELECT Empresa FROM UsuariosGruposEmpresa WHERE "
                                               "UsuariosGruposEmpresa.Grupo = :Grupo )");
    }
    try {
        // The parameter comes from the prepared statement, so its value is set between Prepare and
        // Open. It exists only when the group condition was added.
        m_maker->Prepare();
        if (barred)
            m_maker->ParamByName(QStringLiteral("Grupo"))->setValue(group);
        m_maker->Open();
    } catch (const std::exception &) {
        // A failed search leaves the result closed, without a message.
        m_maker->Close();
        return;
    }
    // Only the first search that succeeds looks for the company now open; a failed one has
    // returned earlier and leaves the flag set. The loop returns with the cursor on that company,
    // and if it isn't listed the cursor goes back to the first row.
    if (std::exchange(m_firstSearch, false)) {
        dataset::DataSet *rows = m_maker->QueryData();
        const int open = Session().Values().CurrentCompany;
        for (rows->First(); !rows->Eof(); rows->Next())
            if (rows->FieldByName(QStringLiteral("ID"))->AsInteger() == open)
                return;
        rows->First();
    }
}

void TkvGN900::ModuleShown()
{
    TfwLocateForm::ModuleShown();
    // A result that is already open is kept, with its filter and current row.
    if (!ResultOpen())
        RunSearch(QString());
}

void TkvGN900::AcceptRow()
{
    dataset::DataSet *rows = m_maker->QueryData();
    // With no open result or no current row there is nothing to accept, and the window stays open.
    if (!rows->Active() || rows->Eof())
        return;
    Link()->SetResultKind(QStringLiteral("PK"));
    Link()->ResultValue = rows->FieldByName(QStringLiteral("ID"))->AsInteger();
    CloseWithResult(mrOk);
}

void TkvGN900::SetInitialCompany()
{
    dataset::DataSet *rows = m_maker->QueryData();
    if (!rows->Active() || rows->Eof())
        return;
    const int company = rows->FieldByName(QStringLiteral("ID"))->AsInteger();
    // Anything but a yes leaves the window open with nothing saved. The saving comes before
    // AcceptRow because that closes the window.
    if (!ConfirmYes(InitialCompanyQuestionText(company)))
        return;
    SaveActiveCompany(company);
    AcceptRow();
}

void TkvGN900::PlaceWindow()
{
    QWidget *window = SubWindow() ? static_cast<QWidget *>(SubWindow()) : this;
    QMdiArea *area = MainMdiArea();
    if (Embedded() || !area)
        return;
    const QSize client = area->viewport()->size();
    const QSize size = window->frameGeometry().size();
    // Centres the window in the MDI area, then lifts it by 60 pixels. A 480 x 360 window in a 1000
    // x 700 area goes to x 260 and y 170 - 60 = 110.
    window->move((client.width() - size.width()) / 2, (client.height() - size.height()) / 2 - 60);
}

} // namespace talvo
