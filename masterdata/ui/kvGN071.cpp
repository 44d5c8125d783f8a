/*
 * Edits a web address and three tokens in a property sheet whose nodes hold the values while the
 * dialog is open. LoadUserData fills the nodes from the stored parameters, Values gathers them
 * into one structure, and Execute stores that structure, then publishes it to the open company and
 * closes. The nodes must exist before any of this, so mfOnCreate comes first.
 */
#include "masterdata/ui/kvGN071.h"

#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "shell/core/CompanyParameters.h"

namespace talvo {

namespace {

// These names both create the nodes and find them again. Values and LoadUserData use what Node
// returns unchecked, so each name needs its node in mfOnCreate.
const QString kURL = QStringLiteral("URL");
const QString kProductos = QStringLiteral("TokenProductos");
const QString kClientes = QStringLiteral("TokenClientes");
const QString kPedidos = QStringLiteral("TokenPedidos");

// Tokens are shown masked; editing shows the text being typed.
void maskToken(TfwDataSheetNode *node)
{
    // Display text only: a token of six characters shows six asterisks, while an empty one stays
    // empty and can be seen to be unset.
    node->OnGetText = [](TfwDataSheetNode *, QString &text, bool display) {
        if (display && !text.isEmpty())
            text = QString(text.size(), u'*');
    };
}

} // namespace

TkvGN071::TkvGN071(QWidget *owner, bool embedded, QObject *master)
    : reports::TfwModuleOptionsForm(owner, embedded, master)
{
}

void TkvGN071::mfOnCreate()
{
    reports::TfwModuleOptionsForm::mfOnCreate();
    SetModuleCaption(QStringLiteral("Paramétros Conexión con PrestaShop"));
    SetButtonsKind(reports::bkDialog);
    TfwDataSheet *sheet = DataSheet();
    sheet->BeginUpdate();
    TfwDataSheetNode *connect = sheet->AddNode(QStringLiteral("Conexión"), QStringLiteral("Connect"), ntGroup);
    sheet->AddChildNode(connect, QStringLiteral("URL"), ntString, kURL);
    TfwDataSheetNode *tokens = sheet->AddNode(QStringLiteral("Tokens"), QStringLiteral("Tokens"), ntGroup);
    maskToken(sheet->AddChildNode(tokens, QStringLiteral("Productos"), ntString, kProductos));
    maskToken(sheet->AddChildNode(tokens, QStringLiteral("Clientes"), ntString, kClientes));
    maskToken(sheet->AddChildNode(tokens, QStringLiteral("Pedidos"), ntString, kPedidos));
    sheet->EndUpdate();
    connect->Expand();
}

TfwDataSheetNode *TkvGN071::Node(const QString &name) const
{
    return DataSheet()->FindNode(name);
}

TPrestaShopParams TkvGN071::Values() const
{
    // The values are passed by position and are all strings, so swapping two would still compile
    // and put a token in the wrong place.
    return {Node(kURL)->GetValue().toString(), Node(kProductos)->GetValue().toString(),
        Node(kClientes)->GetValue().toString(), Node(kPedidos)->GetValue().toString()};
}

void TkvGN071::LoadUserData()
{
    // The base class goes first so that the stored parameters set below replace anything it puts
    // in these nodes.
    reports::TfwModuleOptionsForm::LoadUserData();
    TPrestaShopParams stored;
    try {
        stored = ReadWebShopParams(nullptr, Values());
    } catch (const std::exception &) {
        stored = Values(); // nothing stored can be read: the sheet's own values
    }
    Node(kURL)->SetValue(stored.URL);
    Node(kProductos)->SetValue(stored.TokenProductos);
    Node(kClientes)->SetValue(stored.TokenClientes);
    Node(kPedidos)->SetValue(stored.TokenPedidos);
}

void TkvGN071::ApplyToCompanyState()
{
    const TPrestaShopParams values = Values();
    // The values are captured by copy, so the function does not depend on this call's locals or on
    // the sheet.
    PublishCompanySettings([values](TkvRegistroEmpresa &record) { PutWebShopParams(record, values); });
}

void TkvGN071::Execute()
{
    reports::TfwModuleOptionsForm::Execute();
    // A failed store goes to the program's handler and the dialog stays open.
    const QString keyNotice = StoreWebShopParams(nullptr, Values());
    if (!keyNotice.isEmpty())
        ShowMessageOfType(keyNotice, QString(), mtInformation);
    // Reached only when the store did not throw, so Execute does not publish values that failed to
    // be stored.
    ApplyToCompanyState();
    ShowMessageOfType(WebShopChangeNotice(), QString(), mtInformation);
    CloseWithResult(mrOk);
}

} // namespace talvo
