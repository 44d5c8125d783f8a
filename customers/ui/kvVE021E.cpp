/*
 * Keeps an editable label text in step with the customer code and ship-to address chosen in the
 * sheet. A change of either composes the memo again from both, which replaces whatever was typed
 * there. Printing takes the memo's text as it stands, so the user's last edits are what reaches
 * the report.
 */
#include "customers/ui/kvVE021E.h"

#include <QPlainTextEdit>

#include "framework/util/fwModuleOpener.h"
#include "framework/data/fwContext.h"
#include "customers/CustomerQuickLabel.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwPageReports.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwModules.h"

namespace talvo::customers {

namespace {

const QString kLabelCustomer = QStringLiteral("Codigo");
const QString kLabelShipTo = QStringLiteral("Direccion");

} // namespace

void TkvVE021E::mfOnCreate()
{
    TfwModulePrintFreeLabel::mfOnCreate();
    SetModuleCaption(QStringLiteral("Etiqueta rápida Cliente"));
    AskPrinter = true;
    // compose() uses this pointer without a check, so it has to exist before the first customer or
    // address change.
    m_composer = new TCustomerLabelComposer(SessionConnection, SessionContext(), this);
    SetReport(reports::TfwQueryPageReport::Create<kvVE021E::TqrLiniaEtiquetas>(SessionConnection, SessionContext()));
}

void TkvVE021E::BuildSheet()
{
    TfwModulePrintFreeLabel::BuildSheet();
    TfwDataSheet *sheet = Sheet();
    TfwDataSheetNode *group = sheet->AddNode(QStringLiteral("Cliente"), QStringLiteral("Cliente"), ntGroup);
    TfwDataSheetNode *code = sheet->AddChildNode(group, QStringLiteral("Código"), ntInteger, kLabelCustomer);
    code->EditModule = QStringLiteral("TkvVE010");
    TfwDataSheetNode *shipTo = sheet->AddChildNode(group, QStringLiteral("Dirección Envio"), ntString, kLabelShipTo);
    shipTo->LookupClass = QStringLiteral("TluClientesDirEnvio");
    code->OnChange = [this](TfwDataSheetNode *) { customerChanged(); };
    // While customerChanged() empties the address, the flag holds this handler back; the label is
    // then composed once, after the address list has its new customer.
    shipTo->OnChange = [this](TfwDataSheetNode *) {
        if (!m_changingCustomer)
            compose();
    };
    if (const QVariant key = Link()->KeyValue; key.isValid() && !key.isNull())
        code->SetValue(FirstKeyValue(key).toInt());
    // Called directly so that the address list and the memo are set up even when the window opens
    // without a key.
    customerChanged();
}

void TkvVE021E::customerChanged()
{
    TfwDataSheetNode *code = Sheet()->FindNode(kLabelCustomer);
    TfwDataSheetNode *shipTo = Sheet()->FindNode(kLabelShipTo);
    if (!code || !shipTo)
        return;
    // An address belongs to one customer, so the old choice is dropped before the new customer's
    // label is composed.
    m_changingCustomer = true;
    shipTo->SetValue(QString());
    m_changingCustomer = false;
    // The address list shows the addresses of the chosen customer only.
    shipTo->LookupParameter = QString::number(code->AsInteger());
    compose();
}

void TkvVE021E::compose()
{
    const TfwDataSheetNode *code = Sheet()->FindNode(kLabelCustomer);
    const TfwDataSheetNode *shipTo = Sheet()->FindNode(kLabelShipTo);
    if (!MemoLabel() || !code || !shipTo)
        return;
    MemoLabel()->setPlainText(m_composer->Compose(code->AsInteger(), shipTo->GetValue().toString()));
}

void TkvVE021E::BeforeRunReport()
{
    TfwModulePrintFreeLabel::BeforeRunReport();
    // One record: the customer's key and the memo's whole text, once.
    TfwRecordToPrintCollection &records = Report()->RecordsToPrint();
    // Emptied first, so that printing again does not send the earlier label a second time.
    records.Clear();
    TfwRecordToPrint *record = records.Add();
    const TfwDataSheetNode *code = Sheet()->FindNode(kLabelCustomer);
    record->Keys = code ? code->AsInteger() : 0;
    record->Description = MemoLabel() ? MemoLabel()->toPlainText() : QString();
    record->SetCopies(1);
}

} // namespace talvo::customers
