/*
 * Edits or creates one company in a modal property sheet built from the parameter declarations.
 * EditCompany and CreateCompany position the row, then run BuildSheet, LoadSheet and
 * RememberInitialValues in that order before RunModal, since each step reads what the one before
 * left. Accepting leads through done to FormCloseQuery, which confirms structural changes, saves,
 * and then calls the areas' hooks; a refusal keeps the window open. Parameters travel as one text:
 * m_parameters holds the list as read, and saving writes the shown nodes over a copy. The
 * certificate password is shown only as a mask, with its stored form kept in a member.
 */
#include "shell/ui/TGN901B.h"

#include <QColorDialog>
#include <QDate>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>
#include <vector>

#include "framework/data/dmEmpresa.h"
#include "framework/data/fwDB.h"
#include "framework/data/fwExceptions.h"
#include "framework/data/fwRegist.h"
#include "framework/data/fwSession.h"
#include "framework/forms/core/fwCursor.h"
#include "framework/forms/core/fwErrors.h"
#include "framework/forms/core/fwMessages.h"
#include "framework/forms/ui/fwDataSheet.h"
#include "framework/forms/ui/fwGridEditor.h"
#include "framework/util/fwCodeChecks.h"
#include "framework/util/fwExecut.h"
#include "platform/dataset/core/DataSet.h"
#include "platform/dataset/core/Field.h"
#include "shell/admin/CompanyData.h"
#include "shell/core/CompanyCreation.h"
#include "shell/core/CompanyParameterDeclarations.h"
#include "shell/core/ProgramStart.h"
#include "shell/core/SharedSecretKey.h"
#include "shell/core/WarehouseConnectionString.h"
#include "shell/core/dmUsuarios.h"
#include "shell/ui/TfrmAccessoAreaRestringida.h"
#include "shell/ui/TfrmPassword.h"
#include "shell/ui/fwCreateBD.h"

