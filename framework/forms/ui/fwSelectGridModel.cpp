#include "framework/forms/ui/fwSelectGridModel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/data/fwDBQuery.h"
#include "framework/data/fwSQL.h"
#include "framework/forms/ui/fwGrids.h"
#include "platform/dataset/core/DataSource.h"
#include "platform/dataset/core/Field.h"

namespace talvo {

TfrmSelectGridModel::TfrmSelectGridModel(QWidget *parent)
    : QDialog(parent)
    , m_query(new TfwQuery(this))
    , m_source(new dataset::DataSource(this))
{
    setWindowTitle(QStringLiteral("Modelos Disponibles"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_source->setDataSet(m_query);
    auto *layout = new QVBoxLayout(this);
    m_grid = new TfwDBGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid"));
    m_grid->SetReadOnly(true);
    m_grid->SetDataSource(m_source);
    TColumn *company = m_grid->Columns().add();
    company->setFieldName(QStringLiteral("NombreEmpresa"));
    company->Title()->setCaption(QStringLiteral("Empresa"));
    company->setWidth(325);
    TColumn *user = m_grid->Columns().add();
    user->setFieldName(QStringLiteral("NombreUsuario"));
    user->Title()->setCaption(QStringLiteral("Usuario"));
    user->setWidth(100);
    m_grid->LayoutChanged();
    layout->addWidget(m_grid, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("Aceptar"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    resize(480, 300);
}

TfrmSelectGridModel::~TfrmSelectGridModel() = default;

QString TfrmSelectGridModel::ModelQueryText(const QString &moduleId)
{
    return QStringLiteral("SELECT U.Id as IDUsuario, U.Nombre as NombreUsuario, E.Id as IDEmpresa, E.Nombre as "
                          "NombreEmpresa, MU.V_Object\r\n"
                          "FROM _ModulesUser MU\r\n"
                          "LEFT JOIN USUARIOS U ON (MU.Usr = U.Id)\r\n"
                          "LEFT JOIN EMPRESA E ON (MU.Empresa = E.Id)\r\n"
                          "WHERE MU.ID = ")
        + SqlStringLiteral(moduleId) + QStringLiteral(" AND MU.VarName = 'Grid'\r\nORDER BY MU.Empresa, U.Nombre");
}

void TfrmSelectGridModel::OpenModels(const QString &moduleId)
{
    m_query->Close();
    m_query->SetSQLText(ModelQueryText(moduleId));
    m_query->Open();
}

void TfrmSelectGridModel::TakeModel(TfwGridPanel *panel)
{
    const QString text = m_query->FieldByName(QStringLiteral("V_Object"))->AsString();
    readFormText(text, panel->Storage());
    if (panel->Grid())
        panel->Grid()->LayoutChanged();
}

bool TfrmSelectGridModel::run(const QString &moduleId, TfwGridPanel *panel)
{
    OpenModels(moduleId);
    if (exec() != QDialog::Accepted || m_query->IsEmpty())
        return false;
    TakeModel(panel);
    return true;
}

bool TfrmSelectGridModel::Execute(TfwConnection *connection, const QString &moduleId, TfwGridPanel *panel)
{
    m_query->Close();
    m_query->SetDBConnection(connection);
    return run(moduleId, panel);
}

bool TfrmSelectGridModel::Execute(sql::SqlSession *session, const QString &moduleId, TfwGridPanel *panel)
{
    m_query->Close();
    m_query->SetSession(session);
    return run(moduleId, panel);
}

} // namespace talvo
