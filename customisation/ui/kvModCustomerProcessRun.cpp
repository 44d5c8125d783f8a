#include "customisation/ui/kvModCustomerProcessRun.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerProcess.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/data/fwFilterParser.h"
#include "framework/data/fwSession.h"
#include "framework/data/uTALVOClasses.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/core/fwUserStore.h"
#include "framework/forms/ui/fwDataSheet.h"

namespace talvo {

namespace {

TfwNodeType nodeTypeOf(const TkvCustomerProcessParam &param)
{
    switch (param.ParamType) {
    case TkvParamTypes::qroInteger:
        return param.EnumeratedText.trimmed().isEmpty() ? ntInteger : ntList;
    case TkvParamTypes::qroNumeric:
        return ntFloat;
    case TkvParamTypes::qroDateTime:
        return ntDate;
    case TkvParamTypes::qroBoolean:
        return ntBoolean;
    default:
        return ntString;
    }
}

} // namespace

TkvModCustomerProcessRun::TkvModCustomerProcessRun(QWidget *owner, bool embedded, QObject *master)
    : TfwModuleStoreForm(owner, embedded, master)
    , m_sheet(new TfwCustomDataSheet(ClientArea()))
    , m_accept(new QPushButton(QStringLiteral("Aceptar"), ClientArea()))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar"), ClientArea()))
    , m_process(new TkvCustomerProcess(this))
{
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(QColor(255, 255, 255));
    QFont fixed = m_sheet->FixedFont();
    m_sheet->SetFixedFont(fixed);
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    m_sheet->SetCaptionWidth(220);
    m_sheet->SetSheetOptions(soSeparator | soTreeLines | soButtons | soIndentTop);
    m_sheet->OnKeyPress = [this](TfwCustomDataSheet *, QChar &key) {
        if (key == u'\r') {
            key = QChar();
            guarded([this] { Accept(); });
        }
    };
    m_accept->setObjectName(QStringLiteral("btnAceptar"));
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_accept);
    buttons->addWidget(m_cancel);
    buttons->addSpacing(15);
    layout->addLayout(buttons);
    connect(m_accept, &QPushButton::clicked, this, [this] { guarded([this] { Accept(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CloseWithResult(mrCancel); });
}

TkvModCustomerProcessRun::~TkvModCustomerProcessRun() = default;

bool TkvModCustomerProcessRun::hasParams() const
{
    return m_process->Params()->Count() > 0;
}

void TkvModCustomerProcessRun::LoadProcess(const QString &name)
{
    m_name = name;
    Tdc_CustomerModules *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        this, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    modules->SelectByPKOrRaise(name);
    SetModuleCaption(modules->Description->AsString());
    const QString definition = modules->Object->AsString();
    modules->Close();
    modules->deleteLater();
    if (!definition.isEmpty())
        m_process->FromText(definition);
    if (!hasParams())
        return;
    m_sheet->Clear();
    m_sheet->BeginUpdate();
    try {
        m_currentNode = TCustomerProcessUserValues(FormsStoreSession(), m_name, CurrentUserId).Restore(*m_process);
        buildSheet();
    } catch (...) {
        m_sheet->EndUpdate();
        throw;
    }
    m_sheet->EndUpdate();
    m_sheet->FullExpand();
    if (m_currentNode >= 0)
        m_sheet->TrySelectItem(m_currentNode);
}

void TkvModCustomerProcessRun::buildSheet()
{
    TfwDataSheetNode *group = m_sheet->AddNode(QStringLiteral("Parámetros"), QStringLiteral("Parametros"), ntGroup);
    QStringList periods;
    ListPeriodNames(periods);
    TkvCustomerProcessParams *params = m_process->Params();
    for (int i = 0; i < params->Count(); ++i) {
        TkvCustomerProcessParam *param = params->Items(i);
        TfwDataSheetNode *node = m_sheet->AddChildNode(group, param->DisplayLabel, nodeTypeOf(*param), param->Name);
        node->Data = param;
        node->EditModule = param->LookupModule;
        if (node->ValueType() == ntList)
            node->Items() = param->EnumeratedText.split(u';');
        if (param->ParamType == TkvParamTypes::qroDateRange) {
            node->Items() = periods;
            node->ButtonStyle = 1;
            node->OnButtonClick = [this](TfwDataSheetNode *) { m_sheet->PickDate(); };
        } else if (param->ParamType == TkvParamTypes::qroFilename) {
            node->ButtonStyle = 1;
            node->OnButtonClick = [](TfwDataSheetNode *n) { n->SetText(OpenDialog(QString(), n->GetEditText())); };
        }
        node->SetText(param->Expression);
    }
    group->Expand();
}

void TkvModCustomerProcessRun::readSheet()
{
    m_sheet->CommitEdit();
    for (int i = 0; i < m_sheet->ItemCount(); ++i) {
        TfwDataSheetNode *node = m_sheet->GetItem(i);
        if (auto *param = static_cast<TkvCustomerProcessParam *>(node->Data))
            param->Expression = node->GetEditText();
    }
}

void TkvModCustomerProcessRun::Accept()
{
    if (hasParams()) {
        readSheet();
        CheckRequiredParams(*m_process);
        m_currentNode = m_sheet->GetSelectedItem();
        TCustomerProcessUserValues(FormsStoreSession(), m_name, CurrentUserId).Save(*m_process, m_currentNode);
    }
    RunCustomerProcess(*m_process, SessionIdentity(), OutputLines);
}

void TkvModCustomerProcessRun::Execute()
{
    if (!hasParams()) {
        try {
            Accept();
        } catch (...) {
            CloseModule();
            throw;
        }
        CloseModule();
        return;
    }
    ShowModuleModal();
}

void TkvModCustomerProcessRun::ModuleShown()
{
    TfwModuleStoreForm::ModuleShown();
    m_sheet->setFocus();
}

} // namespace talvo