namespace talvo {

namespace {

using K = TCompanyParameterKind;

// Stands in for any stored certificate password, so its length tells nothing about the real one.
// It is display text only: WriteParameters takes m_storedPassword, not the node's value.
const QString gn901bMaskedPassword = QStringLiteral("************");

// A declared button wins over the kind, so an Integer with a button becomes ntButtonText. Password
// gets a button too, because its value comes from an entry dialog. The switch has no default: a
// kind without a case ends as ntString.
TfwNodeType gn901bNodeType(const TCompanyParameterDeclaration &declaration)
{
    if (declaration.button)
        return ntButtonText;
    switch (declaration.kind) {
    case K::List:
        return ntList;
    case K::Integer:
        return ntInteger;
    case K::Decimal:
        return ntFloat;
    case K::Amount:
    case K::Percentage:
        return ntCurrency;
    case K::Boolean:
        return ntBoolean;
    case K::Date:
        return ntDate;
    case K::Password:
        return ntButtonText;
    case K::Text:
    case K::TextOrDefault:
    case K::Character:
        break;
    }
    return ntString;
}

// What the window shows for a missing key.
QVariant gn901bShownDefault(const TCompanyParameterDeclaration &declaration)
{
    // An invalid shownDefault means the declaration names no separate value to show, and its
    // defaultValue is used instead.
    return declaration.shownDefault.isValid() ? declaration.shownDefault : declaration.defaultValue;
}

// A missing field, a null and 30/12/1899 all give an invalid QDate, which the sheet gets as no
// date. 31/12/1899 is already returned as a real date.
QDate gn901bRowDate(const dataset::Field *field)
{
    if (!field || field->IsNull())
        return QDate();
    const QDate d = field->AsDateTime().date();
    return d == QDate(1899, 12, 30) ? QDate() : d;
}

// The hooks keep the node's previous value by handing it back.
QVariant gn901bKeep(const TfwDataSheetNode *node)
{
    return node->GetValue();
}

} // namespace

// Works on the caller's connection, which must outlive the window, or opens one that the window
// owns. m_connection points to whichever applies, so the rest of the code need not tell them
// apart.
TGN901B::TGN901B(QWidget *parent, TfwConnection *connection)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TGN901B"));
    setWindowTitle(QStringLiteral("Datos Empresa"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    if (connection) {
        m_connection = connection;
    } else {
        m_ownConnection = std::make_unique<TfwConnection>();
        m_ownConnection->Open();
        m_connection = m_ownConnection.get();
    }
    m_empresa = TfwDataComponent::Create<TdcEmpresa>(this, QString(), m_connection, SessionContext());
    // Read once, because building, loading and saving each walk ShownCompanyParameters(Switches).
    // If the switches changed in between, a declaration could be looked up that has no node in the
    // sheet.
    Switches = ReadMenuSwitches(InstallationKey());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panDataSheet = new QWidget(this);
    m_panDataSheet->setObjectName(QStringLiteral("panDataSheet"));
    auto *sheetLayout = new QVBoxLayout(m_panDataSheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    m_sheet = new TfwDataSheet(m_panDataSheet);
    m_sheet->setObjectName(QStringLiteral("DataSheet"));
    m_sheet->SetColor(Qt::white);
    m_sheet->SetFixedColor(QColor(0xE9, 0xE9, 0xE9));
    QFont captionFont = m_sheet->FixedFont();
    m_sheet->SetFixedFont(captionFont);
    QPalette palette = m_sheet->palette();
    palette.setColor(QPalette::Text, QColor(0, 0, 0x80));
    m_sheet->setPalette(palette);
    m_sheet->setFrameShape(QFrame::NoFrame);
    m_sheet->SetCaptionWidth(300);
    m_sheet->SetSheetOptions(soSeparator | soHorzLines | soCurrentBold | soTreeLines | soButtons);
    sheetLayout->addWidget(m_sheet);
    layout->addWidget(m_panDataSheet, 1);

    auto *bottom = new QWidget(this);
    auto *buttons = new QHBoxLayout(bottom);
    m_btnDelete = new QPushButton(QStringLiteral("Borrar"), bottom);
    m_btnDelete->setObjectName(QStringLiteral("btnDelete"));
    // Deleting is offered in edit mode only.
    m_btnDelete->setVisible(false);
    buttons->addWidget(m_btnDelete);
    buttons->addStretch(1);
    m_btnOk = new QPushButton(QStringLiteral("Aceptar"), bottom);
    m_btnOk->setObjectName(QStringLiteral("btnOk"));
    m_btnOk->setDefault(true);
    m_btnCancel = new QPushButton(QStringLiteral("Cancelar"), bottom);
    m_btnCancel->setObjectName(QStringLiteral("Button2"));
    buttons->addWidget(m_btnOk);
    buttons->addWidget(m_btnCancel);
    layout->addWidget(bottom);
    // The cell still being edited is committed first; otherwise FormCloseQuery would compare and
    // save the node's value from before the last typing.
    connect(m_btnOk, &QPushButton::clicked, this, [this] {
        m_sheet->CommitEdit();
        accept();
    });
    // Rejecting also ends in done, as does closing the window by its frame, so the rule about the
    // first company holds for these ways out too.
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnDelete, &QPushButton::clicked, this, [this] {
        // Exceptions are handled here because Qt does not support throwing out of a slot into its
        // event loop.
        try {
            btnDeleteClick();
        } catch (...) {
            HandleApplicationException();
        }
    });
    resize(640, 560);
}

TGN901B::~TGN901B() = default;

// Finds a node by its key: "ID", "Nombre" or a declaration's key. Callers use the result
// unchecked, so the key must belong to the sheet built last. Look nodes up again after BuildSheet,
// which clears the sheet.
TfwDataSheetNode *TGN901B::Node(const QString &key) const
{
    return m_sheet->FindNode(key);
}

// Adds the two fixed nodes and one node per shown declaration, values still empty. m_creating must
// be set before, as it decides whether the company number can be typed. The hooks come last
// because they look their nodes up by key.
void TGN901B::BuildSheet()
{
    m_sheet->BeginUpdate();
    m_sheet->Clear();
    TfwDataSheetNode *id = m_sheet->AddNode(QStringLiteral("Codigo Empresa"), QStringLiteral("ID"), ntInteger);
    id->ReadOnly = !m_creating;
    m_sheet->AddNode(QStringLiteral("Nombre Empresa"), QStringLiteral("Nombre"), ntString);
    // Keyed by the whole path, so equal captions under different parents stay separate groups.
    // "A>B" makes the entries ">A" and ">A>B"; a later "A>C" reuses ">A" and adds only ">A>C".
    QHash<QString, TfwDataSheetNode *> groups;
    for (const TCompanyParameterDeclaration *declaration : ShownCompanyParameters(Switches)) {
        TfwDataSheetNode *parent = nullptr;
        QString path;
        for (const QString &caption : declaration->group.split(u'>')) {
            path += u'>' + caption;
            // The reference is filled and read before the next lookup in the hash, since an
            // insertion may move its entries.
            TfwDataSheetNode *&group = groups[path];
            if (!group)
                group = parent ? m_sheet->AddChildNode(parent, caption, ntGroup)
                               : m_sheet->AddNode(caption, QString(), ntGroup);
            parent = group;
        }
        TfwDataSheetNode *node
            = m_sheet->AddChildNode(parent, declaration->caption, gn901bNodeType(*declaration), declaration->key);
        node->Items() = declaration->items;
        // A lookup offers its list only once its area registered the class.
        if (!declaration->lookup.isEmpty() && LookUpListClassByName(declaration->lookup))
            node->LookupClass = declaration->lookup;
    }
    AttachHooks();
    m_sheet->EndUpdate();
}

// Hooks the nodes BuildSheet has just made. OnSetText takes over what the user typed, while
// OnValidate may throw EStop to refuse a value or change it through the reference. The validators
// return at once while m_loading is set, so stored values load without questions or refusals.
void TGN901B::AttachHooks()
{
    TfwDataSheetNode *nif = Node(QStringLiteral("NIF"));
    nif->OnSetText = [this](TfwDataSheetNode *node, const QString &text) {
        // Blank text clears the number without any check.
        if (text.trimmed().isEmpty()) {
            node->SetValue(QString());
            return;
        }
        // A number that fails the check is still accepted if the user confirms it, and both ways
        // it is stored normalized. Declining leaves the node's earlier value in place.
        if (ValidateTaxIdOfType(1, QString(), text)
            || ConfirmYes(QStringLiteral("Este NIF podria ser incorrecto ¿Confirma el NIF?")))
            node->SetValue(NormalizeTaxId(text));
    };

    Node(QStringLiteral("ContableNivelesPC"))->OnValidate = [this](TfwDataSheetNode *, QVariant &value) {
        if (m_loading)
            return;
        // Text that is no number converts to 0 and is refused with the rest; only 5 and 6 pass.
        const int levels = value.toInt();
        if (levels < 5 || levels > 6)
            throw EStop(QStringLiteral("Valor no permito"));
    };
    Node(QStringLiteral("ContableSubcuentasLong"))->OnValidate = [this](TfwDataSheetNode *, QVariant &value) {
        if (m_loading)
            return;
        // Two limits apply: 8 to 12, and not below m_initialLength. With an initial length of 10,
        // 9 is refused and 12 passes. The lower limit rises once FormCloseQuery has lengthened the
        // sub-accounts.
        const int length = value.toInt();
        if (length < 8 || length > 12)
            throw EStop(QStringLiteral("Valor no permito"));
        if (length < m_initialLength)
            throw EStop(QStringLiteral("No es posible disminuir la longitud de las subcuentas"));
    };

    // A declaration value already set is changed only on confirmation; the
    // guard keeps the question from being asked again while it is open.
    auto confirmChange = [this](const QString &question) {
        // Each call makes a validator for one question. The question is captured by value because
        // the node calls the validator long after AttachHooks has returned.
        return [this, question](TfwDataSheetNode *node, QVariant &value) {
            if (m_loading || m_askingDeclaration)
                return;
            // The node still holds the old value during validation; the new one is only in
            // `value`.
            const QVariant old = gn901bKeep(node);
            // A zero counter or an invalid date counts as not set, so the first entry needs no
            // confirmation: 0 to 3 passes silently, while 3 to 4 asks, and declining puts 3 back.
            const bool set = node->ValueType() == ntDate ? old.toDate().isValid() : old.toInt() != 0;
            if (!set)
                return;
            m_askingDeclaration = true;
            const bool yes = ConfirmYes(question);
            m_askingDeclaration = false;
            if (!yes)
                value = old;
        };
    };
    Node(QStringLiteral("LiquidacionIVAContador"))->OnValidate
        = confirmChange(QStringLiteral("¿Confirma que desea Cambiar el \"Contador de Declaraciones\"?"));
    Node(QStringLiteral("LiquidacionIVAHastaFecha"))->OnValidate
        = confirmChange(QStringLiteral("¿Confirma que desea Cambiar el valor de \"Declarado hasta Fecha\"?"));

    auto confirmSwitchOff = [this](const QString &question) {
        return [this, question](TfwDataSheetNode *, QVariant &value) {
            // Switching on needs no question; only switching off does, and declining turns the new
            // value back to true.
            if (m_loading || value.toBool())
                return;
            if (!ConfirmYes(question, QString(), 2))
                value = true;
        };
    };
    Node(QStringLiteral("AvisaLimiteCredito"))->OnValidate = confirmSwitchOff(
        QStringLiteral("Si desactiva esta opción, la aplicación TALVO SQL no le avisara de los excesos del límite de "
                       "crédito durante la entrada de los Pedidos y Albaranes ¿Confirma la desactivación de los "
                       "avisos?"));
    Node(QStringLiteral("OrdenCronologicoFacturasVentas"))->OnValidate = confirmSwitchOff(
        QStringLiteral("Si desactiva esta opción, la aplicación TALVO SQL no le avisara al facturar si la fecha de la "
                       "factura no respeta el orden cronologico.")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("ATENCION: El no respetar el orden cronologico puede conllevar sanciones fiscales")
        + QStringLiteral("\r\n\r\n") + QStringLiteral("¿Confirma la desactivación de los avisos?"));

    Node(QStringLiteral("ContableAnaliticaGrupos"))->OnButtonClick
        = [this](TfwDataSheetNode *) { ChooseAnalyticGroups(); };
    TfwDataSheetNode *colour = Node(QStringLiteral("ColorEscritorio"));
    colour->ButtonStyle = 1;
    colour->OnButtonClick = [this](TfwDataSheetNode *) { ChooseDesktopColour(); };
    Node(QStringLiteral("CertificadoDigital"))->OnButtonClick = [this](TfwDataSheetNode *) { ChooseCertificateFile(); };
    TfwDataSheetNode *password = Node(QStringLiteral("CertificadoContrasenya"));
    // Only the password entry changes it: typed text is dropped.
    password->OnSetText = [](TfwDataSheetNode *, const QString &) {};
    password->OnButtonClick = [this](TfwDataSheetNode *) { EnterCertificatePassword(); };
}

// Fills the fixed nodes from the row's fields and the others from the text in Parametros, falling
// back on the shown default where the kind has one. m_loading keeps the validators quiet
// meanwhile, so a stored value outside today's limits can still be shown.
void TGN901B::LoadSheet()
{
    m_sheet->BeginUpdate();
    m_loading = true;
    try {
        Node(QStringLiteral("ID"))->SetValue(m_empresa->ID->AsInteger());
        Node(QStringLiteral("Nombre"))->SetValue(m_empresa->Nombre->AsString());
        Node(QStringLiteral("NIF"))->SetValue(m_empresa->NIF->AsString());
        Node(QStringLiteral("PeriodoProtegido"))->SetValue(gn901bRowDate(m_empresa->PeriodoProtegido));
        // Kept whole, since SaveCompany starts from a copy of this list and overwrites only the
        // entries the sheet shows.
        m_parameters.SetText(m_empresa->Parametros->AsString());
        for (const TCompanyParameterDeclaration *declaration : ShownCompanyParameters(Switches)) {
            // Declarations backed by a column of the row, such as NIF, were filled above and are
            // not in the parameter text.
            if (declaration->column)
                continue;
            TfwDataSheetNode *node = Node(declaration->key);
            const QString value = m_parameters.Value(declaration->key);
            const QVariant def = gn901bShownDefault(*declaration);
            switch (declaration->kind) {
            case K::Text:
                if (declaration->key == QLatin1String(WarehouseConnectionStringName)) {
                    // The stored string is remembered because the node gets only the masked one;
                    // UnmaskWarehousePassword needs both when saving.
                    m_storedWarehouseString = value;
                    node->SetValue(MaskWarehousePassword(value));
                    break;
                }
                node->SetValue(value);
                break;
            case K::TextOrDefault:
                node->SetValue(ParameterTextOr(value, def.toString()));
                break;
            case K::List:
                // The value is an index into the items, so the bounds passed for three items are 0
                // and 2.
                node->SetValue(ParameterInteger(value, def.toInt(), 0, int(declaration->items.size()) - 1));
                break;
            case K::Integer:
                node->SetValue(ParameterInteger(value, def.toInt()));
                break;
            case K::Decimal:
                node->SetValue(ParameterDecimal(value));
                break;
            case K::Amount:
                node->SetValue(QVariant::fromValue(ParameterAmount(value)));
                break;
            case K::Percentage:
                node->SetValue(QVariant::fromValue(ParameterPercentage(value, Currency::fromInt(def.toInt()))));
                break;
            case K::Boolean:
                node->SetValue(ParameterBoolean(value, def.toBool()));
                break;
            case K::Date:
                node->SetValue(ParameterDate(value));
                break;
            case K::Character:
                node->SetValue(QString(CompanyParameterAs<QChar>(*declaration, value)));
                break;
            case K::Password:
                m_storedPassword = value;
                // An empty node tells the user that no password is stored; the mask tells that
                // there is one.
                node->SetValue(value.isEmpty() ? QString() : gn901bMaskedPassword);
                break;
            }
        }
    } catch (...) {
        // The flag and the update lock are undone before rethrowing; otherwise the validators
        // would stay off and BeginUpdate would lack its EndUpdate.
        m_loading = false;
        m_sheet->EndUpdate();
        throw;
    }
    m_loading = false;
    m_sheet->EndUpdate();
}

// Taken from the nodes and not from the row, so defaults are included: a company without a stored
// length is compared with the length shown, and saving it unchanged asks nothing. Must run after
// LoadSheet.
void TGN901B::RememberInitialValues()
{
    m_initialLevels = Node(QStringLiteral("ContableNivelesPC"))->AsInteger();
    m_initialLength = Node(QStringLiteral("ContableSubcuentasLong"))->AsInteger();
    m_initialAnalytics = Node(QStringLiteral("ContableAnaliticaActivada"))->GetValue().toBool();
}

// A local static is built on first use, so a runner can be set at any point of the program's
// start. It is shared by all windows of this class.
static std::function<int(TGN901B &)> &gn901bDefaultRunner()
{
    static std::function<int(TGN901B &)> runner;
    return runner;
}

// Hands back the runner it replaces, so the caller can restore it afterwards. An empty function
// brings back exec() for windows without a ModalRunner of their own.
std::function<int(TGN901B &)> TGN901B::SetDefaultModalRunner(std::function<int(TGN901B &)> runner)
{
    std::function<int(TGN901B &)> previous = std::move(gn901bDefaultRunner());
    gn901bDefaultRunner() = std::move(runner);
    return previous;
}

// The window's own ModalRunner goes before the default runner, and exec() is used when neither is
// set. A runner's result is returned as it stands: nothing is saved unless the runner itself goes
// through accept() or done().
int TGN901B::RunModal()
{
    TfwApplicationRegistry registry(InstallationKey() + QStringLiteral("\\Modules\\TGN901B"));
    // Without a remembered position the window is centred on its screen. On a free area of 1920 by
    // 1040 at the origin, a 640 by 560 window goes to (959 - 319, 519 - 279), that is (640, 240).
    if (!registry.RestorePosition(this))
        move(screen() ? screen()->availableGeometry().center() - rect().center() : pos());
    const std::function<int(TGN901B &)> &runner = ModalRunner ? ModalRunner : gn901bDefaultRunner();
    const int result = runner ? runner(*this) : exec();
    TfwApplicationRegistry(InstallationKey() + QStringLiteral("\\Modules\\TGN901B")).SavePosition(this);
    return result;
}

// Company must hold the number before the call; a missing row raises before any window appears.
// False covers both cancelling and deleting, and m_deleted tells the two apart.
bool TGN901B::EditCompany()
{
    m_creating = false;
    m_firstCompany = false;
    m_empresa->SelectByPKOrRaise(Company);
    setWindowTitle(QString::number(Company) + QStringLiteral(" - ") + m_empresa->Nombre->AsString());
    BuildSheet();
    LoadSheet();
    RememberInitialValues();
    m_btnDelete->setVisible(true);
    return RunModal() == QDialog::Accepted;
}

// Three barriers come before the deletion: restricted-area access, the company's name and the
// question about the backup. The access check's result is not used, so it can stop the deletion
// only by throwing.
void TGN901B::btnDeleteClick()
{
    ConfirmRestrictedAreaAccess(UserLogin(&Connection(), Session().Values().CurrentUserId));
    if (!ConfirmYes(QStringLiteral("¿Esta seguro que desea borrar la empresa: ") + m_empresa->Nombre->AsString() + u'?',
            QStringLiteral("A T E N C I O N"), 2))
        return;
    if (!ConfirmYes(
            QStringLiteral("¿Ha efectuado una copia de seguridad de la Base de Datos antes de borrar la empresa?"),
            QString(), 2))
        return;
    bool deleted = false;
    {
        // The inner block ends the hourglass and the progress window before this window closes.
        // The report holds a bare pointer to `progress`, so it must not outlive the block.
        TfwHourglass wait;
        TfwProcessWindowProgress progress;
        TCompanyRunReport report;
        report.progress = &progress;
        report.warn = [](const QString &text) { ShowWarning(text); };
        deleted = TEmpresaBorrar().DeleteCompany(Company, report);
    }
    // A table that kept rows keeps the company too: the window stays open.
    if (!deleted)
        return;
    // Set before closing, for the caller to find. The window is rejected, not accepted, because
    // accepting would try to save the deleted company.
    m_deleted = true;
    reject();
}

// Prepares an appended row only as a source for LoadSheet, so that creating and editing share the
// same loading. This row is not posted: SaveCompany stores the company through
// talvo::CreateCompany and cancels it.
bool TGN901B::CreateCompany(bool firstCompany)
{
    m_creating = true;
    m_btnDelete->setVisible(false);
    m_firstCompany = firstCompany;
    m_empresa->SelectByPK(Session().Values().CurrentCompany);
    m_empresa->Append();
    m_empresa->Parametros->setValue(DefaultCompanyParameters());
    if (firstCompany) {
        m_empresa->ID->setValue(FirstCompanyNumber);
        m_empresa->Nombre->setValue(FirstCompanyName());
    } else {
        // Only a proposal: the number can be changed in the sheet, and SaveCompany reads it from
        // there.
        m_empresa->ID->setValue(ProposedCompanyNumber(Connection()));
    }
    setWindowTitle(QStringLiteral("Crear Empresa"));
    BuildSheet();
    LoadSheet();
    RememberInitialValues();
    return RunModal() == QDialog::Accepted;
}

// Every accept and reject passes here. QDialog::done runs only if FormCloseQuery agrees; on false
// or an exception the window stays open with what the user entered.
void TGN901B::done(int result)
{
    try {
        if (!FormCloseQuery(result))
            return;
    } catch (...) {
        HandleApplicationException();
        return;
    }
    QDialog::done(result);
}

// Asks, converts, saves and then runs the steps that depend on the saved row, in that order.
// Declining a question returns false before the save. When creating, the comparisons with initial
// values are skipped, as no stored company has to be converted.
bool TGN901B::FormCloseQuery(int result)
{
    if (result != QDialog::Accepted) {
        // The first company cannot be cancelled: the exception is handled in done, which leaves
        // the window open.
        if (m_creating && m_firstCompany)
            throw EStop(QStringLiteral("Debe crear al menos una Empresa"));
        return true;
    }
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    bool activateAnalytics = false;
    bool regenerateHigherAccounts = false;
    if (!m_creating) {
        const bool analytics = Node(QStringLiteral("ContableAnaliticaActivada"))->GetValue().toBool();
        if (analytics != m_initialAnalytics) {
            if (analytics) {
                if (!ConfirmYes(QStringLiteral("¿Confirma la Activación de la Contabilidad Analítica?"), QString(), 2))
                    return false;
                // Only noted here, since the activation runs after the save. Switching analytics
                // off has no hook of its own and is just saved with the parameters.
                activateAnalytics = true;
            } else if (!ConfirmYes(
                           QStringLiteral("¿Confirma la Desactivación de la Contabilidad Analítica?"), QString(), 2)) {
                return false;
            }
            m_structureChanged = true;
        }
        // A change of levels needs only the confirmation; no hook converts anything, and the new
        // number is saved with the other parameters.
        if (Node(QStringLiteral("ContableNivelesPC"))->AsInteger() != m_initialLevels) {
            if (!ConfirmYes(QStringLiteral("¿Confirma el cambio de Niveles del Plan Contable?"), QString(), 2))
                return false;
            m_structureChanged = true;
        }
        const int length = Node(QStringLiteral("ContableSubcuentasLong"))->AsInteger();
        if (length != m_initialLength) {
            if (!ConfirmYes(QStringLiteral("¿Confirma el cambio de la longitud de las subcuentas?"), QString(), 2))
                return false;
            TfwHourglass hourglass;
            // Going from 8 to 10 passes 8 and 10 to the hook. An area that registered no hook does
            // not block the change, but a hook returning false stops the closing before anything
            // is saved.
            if (areas.lengthenSubaccounts && !areas.lengthenSubaccounts(Connection(), Company, m_initialLength, length))
                return false;
            // The new length is in place: later failures do not undo it.
            m_initialLength = length;
            regenerateHigherAccounts = true;
            if (areas.regenerateLedgerBalanceViews)
                areas.regenerateLedgerBalanceViews(Connection());
            if (areas.regenerateBankBalanceView)
                areas.regenerateBankBalanceView(Connection());
        }
    }
    {
        TfwHourglass hourglass;
        // If this throws, the reload and the hooks below are skipped, and done keeps the window
        // open.
        SaveCompany();
    }
    // Called after a creation as well as after an edit, and ahead of the hooks below.
    if (OnReloadCompany)
        OnReloadCompany();
    // The group accounts are made from the sub-accounts of the saved length,
    // so only once the company row holds it.
    if (regenerateHigherAccounts && areas.regenerateHigherAccounts) {
        TfwHourglass hourglass;
        areas.regenerateHigherAccounts(Connection(), Company);
    }
    if (activateAnalytics && areas.activateAnalytics) {
        TfwHourglass hourglass;
        areas.activateAnalytics(
            Connection(), Company, Node(QStringLiteral("ContableAnaliticaGrupos"))->GetValue().toString());
    }
    return true;
}

// The reverse of LoadSheet, kind by kind; a kind added to one needs its case in the other. Shown
// defaults are written too, so a key that was missing gets an explicit value on the first save.
// The caller passes a copy, which leaves m_parameters as it was if the save fails.
void TGN901B::WriteParameters(TCompanyParameterList &list) const
{
    for (const TCompanyParameterDeclaration *declaration : ShownCompanyParameters(Switches)) {
        if (declaration->column)
            continue;
        const TfwDataSheetNode *node = Node(declaration->key);
        const QVariant value = node->GetValue();
        QString text;
        switch (declaration->kind) {
        case K::Text:
        case K::TextOrDefault:
        case K::Character:
            text = value.toString();
            // The node may still hold the masked text. Without this step the mask itself would be
            // saved in place of the warehouse password.
            if (declaration->key == QLatin1String(WarehouseConnectionStringName))
                text = UnmaskWarehousePassword(text, m_storedWarehouseString);
            break;
        case K::List:
        case K::Integer:
            text = QString::number(node->AsInteger());
            break;
        case K::Decimal:
            text = DecimalParameterText(value.toDouble());
            break;
        case K::Amount:
        case K::Percentage:
            text = AmountParameterText(value.value<Currency>());
            break;
        case K::Boolean:
            text = BooleanParameterText(value.toBool());
            break;
        case K::Date:
            text = DateParameterText(value.toDate());
            break;
        case K::Password:
            // The node holds only the mask, so the text comes from the member that LoadSheet and
            // EnterCertificatePassword fill.
            text = m_storedPassword;
            break;
        }
        list.SetValue(declaration->key, text);
    }
}

// Checks the number and the name before anything is written, then stores through
// talvo::CreateCompany or by posting the row. m_parameters takes the new list only after the write
// succeeded, so another try starts from the values last stored.
void TGN901B::SaveCompany()
{
    int code = Company;
    if (m_creating) {
        code = Node(QStringLiteral("ID"))->AsInteger();
        // Checked only when creating, as the number is read-only in an edit. 0 is refused and 1 is
        // the lowest number accepted.
        if (code < 1)
            throw EStop(QStringLiteral("Código Empresa Incorrecto"));
    }
    const QString name = Node(QStringLiteral("Nombre"))->GetValue().toString();
    if (name.trimmed().isEmpty())
        throw EStop(QStringLiteral("Nombre Empresa Incorrecto"));

    const QString nif = Node(QStringLiteral("NIF"))->GetValue().toString();
    const QDate lock = Node(QStringLiteral("PeriodoProtegido"))->GetValue().toDate();
    TCompanyParameterList list = m_parameters;
    WriteParameters(list);
    // A warehouse password typed in clear is stored sealed.
    const QString typed = list.Value(QLatin1String(WarehouseConnectionStringName));
    const TStoredWarehouseString warehouse = StoreWarehouseConnectionString(typed);
    if (warehouse.text != typed)
        list.SetValue(QLatin1String(WarehouseConnectionStringName), warehouse.text);
    // Declared before the guard below, which holds a reference to it and must be destroyed first.
    const QString keyNotice = warehouse.notice;
    // A key made for this save: its notice once saved, gone if the save fails.
    const auto afterSave = qScopeGuard([&keyNotice] {
        if (keyNotice.isEmpty())
            return;
        // The guard runs on every exit after this point, including the early return of a creation;
        // a count above zero means an exception is leaving the method.
        if (std::uncaught_exceptions() > 0)
            ForgetMadeSharedSecretKey(nullptr);
        else
            ShowInformation(keyNotice);
    });

    if (m_creating) {
        // The row and the areas' data in one transaction; on failure nothing
        // is kept and the window stays as it was, ready for another try.
        talvo::CreateCompany(Connection(),
            {.code = code, .name = name, .nif = nif, .protectedPeriod = lock, .parameters = list.Text()},
            QDate::currentDate().year());
        m_parameters = list;
        // The window now stands for the stored company: the later steps of FormCloseQuery use this
        // number.
        Company = code;
        // Drops the row CreateCompany appended before the stored one is selected in its place.
        m_empresa->Cancel();
        m_empresa->SelectByPK(code);
        CreateCompanyData(code);
        return;
    }
    // After a failed Post the row may still be in edit state, so Edit is called only from Browse.
    if (m_empresa->State() == dataset::DataSetState::Browse)
        m_empresa->Edit();
    m_empresa->Nombre->setValue(name);
    m_empresa->NIF->setValue(nif);
    // An emptied date is stored as null, not as some zero date.
    if (lock.isValid())
        m_empresa->PeriodoProtegido->setValue(lock.startOfDay());
    else
        m_empresa->PeriodoProtegido->Clear();
    m_empresa->Parametros->setValue(list.Text());
    m_empresa->Post();
    m_parameters = list;
    ShowWarning(QStringLiteral("ATENCIÓN: Para que los cambios sean aplicados a los otros usuarios que estan "
                               "conectados, debera pedirles que salgan y vuelvan a entrar a la aplicación"));
}

// Runs once the company is stored, so a failed import costs only the chart: the user gets a
// warning and the company remains. EAbort is caught ahead of the general handler and passed on, so
// it does not appear as an import error.
void TGN901B::CreateCompanyData(int company)
{
    // The question only makes sense once an importer of the model chart is there.
    if (!CompanyWindowSlots().importModelChart || !ConfirmYes(QStringLiteral("¿Desea Copiar el Plan Contable Modelo?")))
        return;
    TfwHourglass hourglass;
    try {
        ImportCompanyModelChart(Connection(), company, Node(QStringLiteral("ContableSubcuentasLong"))->AsInteger());
    } catch (const EAbort &) {
        throw;
    } catch (const std::exception &e) {
        // The normal cursor returns before the box opens, not only when the hourglass leaves its
        // scope.
        hourglass.restore();
        ShowWarning(QStringLiteral("No ha sido posible cargar el Plan Contable modelo") + QStringLiteral("\r\n\r\n")
            + QString::fromUtf8(e.what()));
    }
}

// Takes a new password, tests it against the chosen certificate when an area offers a test, and
// keeps only its sealed form. No value from the prompt means cancelled and changes nothing; an
// empty password is an entry and goes on through the steps. The database sees the result only when
// the window is accepted.
void TGN901B::EnterCertificatePassword()
{
    std::optional<QString> typed;
    if (CertificatePasswordPrompt) {
        typed = CertificatePasswordPrompt();
    } else {
        TfrmPassword dialog(this);
        dialog.setWindowTitle(QStringLiteral("Introducir contraseña certificado digital"));
        QString password;
        if (dialog.EnterPassword(password))
            typed = password;
    }
    if (!typed)
        return;
    QString password = *typed;
    // QString shares its characters between copies. Dropping this one leaves `password` as the
    // only holder in this method, so the later fill overwrites the characters themselves and not a
    // detached copy.
    typed.reset();
    TfwDataSheetNode *node = Node(QStringLiteral("CertificadoContrasenya"));
    node->SetValue(QString());
    // Cleared before the test, so a failing test or sealing leaves no password at all, and not the
    // earlier one beside a certificate it may not fit.
    m_storedPassword.clear();
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    if (areas.testCertificate) {
        try {
            TfwHourglass hourglass;
            areas.testCertificate(Node(QStringLiteral("CertificadoDigital"))->GetValue().toString(), password);
        } catch (...) {
            password.fill(QChar(u' '));
            password.clear();
            HandleApplicationException();
            return;
        }
        ShowInformation(QStringLiteral("Test de lectura del \"Certificado Digital\" pasado correctamente"));
    }
    TStoredCertificatePassword sealed;
    try {
        sealed = SealCertificatePassword(password);
    } catch (...) {
        password.fill(QChar(u' '));
        password.clear();
        HandleApplicationException();
        return;
    }
    password.fill(QChar(u' '));
    password.clear();
    m_storedPassword = sealed.stored;
    node->SetValue(m_storedPassword.isEmpty() ? QString() : gn901bMaskedPassword);
    if (!sealed.notice.isEmpty())
        ShowInformation(sealed.notice);
}

// A new file leads straight to its password. Cancelling that second step keeps the new file name
// together with the password stored before.
void TGN901B::ChooseCertificateFile()
{
    TfwDataSheetNode *node = Node(QStringLiteral("CertificadoDigital"));
    QString fileName = node->GetValue().toString();
    if (!SelectFileToOpen(fileName, QString(),
            QStringLiteral("X.509 certificates (*.cer, *.csr, *.crt, *.pem, *.pfx, *.spc, *.p7b, *.p12)|*.cer;*.csr;"
                           "*.crt;*.pem;*.pfx;*.spc;*.p7b;*.p12|All Files (*.*)|*.*")))
        return;
    node->SetValue(fileName);
    EnterCertificatePassword();
}

void TGN901B::ChooseAnalyticGroups()
{
    const TCompanyWindowSlots &areas = CompanyWindowSlots();
    // Without a registered chooser the button does nothing. A chooser that returns no value keeps
    // the groups as they are, while an empty string replaces them.
    if (!areas.chooseAnalyticGroups)
        return;
    TfwDataSheetNode *node = Node(QStringLiteral("ContableAnaliticaGrupos"));
    if (const std::optional<QString> groups = areas.chooseAnalyticGroups(node->GetValue().toString()))
        node->SetValue(*groups);
}

void TGN901B::ChooseDesktopColour()
{
    TfwDataSheetNode *node = Node(QStringLiteral("ColorEscritorio"));
    const int value = node->AsInteger();
    // Stored as $BBGGRR.
    const QColor initial(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    const QColor chosen = QColorDialog::getColor(initial, this);
    // A cancelled colour dialog returns an invalid colour, and the node keeps its value.
    if (!chosen.isValid())
        return;
    // Red goes in the low byte, matching how the initial colour is read above: red 255, green 128,
    // blue 0 gives 255 + 128 * 256 = 33023, which is $0080FF.
    node->SetValue(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

} // namespace talvo
