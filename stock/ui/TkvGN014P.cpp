/*
 * Lists the current company's active warehouses and returns the code of the one picked. LoadData
 * turns the key's filter text into an extra SQL condition, runs the query and shows it in a
 * read-only grid; SelectRow then puts the code in the link's result and closes with OK. The query
 * is created in mfOnCreate, and both later steps use it without a null check.
 */
#include "stock/ui/TkvGN014P.h"

#include "framework/data/fwDB.h"
#include "framework/data/fwDBNavigator.h"
#include "framework/data/fwDBQuery.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwGrids.h"
#include "framework/forms/ui/fwModules.h"
#include "platform/dataset/core/DataSet.h"

namespace talvo {

TkvGN014P::TkvGN014P(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleFormGrid(owner, embedded, master)
{
    SetModuleCaption(QStringLiteral("Seleccionar Almacén"));
}

void TkvGN014P::mfOnCreate()
{
    TfwModuleFormGrid::mfOnCreate();
    m_connection = new TfwConnection(this);
    m_connection->Open();
    m_query = new TfwQuery(this);
    m_query->SetDBConnection(m_connection);
    DataSets()->Add(m_query);
    AddOkMenu();
}

void TkvGN014P::LoadData()
{
    QString condition;
    const QString filter = Link()->KeyValue.toString().trimmed();
    if (!filter.isEmpty()) {
        // The filter is the user's text: the parser turns it into literals.
        TfwFieldFilterParser parser;
        // A filter that does not parse stops the load with the parser's message, before the query
        // is closed or its text changed.
        if (!parser.Parse(filter, QStringLiteral("Codigo"), FilterFieldType::String))
            throw EStop(parser.ErrorText());
        // The parentheses keep an OR inside the filter from bypassing the company and Activo
        // conditions, as AND binds tighter than OR.
        condition = QStringLiteral(" AND (") + parser.SQLText() + u')';
    }
    m_query->Close();
    m_query->SetSQLText(QStringLiteral("SELECT Codigo, Descripcion FROM Almacenes WHERE Empresa = :PARAM_EMPRESA "
                                       "AND Activo = 1")
        + condition + QStringLiteral(" ORDER BY Codigo"));
    m_query->ParamByName(QStringLiteral("PARAM_EMPRESA"))->setValue(int(CurrentCompany));
    m_query->Open();
    m_query->FieldByName(QStringLiteral("Codigo"))->setDisplayLabel(QStringLiteral("Código"));
    m_query->FieldByName(QStringLiteral("Descripcion"))->setDisplayLabel(QStringLiteral("Descripción"));
    SetMainDataSet(m_query);
    SetGridDataSet(m_query);
    SetDefaultColumns(QStringLiteral("Codigo;Descripcion"));
    if (TfwDBGrid *grid = Grid())
        grid->SetReadOnly(true);
}

void TkvGN014P::SelectRow()
{
    // With no row to pick, the window stays open and the result is left untouched.
    if (!m_query->Active() || m_query->IsEmpty())
        return;
    Link()->ResultValue = m_query->FieldByName(QStringLiteral("Codigo"))->AsString();
    CloseWithResult(mrOk);
}

} // namespace talvo
