#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>

#include "customisation/modules/dmCustomerDC.h"
#include "customisation/modules/kvCustomerModules.h"
#include "customisation/modules/kvCustomerProcess.h"
#include "customisation/ui/kvModCustomerProcessRun.h"
#include "customisation/ui/kvModuleEditScriptText.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo {

// ---- TkvMCProcessEditScriptText

TkvMCProcessEditScriptText::TkvMCProcessEditScriptText(QWidget *owner, bool embedded, QObject *master)
    : TkvModuleEditScriptText(owner, embedded, master)
{
}

void TkvMCProcessEditScriptText::mfOnCreate()
{
    TkvModuleEditScriptText::mfOnCreate();
    AddMenuSeparator(ScriptMenu());
    AddAction(QStringLiteral("Run"), ScriptMenu(), 0, -1, QStringLiteral("RunItem"), QStringLiteral("F9"),
        [this](QAction *) { Run(); });
}

void TkvMCProcessEditScriptText::Load()
{
    TkvModuleEditScriptText::Load();
    auto *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        nullptr, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    std::unique_ptr<Tdc_CustomerModules> owner(modules);
    modules->SelectByPKOrRaise(m_name);
    SetModuleCaption(modules->Description->AsString());
    const QString definition = modules->Object->AsString();
    modules->Close();
    if (!definition.isEmpty()) {
        Definition()->FromText(definition);
        Editor()->setPlainText(Definition()->SourceCode.join(u'\n'));
    } else {
        Editor()->setPlainText(NewProcessScriptTemplate());
    }
    SetModified(false);
}

void TkvMCProcessEditScriptText::Save()
{
    TkvModuleEditScriptText::Save();
    Definition()->SourceCode = TrimScriptText(Editor()->toPlainText()).split(u'\n');
    auto *modules = TfwDataComponent::Create<Tdc_CustomerModules>(
        nullptr, QStringLiteral("_CustomerModules"), SessionConnection, SessionContext());
    std::unique_ptr<Tdc_CustomerModules> owner(modules);
    modules->SelectByPKOrRaise(m_name);
    modules->Edit();
    modules->Object->setAsString(Definition()->ToText());
    modules->Post();
    modules->Close();
}

void TkvMCProcessEditScriptText::Run()
{
    guarded([this] {
        TfwHourglass hourglass;
        Save();
        if (!Compile())
            return;
        QPointer<TkvModCustomerProcessRun> run;
        CreateModuleOfClass<TkvModCustomerProcessRun>(QStringLiteral("TkvModCustomerProcessRun"), run);
        try {
            run->LoadProcess(m_name);
            run->OutputLines = [this](const QString &line) { CompilePane()->appendPlainText(line); };
            CompilePane()->clear();
            run->Execute();
        } catch (...) {
            if (run)
                run->Free();
            throw;
        }
        if (run)
            run->Free();
    });
}

void TkvMCProcessEditScriptText::ExecuteCommand(int code)
{
    if (code == 0)
        Run();
    else
        TkvModuleEditScriptText::ExecuteCommand(code);
}

// ---- TkvMCDCEventEditScriptText

TkvMCDCEventEditScriptText::TkvMCDCEventEditScriptText(QWidget *owner, bool embedded, QObject *master)
    : TkvModuleEditScriptText(owner, embedded, master)
{
    Pages()->setTabVisible(1, false);
}

void TkvMCDCEventEditScriptText::SetEvent(const QString &tableName, int event)
{
    m_table = tableName;
    m_event = event;
}

void TkvMCDCEventEditScriptText::Load()
{
    TkvModuleEditScriptText::Load();
    auto *events = TfwDataComponent::Create<Tdc_CustomerDCEvents>(
        nullptr, QStringLiteral("_CustomerDCEvents"), SessionConnection, SessionContext());
    std::unique_ptr<Tdc_CustomerDCEvents> owner(events);
    events->SelectByPKOrRaise(QVariantList {m_table, m_event});
    const QString text = events->ScriptText->AsString();
    events->Close();
    Editor()->setPlainText(text.isEmpty() ? NewEventScriptTemplate() : text);
    SetModified(false);
}

void TkvMCDCEventEditScriptText::Save()
{
    TkvModuleEditScriptText::Save();
    auto *events = TfwDataComponent::Create<Tdc_CustomerDCEvents>(
        nullptr, QStringLiteral("_CustomerDCEvents"), SessionConnection, SessionContext());
    std::unique_ptr<Tdc_CustomerDCEvents> owner(events);
    events->SelectByPKOrRaise(QVariantList {m_table, m_event});
    events->Edit();
    events->ScriptText->setAsString(TrimScriptText(Editor()->toPlainText()));
    events->Post();
    events->Close();
}

} // namespace talvo
