/*
 * Gives single windows of the general-table family their own behaviour without deriving a class
 * for each. The gt functions receive a window whose component already exists and attach field
 * handlers, data set events, menus or a different way of loading rows; the handlers then run
 * later, as the user works. registerFamilyAdditions ties each function to its window codes, and
 * RegisterGeneralTableWindows is the entry point that registers additions and window classes
 * together.
 */
#include "masterdata/ui/kvGeneralTableAdditions.h"

#include <QAction>
#include <QHash>
#include <QMenu>

#include "shell/core/AccountCodes.h"
#include "framework/data/fwDataComponent.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwFields.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwModules.h"
#include "framework/util/fwCodeChecks.h"
#include "masterdata/dmConta.h"
#include "masterdata/dmFormasPago.h"
#include "masterdata/ui/kvGeneralTables.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "reports/dmTextoEmails.h"

namespace talvo {

QString PaymentInstalmentsWithAccountText(const QString &accountLabel, const QString &instalmentsLabel)
{
    // Passing both labels to one arg call fills them in a single pass, so a label that contains
    // "%2" is not expanded again.
    return QStringLiteral("Si rellena \"%1\" el campo \"%2\" debe ser 0").arg(accountLabel, instalmentsLabel);
}

QString PaymentNoInstalmentsText(const QString &accountLabel, const QString &instalmentsLabel)
{
    // Here %1 is the instalments label and %2 the account label, the reverse of the parameter
    // order.
    return QStringLiteral("Si desea que \"%1\" sea 0, debe rellenar el campo \"%2\" para generar el asiento de "
                          "liquidación del cobro/pago")
        .arg(instalmentsLabel, accountLabel);
}

const QStringList &PaymentEDIEquivalences()
{
    // Built once and returned by reference. Codes are padded to four characters so that the dashes
    // line up.
    static const QStringList items {QStringLiteral("42  - Pago a Cuenta Bancaria"),
        QStringLiteral("2   - Pago a Cuenta Bancaria"), QStringLiteral("14E - Pago Mediante Giro Bancario"),
        QStringLiteral("10  - En Efectivo"), QStringLiteral("20  - Cheque"), QStringLiteral("60  - Pagaré")};
    return items;
}

QString ClassificationTableOf(const QString &window)
{
    static const QHash<QString, QString> tables {{QStringLiteral("GN017"), QStringLiteral("CL01")},
        {QStringLiteral("GN018"), QStringLiteral("CL02")}, {QStringLiteral("GN019"), QStringLiteral("PR01")},
        {QStringLiteral("GN020"), QStringLiteral("PR02")}, {QStringLiteral("GN021"), QStringLiteral("PV01")},
        {QStringLiteral("GN022"), QStringLiteral("PV02")}};
    // The lookup ignores case: "gn017" gives "CL01", while "GN005" is not in the table and gives
    // an empty string.
    return tables.value(window.toUpper());
}

namespace {

// A method either has instalments (bills in the portfolio) or settles at
// once against its counter-account, never both nor neither.
void gtPaymentMethods(TkvGeneralTable &w)
{
    auto *dc = w.ComponentAs<TdcFormasPago>();
    if (!dc)
        return;
    dc->DataSet()->setEvent(dataset::DataSetEvent::BeforePost, [dc](dataset::DataSet &) {
        // An account made of blanks counts as none.
        const bool account = !dc->Contrapartida->AsString().trimmed().isEmpty();
        const int instalments = dc->NumeroPlazos->AsInteger();
        const QString accountLabel = dc->Contrapartida->DisplayLabel();
        const QString instalmentsLabel = dc->NumeroPlazos->DisplayLabel();
        // An account with 0 instalments passes and so does no account with 3. An account with 3 is
        // refused here, and no account with 0 just below. A negative count is refused in both
        // cases.
        if (account && instalments != 0)
            RaiseStop(PaymentInstalmentsWithAccountText(accountLabel, instalmentsLabel));
        if (!account && instalments <= 0)
            RaiseStop(PaymentNoInstalmentsText(accountLabel, instalmentsLabel));
    });
    // The offered list is replaced, not extended, so nothing listed before remains beside these
    // entries.
    if (TfwFieldAnnex *annex = FieldAnnexOf(dc->EquivalenciaEDI)) {
        annex->GetEnumItems().clear();
        annex->GetEnumItems() << PaymentEDIEquivalences();
    }
    // Most offered texts are longer than the column: a chosen one keeps what
    // fits (the code comes first), as every text the program sets does.
}

// "&Cuentas": the account configuration of the groups, opened on the current group.
void gtAccountsMenu(TkvGeneralTable &w)
{
    QMenu *menu = w.AddMenu(QStringLiteral("&Cuentas"), QStringLiteral("CuentasMenuItem"));
    // The action keeps a reference to the window, so it must not outlive it.
    w.AddAction(QStringLiteral("Tabla Configuración Cuentas Contables"), menu, 0, -1,
        QStringLiteral("ConfiguracionCuentasItem"), QString(), [&w](QAction *) { OpenAccountConfiguration(w); });
}

void gtAccountFields(TkvGeneralTable &w)
{
    dataset::DataSet *ds = w.Component()->DataSet();
    for (const char *name : {"CtaVentas", "CtaCompras", "CtaExistencias", "CtaCostes"}) {
        // FindField gives null for an absent field, which is then skipped.
        dataset::Field *field = ds->FindField(QString::fromLatin1(name));
        if (!field)
            continue;
        field->OnSetText = [](dataset::Field &f, const QString &text) { SetAccountCodeText(f, text); };
    }
}

void gtClassificationKey(TkvGeneralTable &w)
{
    // The key is worked out once and copied into both handlers. For "GN019" it is "PR01": loading
    // selects the rows whose Tabla is PR01, and new rows get the same value.
    const QString table = ClassificationTableOf(w.Member().Window);
    TfwDataComponent *dc = w.Component();
    // Takes the place of the default selection. Six windows share one component class, and without
    // this condition each would list the rows of the other keys too.
    w.OnLoadRows = [table](TkvGeneralTable &window) {
        window.Component()->SelectWhere(
            QStringLiteral("Tabla"), 0, QStringLiteral("Codigo"), table, QStringLiteral("="));
    };
    // A new row belongs to the window's key, shown or not.
    dc->DataSet()->setEvent(dataset::DataSetEvent::OnNewRecord,
        [table](dataset::DataSet &ds) { ds.FieldByName(QStringLiteral("Tabla"))->setAsString(table); });
}

void gtEANField(TkvGeneralTable &w)
{
    if (dataset::Field *field = w.Component()->DataSet()->FindField(QStringLiteral("EAN")))
        field->OnSetText = [](dataset::Field &f, const QString &text) { SetEANText(f, text); };
}

// The mail texts of one document code, given as the link's key; a code
// without rows gets its default texts.
void gtMailTexts(TkvGeneralTable &w)
{
    auto *dc = w.ComponentAs<reports::TdcTextoEmails>();
    if (!dc)
        return;
    // The code is read from the link when a row is created, not when the handler is attached, so a
    // key set after the window was made still counts.
    dc->OnNewRecord = [&w](TfwDataComponent &c) {
        c.DataSet()->FieldByName(QStringLiteral("Documento"))->setAsString(MailTextsDocumentCode(w));
    };
    w.OnLoadRows = [dc](TkvGeneralTable &window) {
        const QString code = MailTextsDocumentCode(window);
        // A blank code stops the creation of default texts, which would otherwise belong to no
        // document.
        if (!dc->SelectWhere(QStringLiteral("Documento"), 0, window.Member().Order, code, QStringLiteral("="))
            && !code.isEmpty())
            dc->CreateDefaultTexts(code);
    };
}

} // namespace

QString MailTextsDocumentCode(const TkvGeneralTable &window)
{
    // A missing key gives an empty string, which gtMailTexts takes as no document.
    return window.Link()->KeyValue.toString().trimmed();
}

void SetAccountCodeText(dataset::Field &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    // Both the stored value and the check below use the expanded code, not the text as typed.
    const QString code = ExpandAccountCode(text);
    field.setValue(code);
    if (!IsSubaccountCode(code))
        ShowWarning(QStringLiteral("Cuenta Incorrecta"));
}

void SetEANText(dataset::Field &field, const QString &text)
{
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    // An invalid code reaches setValue only if this call returns, so refusing the question has to
    // leave the function.
    if (!IsValidEAN13(text))
        ConfirmFieldOrAbort(&field, QStringLiteral("Valor Incorrecto"), 1);
    // Stored as typed: trimming serves the blank test only.
    field.setValue(text);
}

void OpenAccountConfiguration(TkvGeneralTable &groups)
{
    // Posted first, so that a group still being typed is saved before the other window opens.
    groups.PostPendingEdits();
    dataset::Field *code = groups.Component()->DataSet()->FindField(QStringLiteral("Codigo"));
    TfwModuleForm *window = CreateModule(QStringLiteral("TkvGN010"));
    // The key has to be set before ShowModule, so that it is there when the window loads. Without
    // a Codigo field the window opens with no key.
    if (code)
        window->Link()->KeyValue = code->AsString();
    window->ShowModule();
}

namespace {

// The entries share one source name, and an addition is identified by window and source. Running
// this twice therefore replaces them instead of doubling them, but a second addition for one
// window under the same source would push out the first.
void registerFamilyAdditions()
{
    RegisterGeneralTableAddition(QStringLiteral("GN003"), QStringLiteral("GeneralTables"),
        [](TkvGeneralTable &w) { w.SetCloseWithCaller(false); });
    RegisterGeneralTableAddition(QStringLiteral("GN005"), QStringLiteral("GeneralTables"), gtPaymentMethods);
    // The menu opens TkvGN010, which belongs to this same family and gets its account fields from
    // gtAccountFields.
    RegisterGeneralTableAddition(QStringLiteral("GN008"), QStringLiteral("GeneralTables"), gtAccountsMenu);
    RegisterGeneralTableAddition(QStringLiteral("GN030"), QStringLiteral("GeneralTables"), gtAccountsMenu);
    RegisterGeneralTableAddition(QStringLiteral("GN010"), QStringLiteral("GeneralTables"), gtAccountFields);
    for (const char *window : {"GN017", "GN018", "GN019", "GN020", "GN021", "GN022"})
        RegisterGeneralTableAddition(QString::fromLatin1(window), QStringLiteral("GeneralTables"), gtClassificationKey);
    RegisterGeneralTableAddition(QStringLiteral("GN026"), QStringLiteral("GeneralTables"), gtEANField);
    RegisterGeneralTableAddition(QStringLiteral("GN046"), QStringLiteral("GeneralTables"), gtMailTexts);
    RegisterGeneralTableAddition(QStringLiteral("GN027"), QStringLiteral("GeneralTables"), gtEANField);
    // What is changed by hand here goes to the change audit; numbers taken by documents do not.
    RegisterGeneralTableAddition(QStringLiteral("GN031"), QStringLiteral("GeneralTables"), [](TkvGeneralTable &w) {
        if (auto *dc = w.ComponentAs<TdcContadores>())
            dc->AuditEnabled = true;
    });
}

} // namespace

void RegisterGeneralTableWindows()
{
    // Windows read the additions when they are created, so one created before this call would lack
    // them.
    registerFamilyAdditions();
    RegisterGeneralTableMembers();
}

} // namespace talvo
